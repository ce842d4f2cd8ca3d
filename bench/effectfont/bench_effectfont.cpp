// SPDX-License-Identifier: GPL-3.0-or-later
// One rolling frame: a grid of six-digit candidate numbers with shadow,
// gradient and outline, drawn by the renderer's fast road, by its exact path
// road, and by a plain per-call path pipeline (addText, fill, stroke) for
// comparison. Run: build*/bench/bench_effectfont
#include "render/ColorRules.h"
#include "render/TAFont.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The roads in the order rollingArgs numbers them (0 Fast, 1 Exact, 2 PlainPath), since
// BM_RollingFrame casts state.range(2) straight to this type.
enum class TRoad { Fast, Exact, PlainPath };

// 10000 candidates, as many as a draw shows at most.
const QStringList& candidates()
{
    // Built once with a fixed seed, so every road draws the same list; bounded(900000) yields 0 to
    // 899999, so each number lies in 100000..999999 and has six digits.
    static const QStringList list = [] {
        QStringList numbers;
        QRandomGenerator random(42);
        for (int i = 0; i < 10000; ++i) {
            numbers.append(QString::number(100000 + random.bounded(900000)));
        }
        return numbers;
    }();
    return list;
}

// One effect for all roads: the renderer gets it by setEffect and the plain road reads it back by
// renderer.effect().
TAEffect rollingEffect()
{
    TAEffect effect;
    effect.shadow().setEnabled(true);
    effect.gradual().setEnabled(true);
    effect.gradual().setStyle(gsVertical);
    effect.outline().setEnabled(true);
    effect.outline().setColor(128);
    return effect;
}

// The text is rebuilt as a path on every call, then filled as the shadow, filled with the gradient
// and stroked as the outline, in that order, so the outline lies on top.
void drawPlainPath(QPainter& painter, const QString& text, const QRectF& cell, const QFont& font,
                   const TAEffect& effect)
{
    QPainterPath path;
    // The baseline is 4 px in from the left edge and a third of the pixel size below the centre:
    // at 27 px, 9 px below.
    path.addText(cell.left() + 4, cell.center().y() + font.pixelSize() / 3.0, font, text);
    const QRectF box = path.boundingRect();
    QLinearGradient gradient(0, box.top(), 0, box.bottom());
    gradient.setColorAt(0, ToQColor(effect.alpha(), effect.gradual().startColor()));
    gradient.setColorAt(1, ToQColor(effect.alpha(), effect.gradual().endColor()));
    painter.translate(effect.shadow().offsetX(), effect.shadow().offsetY());
    painter.fillPath(path, ToQColor(effect.shadow().alpha(), effect.shadow().color()));
    painter.translate(-effect.shadow().offsetX(), -effect.shadow().offsetY());
    painter.fillPath(path, QBrush(gradient));
    painter.strokePath(path, QPen(ToQColor(effect.alpha(), effect.outline().color()), effect.outline().penWidth()));
}

void BM_RollingFrame(benchmark::State& state)
{
    const int count = int(state.range(0));
    const int pixels = int(state.range(1));
    const auto road = TRoad(state.range(2));

    TFont font;
    font.setName(QStringLiteral("黑体"));
    font.setHeight(-pixels);
    font.setStyle(fsBold);
    font.setColor(0xFFFFFF);

    TAFont renderer;
    renderer.setEffect(rollingEffect());
    renderer.setAlignment(taCenter);
    // Only Exact turns the exact pipeline on; PlainPath never calls DrawText.
    renderer.setExactPipeline(road == TRoad::Exact);
    QFont plainFont = TAFont::toQFont(font);
    plainFont.setPixelSize(pixels);

    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    // At 11 px a cell is 46.2 by 17.6, so 41 columns fit in 1920 and 1000 texts take 25 rows (440
    // px); at 53 px only 8 columns fit.
    const qreal cellWidth = pixels * 4.2;
    const qreal cellHeight = pixels * 1.6;
    const int columns = std::max(1, int(frame.width() / cellWidth));

    QStringList order = candidates();
    QRandomGenerator random(7);
    int start = 0;
    for (auto _ : state) {
        // Cleared each tick; the painter is ended before DoNotOptimize reads the bits, so all
        // drawing is done.
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count; ++i) {
            const QString& text = order[(start + i) % order.size()];
            const QRectF cell((i % columns) * cellWidth, (i / columns) * cellHeight, cellWidth, cellHeight);
            if (road == TRoad::PlainPath) {
                drawPlainPath(painter, text, cell, plainFont, renderer.effect());
            } else {
                renderer.DrawText(painter, text, cell.x(), cell.y(), cell.width(), cell.height(), font);
            }
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        // Each tick shows the next window of the shuffled candidates.
        start = (start + count) % order.size();
        // start drops below count only right after it wraps, so the list is reshuffled once per
        // full pass: every tenth frame with 1000 texts.
        if (start < count) {
            std::shuffle(order.begin(), order.end(), random);
        }
    }
    state.SetLabel(road == TRoad::Fast ? "fast" : road == TRoad::Exact ? "exact paths" : "plain addText paths");
}

void rollingArgs(benchmark::internal::Benchmark* bench)
{
    // Three text-count and pixel-size pairs, each on all three roads: nine runs.
    for (int road : {0, 1, 2}) {
        bench->Args({10, 53, road});
        bench->Args({100, 27, road});
        bench->Args({1000, 11, road});
    }
}

BENCHMARK(BM_RollingFrame)->Apply(rollingArgs)->ArgNames({"texts", "px", "road"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set only when no platform is chosen, so it runs without a display while an explicit setting
    // still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    TAFont::InstallFaceSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
