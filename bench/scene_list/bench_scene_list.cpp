// SPDX-License-Identifier: GPL-3.0-or-later
// One rolling tick of the candidate display list alone: clear, add the next
// window of candidates, shuffle, render the overlay and repaint the list's
// rectangle of a full-HD scene (cached background below) into an offscreen
// backing image. Also the full-quality paint after the stop and the grid
// search for a new count. "tick%" is the share of the 19 ms tick interval
// at RefreshSpeed 50. Run: build*/bench/bench_scene_list
#include "render/TAFont.h"
#include "render/ui/list/ListGridLayout.h"
#include "render/ui/list/TATextImageList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

#include <time.h>

namespace {

constexpr double kTickMs = 19.0; // Round(1000 / (50 + 2))
const QSize kScreen(1920, 1080);
const QRect kListArea(60, 300, 1800, 700);

// The scene panel: its background scaled once into a pixmap.
class TBackdrop : public QWidget
{
public:
    TBackdrop()
    {
        resize(kScreen);
        QImage image(kScreen, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 0, kScreen.height());
        gradient.setColorAt(0, QColor(160, 0, 0));
        gradient.setColorAt(1, QColor(60, 0, 0));
        painter.fillRect(image.rect(), gradient);
        m_background = QPixmap::fromImage(image);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.drawPixmap(dirty, m_background, dirty);
    }

private:
    QPixmap m_background;
};

TAEffect rollingEffect()
{
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.outline().setEnabled(true);
    effect.outline().setColor(0x0080FF);
    return effect;
}

TFont rollingFont()
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(48);
    font.setStyle(fsBold);
    font.setColor(0x00FFFF);
    return font;
}

struct TScene
{
    TBackdrop backdrop;
    TATextImageList* list = nullptr;
    QImage backing{kScreen, QImage::Format_ARGB32_Premultiplied};
    QRandomGenerator random{7};
    int position = 0;

    TScene()
    {
        list = new TATextImageList(&backdrop);
        list->setGeometry(kListArea);
        list->setTextFont(rollingFont());
        list->setEffect(rollingEffect());
        list->setCellColor(0xFFFFFF);
        list->setCellAlpha(10);
        list->setSpacing(4);
        list->setFillColor(0);
        list->setStratAlpha(20);
        list->setEndAlpha(20);
    }

    // The draw task's tick: the next window of the pool, shuffled on screen.
    void tick(const QStringList& texts, const QStringList& pictures, int count, bool fast = true)
    {
        list->Clear();
        for (int added = 0; added < count; ++added) {
            position %= int(texts.size());
            list->Add(texts[position], pictures.isEmpty() ? QString() : pictures[position]);
            ++position;
        }
        for (int i = 0; i < list->Count(); ++i) {
            list->Exchange(i, int(random.bounded(list->Count())));
        }
        list->UpdateOverlay(fast);
        repaint();
    }

    // What the backing store does for the list's update: the parent's
    // background under the rectangle, then the list.
    void repaint() { backdrop.render(&backing, kListArea.topLeft(), QRegion(kListArea)); }
};

QStringList pool(int count)
{
    QStringList texts;
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        texts << QString::number(100000 + random.bounded(900000));
    }
    return texts;
}

// Process CPU time (Qt's paint helper threads included): the machines we
// measure on are shared, so wall time is not this code's alone.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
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
    // "tick%": CPU time per iteration as a share of the tick interval;
    // "wall%": the same from wall time.
    void report(benchmark::State& state) const
    {
        const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["tick%"] = 100.0 * (threadCpuMs() - m_cpuStart) / iterations / kTickMs;
        state.counters["wall%"] = 100.0 * double(m_wall.nsecsElapsed()) / 1e6 / iterations / kTickMs;
    }

private:
    double m_cpuStart;
    QElapsedTimer m_wall;
};

