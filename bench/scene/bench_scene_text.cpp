// SPDX-License-Identifier: GPL-3.0-or-later
// What the text elements cost on the draw screen: repainting a title after a
// placeholder changed, auto-sizing a couplet, and a menu item's hover repaint.

#include "core/settings/TSystemSettings.h"
#include "draw/TCurrentPrize.h"
#include "render/ui/IPlaceholderSource.h"
#include "render/ui/TACouplets.h"
#include "render/ui/TALabel.h"
#include "render/ui/TMenubar.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// A 35-point bold 黑体 font in colour 0xFFFFFF, shared with the couplet benchmark, which resizes it
// to 30.
TFont titleFont()
{
    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setSize(35);
    font.setColor(0xFFFFFF);
    font.setStyle(fsBold);
    return font;
}

// Shadow, vertical gradient and a 3-wide outline are all enabled, so each title paint pays for all
// three.
TAEffect titleEffect()
{
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.gradual().setEnabled(true);
    effect.gradual().setStyle(gsVertical);
    effect.outline().setEnabled(true);
    effect.outline().setLineSize(3);
    return effect;
}

// The image is cleared first so no pixels survive from the previous pass. Only DrawChildren is
// passed, so no window background is drawn.
void paintInto(QWidget& widget, QImage& image)
{
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

// A full-width title with shadow, gradient and outline whose placeholder
// changes every time (the draw refreshes its labels after each round).
void BM_TitleRepaint(benchmark::State& state)
{
    TCurrentPrize prize;
    const TSystemSettings settings;
    // The lambda captures prize and settings by reference, so each paint sees the values the loop
    // has just changed.
    const TPlaceholderFunction placeholders(
        [&prize, &settings](const QString& name) { return PlaceholderValueOf(prize, settings, name); });
    TALabel label;
    label.setPlaceholderSource(&placeholders);
    label.resize(1280, 60);
    label.setTextFont(titleFont());
    label.setEffect(titleEffect());
    label.setAlignment(taCenter);
    // The caption holds two braced placeholders that are filled in from prize.
    label.setCaption(QStringLiteral("{奖项名称} 已抽 {已抽名额} 名"));
    label.setFillColor(0x0000FF);
    label.setStratAlpha(60);
    label.setEndAlpha(10);
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Drawn grows on every pass, so the substituted text differs on each repaint.
        prize.Prize = QStringLiteral("一等奖");
        ++prize.Drawn;
        paintInto(label, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TitleRepaint)->Unit(benchmark::kMicrosecond);

void BM_CoupletAutoSize(benchmark::State& state)
{
    TACouplets couplets;
    TFont font = titleFont();
    font.setSize(30);
    couplets.setTextFont(font);
    couplets.setAutoSize(true);
    const QString texts[] = {QStringLiteral("五福临门迎新春"), QStringLiteral("万事如意庆丰年")};
    int i = 0;
    for (auto _ : state) {
        // Alternating between the two captions makes every call a real change, which triggers a
        // new auto-size; reading height keeps that result in use.
        couplets.setCaption(texts[i++ % 2]);
        benchmark::DoNotOptimize(couplets.height());
    }
}
BENCHMARK(BM_CoupletAutoSize)->Unit(benchmark::kMicrosecond);

void BM_MenuItemRepaint(benchmark::State& state)
{
    QWidget host;
    // The host is never shown; the item is painted only through paintInto.
    TMenubar item(QStringLiteral("重新开始抽奖任务"), &host);
    item.resize(221, 34);
    QImage image(item.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintInto(item, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MenuItemRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is set, so the benchmarks run without a
    // display and an explicit choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
