// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prizes/PrizeFile.h"
#include "core/settings/SettingsFiles.h"
#include "core/settings/TPasswordHash.h"
#include "core/settings/TSystemSettings.h"
#include "storage/TIniFileEx.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// One rolling tick formats every text on screen; a hundred six-digit numbers
// is a full screen.
static void BM_FormatDrawText(benchmark::State& state)
{
    // Both the replace range (2..4) and the intercept range (1..5) are enabled, so every call goes
    // through both steps of FormatDrawText.
    TSystemSettings s;
    s.ReplaceEnabled = true;
    s.ReplaceStart = 2;
    s.ReplaceEnd = 4;
    s.InterceptEnabled = true;
    s.InterceptStart = 1;
    s.InterceptEnd = 5;
    const QString text = QStringLiteral("张三丰123456");
    for (auto _ : state) {
        // A hundred calls per iteration, one for each text on a full screen.
        for (int i = 0; i < 100; ++i) {
            benchmark::DoNotOptimize(s.FormatDrawText(text));
        }
    }
}
BENCHMARK(BM_FormatDrawText);

static void BM_LoadSettings(benchmark::State& state)
{
    QTemporaryDir dir;
    TSystemSettings saved;
    {
        // The braces end both writers before the timed loop opens the same two files again.
        TIniFileEx system(dir.filePath(QStringLiteral("corvala.ini")));
        TIniFileEx config(dir.filePath(QStringLiteral("config.ini")));
        SaveSettings(saved, system, config);
    }
    for (auto _ : state) {
        // Fresh objects on every iteration, so each measured load includes opening and parsing
        // both files.
        const TIniFileEx system(dir.filePath(QStringLiteral("corvala.ini")));
        const TIniFileEx config(dir.filePath(QStringLiteral("config.ini")));
        TSystemSettings s;
        LoadSettings(s, system, config);
        benchmark::DoNotOptimize(s.RefreshSpeed);
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

// A big party: 100 prizes, each with 50 pre-set and 50 excluded lines.
static void BM_SaveAndLoadPrizes(benchmark::State& state)
{
    QTemporaryDir dir;
    TPrizes prizes;
    for (int i = 0; i < 100; ++i) {
        TPrize p;
        p.Prize = QStringLiteral("奖项%1").arg(i);
        for (int j = 0; j < 50; ++j) {
            p.DefaultList << QStringLiteral("%1=1").arg(i * 100 + j, 6, 10, QChar(u'0'));
            p.ExcludeList << QStringLiteral("%1=0").arg(i * 100 + 50 + j, 6, 10, QChar(u'0'));
        }
        prizes << p;
    }
    const QString file = dir.filePath(QStringLiteral("prizes.cfg"));
    for (auto _ : state) {
        // Each iteration writes the whole prize file and then reads it back from disk.
        TIniFileEx out(file);
        SavePrizes(prizes, out);
        const TIniFileEx in(file);
        TPrizes loaded;
        LoadPrizes(loaded, in);
        benchmark::DoNotOptimize(loaded.size());
    }
}
BENCHMARK(BM_SaveAndLoadPrizes)->Unit(benchmark::kMillisecond);

static void BM_AccumulUpdate(benchmark::State& state)
{
    QTemporaryDir dir;
    // Twenty default prizes that have only their names set; the file is saved once before the
    // loop.
    TPrizes prizes(20);
    for (int i = 0; i < 20; ++i) {
        prizes[i].Prize = QStringLiteral("奖项%1").arg(i);
    }
    TIniFileEx file(dir.filePath(QStringLiteral("prizes.cfg")));
    SavePrizes(prizes, file);
    int n = 0;
    for (auto _ : state) {
        // Prize index 3 with a new value on each call (1, 2, 3, …), so every update has a change
        // to write.
        UpdatePrizeAccumul(prizes, 3, ++n, file);
    }
}
BENCHMARK(BM_AccumulUpdate)->Unit(benchmark::kMillisecond);

static void BM_PasswordCheck(benchmark::State& state)
{
    QString stored;
    // The stored form is made once, outside the loop, so only the check is timed.
    TPasswordHash::MakeStored(QStringLiteral("123456"), &stored);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TPasswordHash::Matches(stored, QStringLiteral("123456")));
    }
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