void BM_TextTick(benchmark::State& state)
{
    const int count = int(state.range(0));
    TScene scene;
    const QStringList texts = pool(std::max(count * 3, 300));
    scene.tick(texts, {}, count); // the grid search of a new count happens once per round
    const TShareTimer timer;
    for (auto _ : state) {
        scene.tick(texts, {}, count);
    }
    timer.report(state);
    state.counters["rows"] = scene.list->Rows();
    state.counters["cols"] = scene.list->Cols();
    state.counters["points"] = scene.list->layoutFont().size();
}
BENCHMARK(BM_TextTick)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_TextStopPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    TScene scene;
    const QStringList texts = pool(std::max(count * 3, 300));
    scene.tick(texts, {}, count);
    const TShareTimer timer;
    for (auto _ : state) {
        scene.list->UpdateOverlay(false);
        scene.repaint();
    }
    timer.report(state);
}
BENCHMARK(BM_TextStopPaint)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The grid search when the count changes: measure the longest text, scan the
// pairs, shrink the font as needed.
void BM_TextLayoutSearch(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QStringList texts = pool(count);
    QImage device(8, 8, QImage::Format_ARGB32_Premultiplied);
    TAFont renderer;
    renderer.setEffect(rollingEffect());
    const TFont font = rollingFont();
    const QString longest = texts[ListGridLayout::LongestTextIndex(texts, count)];
    int points = 0;
    const TShareTimer timer;
    for (auto _ : state) {
        TFont start = font;
        if (count > ListGridLayout::kFormulaFontCount) {
            start.setSize(ListGridLayout::FormulaFontSize(count));
        }
        const auto result = ListGridLayout::SearchTextGrid(count, kListArea.size(), 0, 0, start.size(), [&](int size) {
            TFont f = start;
            f.setSize(size);
            return QSizeF(renderer.MeasureText(&device, longest, f, 0, 0));
        });
        points = result.FontSize;
        benchmark::DoNotOptimize(result);
    }
    timer.report(state);
    state.counters["points"] = points;
}
BENCHMARK(BM_TextLayoutSearch)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

struct TPhotos
{
    QTemporaryDir dir;
    QStringList texts;
    QStringList files;

    TPhotos()
    {
        QRandomGenerator random(3);
        for (int i = 0; i < 30; ++i) {
            QImage photo(800, 800, QImage::Format_RGB32);
            QPainter painter(&photo);
            QLinearGradient gradient(0, 0, 800, 800);
            gradient.setColorAt(0, QColor::fromHsv(i * 12, 180, 230));
            gradient.setColorAt(1, QColor::fromHsv((i * 12 + 120) % 360, 200, 90));
            painter.fillRect(photo.rect(), gradient);
            for (int k = 0; k < 40; ++k) {
                painter.setBrush(QColor::fromRgb(random.generate()));
                painter.drawEllipse(QPoint(random.bounded(800), random.bounded(800)), 60, 80);
            }
            painter.end();
            const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
            photo.save(path, "JPEG", 90);
            files << path;
            texts << QStringLiteral("员工%1").arg(1000 + i);
        }
    }
};

TPhotos& photos()
{
    static TPhotos set;
    return set;
}

void BM_PhotoTick(benchmark::State& state)
{
    TScene scene;
    scene.list->setPictureMode(true);
    scene.list->setTextFont([] {
        TFont f = rollingFont();
        f.setSize(14);
        return f;
    }());
    scene.tick(photos().texts, photos().files, 30); // decodes once per round
    const int decodes = scene.list->pictureCache().decodeCount();
    const TShareTimer timer;
    for (auto _ : state) {
        scene.tick(photos().texts, photos().files, 30);
    }
    timer.report(state);
    state.counters["decodes/tick"] =
        double(scene.list->pictureCache().decodeCount() - decodes) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PhotoTick)->Unit(benchmark::kMillisecond);

// The first tick of a round with nothing decoded yet.
void BM_PhotoFirstTick(benchmark::State& state)
{
    TScene scene;
    scene.list->setPictureMode(true);
    const TShareTimer timer;
    for (auto _ : state) {
        scene.list->pictureCache().clear();
        scene.tick(photos().texts, photos().files, 30);
    }
    timer.report(state);
}
BENCHMARK(BM_PhotoFirstTick)->Unit(benchmark::kMillisecond);

void BM_PhotoStopPaint(benchmark::State& state)
{
    TScene scene;
    scene.list->setPictureMode(true);
    scene.tick(photos().texts, photos().files, 30);
    const TShareTimer timer;
    for (auto _ : state) {
        scene.list->UpdateOverlay(false);
        scene.repaint();
    }
    timer.report(state);
}
BENCHMARK(BM_PhotoStopPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
