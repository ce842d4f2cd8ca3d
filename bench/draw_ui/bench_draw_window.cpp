// SPDX-License-Identifier: GPL-3.0-or-later
// One rolling tick through the real draw window of a full-HD scene with the
// shipped default skin and background: the items go into the list, are
// shuffled, rendered into the overlay, and the list's rectangle of the host
// form is repainted into an offscreen backing image (background, frame and
// list, as the backing store does for the list's update). Also the final
// full-quality paint after a stop. "tick%" is the CPU time per tick as a
// share of the 19 ms interval at RefreshSpeed 50; "wall%" the same from wall
// time. Run: build*/bench/bench_draw_window [run folder]
#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "draw/task/RandomShuffle.h"
#include "draw/task/TSeededRandom.h"
#include "draw/ui/TSceneForm.h"
#include "draw/ui/TSceneObject.h"
#include "render/TAFont.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TAMarqueeText.h"
#include "render/ui/list/TATextImageList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

const QSize kScreen(1920, 1080);
QString g_runDir = QStringLiteral(CORVALA_BENCH_RUN_DIR);

double tickMs()
{
    TSystemSettings fastest;
    fastest.RefreshSpeed = 50;
    return fastest.RollingInterval();
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class TShareTimer
{
public:
    TShareTimer()
        : m_cpuStart(threadCpuMs())
    {
        m_wall.start();
    }
    void report(benchmark::State& state) const
    {
        const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["tick%"] = 100.0 * (threadCpuMs() - m_cpuStart) / iterations / tickMs();
        state.counters["wall%"] = 100.0 * double(m_wall.nsecsElapsed()) / 1e6 / iterations / tickMs();
    }

private:
    double m_cpuStart;
    QElapsedTimer m_wall;
};

// The program folder the scene reads its skin, background and prize
// pictures from, with the settings and the current prize a run has.
struct TWindow
{
    TSystemSettings settings;
    TCurrentPrize current;
    QWidget host;
    std::unique_ptr<TSceneObject> scene;
    QImage backing{kScreen, QImage::Format_ARGB32_Premultiplied};
    TSeededRandom random{7};
    qsizetype position = 0;

    explicit TWindow(bool pictureMode)
    {
        settings.ApplyDefaultLooks();
        settings.RefreshSpeed = 50;
        settings.LotteryDispMode = pictureMode ? 1 : 0;
        host.resize(kScreen);
        TSceneEnvironment env;
        env.draw.settings = &settings;
        env.draw.currentPrize = &current;
        env.draw.paths = TAppPaths::forFolder(g_runDir);
        const QString skins = env.draw.paths.SkinsPath;
        env.skinFile = [skins](const QString& name) -> QString { return skins + QStringLiteral("Default/") + name; };
        scene = std::make_unique<TSceneObject>(&host, env);
        host.show();
        scene->ApplyAppearance(true);
        scene->sceneForm()->OpenTask();
        QCoreApplication::processEvents();
    }
    ~TWindow() { scene.reset(); }

    TSceneForm& form() { return *scene->sceneForm(); }

    // The draw task's tick: the next window of the pool, shuffled, shown.
    void tick(const QList<TDrawListItem>& pool, int count, bool fast = true)
    {
        QList<TDrawListItem> items;
        items.reserve(count);
        for (int i = 0; i < count; ++i) {
            position %= pool.size();
            items << pool.at(position++);
        }
        RandomShuffle(items, random);
        form().setListItems(items);
        form().UpdateOverlay(fast);
        repaint();
    }

    // One element's rectangle, as its own update repaints it.
    void repaint(const QWidget* element)
    {
        const QRect area(element->mapTo(&host, QPoint(0, 0)), element->size());
        host.render(&backing, area.topLeft(), QRegion(area));
    }

    void repaint()
    {
        const QRect area = form().TextImageList()->geometry();
        host.render(&backing, area.topLeft(), QRegion(area));
    }
};

QList<TDrawListItem> textPool(int count)
{
    QList<TDrawListItem> pool;
    for (int i = 0; i < count; ++i) {
        pool.append({QString::number(100000 + (i * 7919) % 900000), QString()});
    }
    return pool;
}

QList<TDrawListItem> photoPool(const QString& folder, int count)
{
    QList<TDrawListItem> pool;
    for (int i = 0; i < count; ++i) {
        QImage photo(800, 800, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv((i * 37) % 360, 120, 200));
        QPainter painter(&photo);
        painter.setPen(QPen(Qt::white, 20));
        painter.drawEllipse(QRect(150, 100, 500, 600));
        painter.end();
        const QString file = folder + QStringLiteral("/p%1.jpg").arg(i);
        photo.save(file, "JPG", 90);
        pool.append({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), file});
    }
    return pool;
}

