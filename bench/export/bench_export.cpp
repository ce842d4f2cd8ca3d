// SPDX-License-Identifier: GPL-3.0-or-later
// A winner list of 10 000 rows and six columns (prize, item, winner, memo,
// batch, time), exported to each format through the same call the program uses.
#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Mixed values per row: prize 1 to 8 in turn, winner numbers from 100000, a memo carrying the
// index, batch i/20 + 1 so every 20 rows share one, and a time one second later per row.
TExportTable winnerTable(int rows)
{
    TExportTable table;
    table.titles = {QStringLiteral("奖项名称"), QStringLiteral("奖品"), QStringLiteral("中奖者"),
                    QStringLiteral("备注"),     QStringLiteral("批次"), QStringLiteral("中奖时间")};
    const QDateTime start(QDate(2024, 1, 31), QTime(20, 0));
    for (int i = 0; i < rows; ++i) {
        table.rows.append({QStringLiteral("%1等奖").arg(i % 8 + 1), QStringLiteral("行李包"),
                           QStringLiteral("%1").arg(100000 + i), QStringLiteral("销售部 张%1").arg(i), i / 20 + 1,
                           start.addSecs(i)});
    }
    return table;
}

// The table is built before timing; every iteration rewrites the same file in the temporary
// folder, and the suffix is all that differs between the three benchmarks. The first failure ends
// the run with its message.
void exportTo(benchmark::State& state, const char* suffix)
{
    const TExportTable table = winnerTable(10000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("中奖名单") + QString::fromLatin1(suffix));
    for (auto _ : state) {
        QString error;
        if (!ExportTableToFile(table, path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * table.rows.size());
}

void BM_ExportXls(benchmark::State& state)
{
    exportTo(state, ".xls");
}

void BM_ExportXlsx(benchmark::State& state)
{
    exportTo(state, ".xlsx");
}

void BM_ExportTxt(benchmark::State& state)
{
    exportTo(state, ".txt");
}

} // namespace

BENCHMARK(BM_ExportXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTxt)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
