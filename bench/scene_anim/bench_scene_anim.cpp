// SPDX-License-Identifier: GPL-3.0-or-later
// One step of a light board and one tick of a marquee, each with the repaint
// of its rectangle over a full-HD scene's cached background into an
// offscreen backing image (what the backing store does for the element's
// update). "step%" is the CPU time per step as a share of the interval:
// 50 ms for the light boards, 10 ms for the marquee.
// Run: build*/bench/bench_scene_anim
#include "render/TAFont.h"
#include "render/ui/TAColorLights.h"
#include "render/ui/TAMarqueeText.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const QSize kScreen(1920, 1080);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The scene panel: a background scaled once into a pixmap.
class TScene : public QWidget
{
public:
    TScene()
    {
        resize(kScreen);
        m_background = QPixmap(kScreen);
        QPainter painter(&m_background);
        QLinearGradient gradient(0, 0, 0, kScreen.height());
        gradient.setColorAt(0, QColor(120, 0, 0));
        gradient.setColorAt(1, QColor(40, 0, 0));
        painter.fillRect(rect(), gradient);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QImage backing{kScreen, QImage::Format_ARGB32_Premultiplied};
    void repaint(const QWidget* element)
    {
        const QRect area = element->geometry();
        render(&backing, area.topLeft(), QRegion(area));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.drawPixmap(event->rect(), m_background, event->rect());
    }

private:
    QPixmap m_background;
};

void report(benchmark::State& state, double cpuStart, double intervalMs)
{
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["step%"] = 100.0 * (threadCpuMs() - cpuStart) / iterations / intervalMs;
}

TColorItems eightColours()
{
    TColorItems palette;
    const TColor colours[] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x0080FF, 0xFFFFFF};
    for (TColor colour : colours) {
        palette.Add(TColorItem(colour, 0xFFFFFF, 100));
    }
    return palette;
}

// A 30 × 30 board of glowing circles, 8 colours, in each transform mode.
void BM_LightBoardStep(benchmark::State& state)
{
    TScene scene;
    auto* lights = new TAColorLights(&scene);
    lights->setGeometry(100, 100, 600, 600);
    lights->setCols(30);
    lights->setRows(30);
    lights->setRowSpacing(2);
    lights->setColSpacing(2);
    lights->setColorItems(eightColours());
    lights->lightStyle().setLightShape(lsCircular);
    lights->lightStyle().setBrightness(30);
    lights->setTransformMode(TTransformMode(state.range(0)));
    lights->setTransInterval(50);
    scene.show();
    lights->Step(); // the sprites of a look are made once
    const double cpu = threadCpuMs();
    for (auto _ : state) {
        lights->Step();
        scene.repaint(lights);
    }
    report(state, cpu, 50);
    state.SetLabel(QStringLiteral("sprites %1").arg(lights->sprites().size()).toStdString());
}
BENCHMARK(BM_LightBoardStep)->DenseRange(0, 10)->ArgName("mode")->Unit(benchmark::kMillisecond);

// A text board of 20 characters (static, dynamic), 300 ms per step.
void BM_TextBoardStep(benchmark::State& state)
{
    TScene scene;
    auto* lights = new TAColorLights(&scene);
    lights->setGeometry(100, 100, 1200, 240);
    lights->setCols(10);
    lights->setRows(2);
    lights->setColorItems(eightColours());
    lights->setCaption(QStringLiteral("恭喜发财万事如意年年有余心想事成步步高升"));
    lights->lightStyle().setLightShape(state.range(0) == 0 ? lsStaticText : lsDynamicText);
    TFont font = lights->textFont();
    font.setName(QStringLiteral("黑体"));
    font.setStyle(fsBold);
    lights->setTextFont(font);
    scene.show();
    // Dynamic text meets every character once per pass: warm the sprites.
    for (int i = 0; i < 60; ++i) {
        lights->Step();
    }
    const double cpu = threadCpuMs();
    for (auto _ : state) {
        lights->Step();
        scene.repaint(lights);
    }
    report(state, cpu, 300);
    state.counters["ms/step"] =
        (threadCpuMs() - cpu) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_TextBoardStep)->Arg(0)->Arg(1)->ArgName("dynamic")->Unit(benchmark::kMillisecond);

// The first render of a new look (all sprites made): what a property change
// in the designer costs once.
void BM_LightBoardNewLook(benchmark::State& state)
{
    TScene scene;
    auto* lights = new TAColorLights(&scene);
    lights->setGeometry(100, 100, 600, 600);
    lights->setCols(30);
    lights->setRows(30);
    lights->setColorItems(eightColours());
    lights->lightStyle().setLightShape(lsCircular);
    scene.show();
    int brightness = 10;
    for (auto _ : state) {
        lights->lightStyle().setBrightness(quint8(10 + (brightness++ % 80)));
    }
}
BENCHMARK(BM_LightBoardNewLook)->Unit(benchmark::kMillisecond);

// A 1920 × 80 marquee with a lace, 10 ms per tick.
void BM_MarqueeTick(benchmark::State& state)
{
    TScene scene;
    auto* marquee = new TAMarqueeText(&scene);
    marquee->setGeometry(0, 1000, 1920, 80);
    TFont font = marquee->textFont();
    font.setName(QStringLiteral("黑体"));
    font.setHeight(-56);
    font.setColor(0x00FFFF);
    font.setStyle(fsBold);
    marquee->setTextFont(font);
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.outline().setEnabled(true);
    effect.outline().setColor(0x000080);
    marquee->setEffect(effect);
    TMarqueeLace lace;
    lace.setLaceStyle(lsStyle5);
    lace.setWidth(quint8(state.range(0)));
    lace.setBeginColor(0x00D7FF);
    lace.setEndColor(0x0000FF);
    marquee->setMarqueeLace(lace);
    marquee->setRollMode(rdShiftLeft);
    marquee->setStep(2);
    marquee->setCaption(QStringLiteral("热烈欢迎各位来宾莅临二〇二六年度盛典 · 祝大家新春快乐，万事如意，阖家幸福！"));
    scene.show();
    marquee->Tick();
    const double cpu = threadCpuMs();
    for (auto _ : state) {
        marquee->Tick();
        scene.repaint(marquee);
    }
    report(state, cpu, 10);
}
BENCHMARK(BM_MarqueeTick)->Arg(1)->Arg(4)->ArgName("lace width")->Unit(benchmark::kMillisecond);

// A caption change: the strip is rendered again.
void BM_MarqueePrepare(benchmark::State& state)
{
    TScene scene;
    auto* marquee = new TAMarqueeText(&scene);
    marquee->setGeometry(0, 1000, 1920, 80);
    TFont font = marquee->textFont();
    font.setHeight(-56);
    marquee->setTextFont(font);
    scene.show();
    int n = 0;
    for (auto _ : state) {
        marquee->setCaption(QStringLiteral("第 %1 轮中奖名单：张三 李四 王五 赵六 孙七 周八 吴九 郑十").arg(n++));
    }
}
BENCHMARK(BM_MarqueePrepare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TAFont::InstallFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