void BM_TextTick(benchmark::State& state)
{
    const int count = int(state.range(0));
    TWindow window(false);
    const QList<TDrawListItem> pool = textPool(qMax(count * 3, 300));
    window.tick(pool, count); // the grid search of a new count runs once per round
    const TShareTimer timer;
    for (auto _ : state) {
        window.tick(pool, count);
    }
    timer.report(state);
}
BENCHMARK(BM_TextTick)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PhotoTick(benchmark::State& state)
{
    QTemporaryDir dir;
    const QList<TDrawListItem> pool = photoPool(dir.path(), 30);
    TWindow window(true);
    window.tick(pool, 30);
    const TShareTimer timer;
    for (auto _ : state) {
        window.tick(pool, 30);
    }
    timer.report(state);
}
BENCHMARK(BM_PhotoTick)->Unit(benchmark::kMillisecond);

// The rolling tick of 100 texts while three marquees (10 ms ticks) and two
// light boards (100 ms steps) run on the same screen: per 19 ms tick the
// marquees tick twice and a board steps every fifth tick, each repainting
// its own rectangle.
void BM_TextTickWithAnimations(benchmark::State& state)
{
    TWindow window(false);
    QWidget* panel = window.scene->panel();
    QList<TAMarqueeText*> marquees;
    const QRect marqueeAreas[] = {{0, 0, 1920, 80}, {0, 1000, 1920, 80}, {660, 180, 600, 60}};
    for (const QRect& area : marqueeAreas) {
        auto* marquee = new TAMarqueeText(panel);
        marquee->setGeometry(area);
        TFont font = marquee->textFont();
        font.setName(QStringLiteral("黑体"));
        font.setHeight(-(area.height() * 7 / 10));
        font.setColor(0x00FFFF);
        marquee->setTextFont(font);
        TMarqueeLace lace;
        lace.setWidth(3);
        lace.setEndColor(0x0000FF);
        marquee->setMarqueeLace(lace);
        marquee->setStep(2);
        marquee->setCaption(QStringLiteral("热烈欢迎各位来宾莅临年度盛典，祝大家新春快乐，万事如意！"));
        marquee->show();
        marquee->Tick();
        marquees << marquee;
    }
    QList<TAColorLights*> boards;
    const QRect boardAreas[] = {{20, 300, 240, 600}, {1660, 300, 240, 600}};
    for (const QRect& area : boardAreas) {
        auto* lights = new TAColorLights(panel);
        lights->setGeometry(area);
        lights->setCols(6);
        lights->setRows(15);
        lights->lightStyle().setLightShape(boards.isEmpty() ? lsCircular : lsFiveStar);
        lights->setTransformMode(tmAroundMid);
        lights->setTransInterval(100);
        lights->show();
        lights->Step();
        boards << lights;
    }
    const QList<TDrawListItem> pool = textPool(300);
    window.tick(pool, 100);
    const TShareTimer timer;
    int n = 0;
    for (auto _ : state) {
        window.tick(pool, 100);
        for (int twice = 0; twice < 2; ++twice) {
            for (TAMarqueeText* marquee : marquees) {
                marquee->Tick();
                window.repaint(marquee);
            }
        }
        if (n++ % 5 == 0) {
            for (TAColorLights* lights : boards) {
                lights->Step();
                window.repaint(lights);
            }
        }
    }
    timer.report(state);
}
BENCHMARK(BM_TextTickWithAnimations)->Unit(benchmark::kMillisecond);

// The full-quality paint of the stopped round.
void BM_StopPaint(benchmark::State& state)
{
    const bool photos = state.range(0) == 0;
    QTemporaryDir dir;
    const QList<TDrawListItem> pool = photos ? photoPool(dir.path(), 30) : textPool(300);
    const int count = photos ? 30 : int(state.range(0));
    TWindow window(photos);
    window.tick(pool, count);
    const TShareTimer timer;
    for (auto _ : state) {
        window.form().UpdateOverlay(false);
        window.repaint();
    }
    timer.report(state);
}
BENCHMARK(BM_StopPaint)->Arg(0)->Arg(100)->ArgName("texts (0: 30 photos)")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TAFont::InstallFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        g_runDir = QString::fromLocal8Bit(argv[1]);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
