// SPDX-License-Identifier: GPL-3.0-or-later
// The list manager's check for names no installed font draws: a list of a
// million three-character names, one in a thousand with an Extension A
// character, checked with one coverage object as the list manager does.
// Run: build*/bench/bench_glyph_coverage
#include "render/CjkFonts.h"
#include "render/TGlyphCoverage.h"

#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

QStringList names(int count)
{
    QStringList list;
    list.reserve(count);
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        QString name;
        for (int c = 0; c < 3; ++c) {
            // Common Han characters, and now and then one of Extension A.
            const char32_t ucs4 = (i % 1000 == 0 && c == 2) ? char32_t(0x3400 + random.bounded(0x19B6))
                                                            : char32_t(0x4E00 + random.bounded(0x51A6));
            name += QString::fromUcs4(&ucs4, 1);
        }
        list.append(name);
    }
    return list;
}

void BM_CountUndrawableNames(benchmark::State& state)
{
    const QStringList list = names(int(state.range(0)));
    QFont font(QStringLiteral("宋体"));
    AddCjkFallbacks(font);
    for (auto _ : state) {
        TGlyphCoverage coverage(font);
        qsizetype undrawable = 0;
        for (const QString& name : list) {
            undrawable += coverage.canDraw(name) ? 0 : 1;
        }
        benchmark::DoNotOptimize(undrawable);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_CountUndrawableNames)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
