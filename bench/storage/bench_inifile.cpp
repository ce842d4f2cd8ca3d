// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving a settings file of 300 lines, the size of a full
// "config.ini": both happen while the operator waits (start-up, closing the
// options dialog, every flush of the prize file).
#include "storage/TIniFileEx.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 6;
constexpr int kKeysPerSection = 49; // plus the header: 300 lines

void fill(TIniFileEx& ini)
{
    for (int s = 0; s < kSections; ++s) {
        const QString section = QStringLiteral("设置%1").arg(s);
        for (int k = 0; k < kKeysPerSection; ++k) {
            ini.WriteString(section, QStringLiteral("SettingKey%1").arg(k),
                            QStringLiteral("宋体,24,0,16777215,粗体|%1|阴影 80 2 2").arg(k * 37));
        }
    }
}

void BM_LoadSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("config.ini"));
    {
        TIniFileEx ini(name);
        fill(ini);
        ini.UpdateFile();
    }
    for (auto _ : state) {
        TIniFileEx ini(name);
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("设置5"), QStringLiteral("SettingKey48"), {}));
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

void BM_SaveSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    TIniFileEx ini(dir.filePath(QStringLiteral("config.ini")));
    fill(ini);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.UpdateFile());
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

// Writing every key again, as saving the settings record does before UpdateFile.
void BM_WriteAllKeys(benchmark::State& state)
{
    TIniFileEx ini(QString{});
    fill(ini);
    for (auto _ : state) {
        fill(ini);
    }
}
BENCHMARK(BM_WriteAllKeys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
