// SPDX-License-Identifier: GPL-3.0-or-later
// The two database costs an operator waits for on stage: storing a big round
// and reading the candidates of a big list before it rolls.
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds count numbers of six zero-padded digits starting at offset; for example, offset 45000
// with count 10000 gives "045000" through "054999".
QStringList makeNumbers(int count, int offset = 0)
{
    QStringList numbers;
    numbers.reserve(count);
    for (int i = 0; i < count; ++i) {
        numbers << QStringLiteral("%1").arg(offset + i, 6, 10, QLatin1Char('0'));
    }
    return numbers;
}

// Each iteration stores the same 10000 numbers again as a new batch, so the table grows by 10000
// rows per iteration.
void BM_InsertRoundOf10000Winners(benchmark::State& state)
{
    QTemporaryDir dir;
    TLotteryDatabase db(QStringLiteral("bench-insert"));
    QString error;
    if (!db.open(dir.filePath(QStringLiteral("bench.db")), &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    TWinnerStore winners(db);
    const QStringList numbers = makeNumbers(10000);
    TWinnerBatch batch;
    batch.Prize = QStringLiteral("三等奖");
    batch.PrizeName = QStringLiteral("保温杯");
    batch.DateTime = QDateTime::currentDateTime();
    for (auto _ : state) {
        // The batch number moves on each round, so the rows of one iteration stay apart from those
        // of the previous one.
        ++batch.BatchNo;
        if (!winners.insertWinners(batch, numbers)) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    // Lets the report show winners stored per second, not just time per round.
    state.SetItemsProcessed(state.iterations() * numbers.size());
}
BENCHMARK(BM_InsertRoundOf10000Winners)->Unit(benchmark::kMillisecond);

void BM_CandidatesOf100000WithEachWinningOnce(benchmark::State& state)
{
    QTemporaryDir dir;
    TLotteryDatabase db(QStringLiteral("bench-select"));
    QString error;
    if (!db.open(dir.filePath(QStringLiteral("bench.db")), &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    TCandidateStore candidates(db);
    QList<TCandidate> rows;
    rows.reserve(100000);
    for (const QString& number : makeNumbers(100000)) {
        TCandidate c;
        c.Number = number;
        c.Group_ID = 1;
        // Spreads the candidates over zones 0 to 9 by their position in the list.
        c.ZoneNo = int(rows.size() % 10);
        rows << c;
    }
    int added = 0;
    TWinnerStore winners(db);
    TWinnerBatch batch;
    batch.Prize = QStringLiteral("一等奖");
    // A late draw: a tenth of the list has won already.
    if (!candidates.addCandidates(rows, &added) || !winners.insertWinners(batch, makeNumbers(10000, 45000))) {
        state.SkipWithError("fixture failed");
        return;
    }
    // The winners made above use the same number format as the candidates, so numbers 045000 to
    // 054999 match listed candidates and are the ones this filter has to leave out.
    TDrawFilter filter;
    filter.EachWinningOnce = true;
    filter.Group_ID = 1;
    QList<TDrawCandidate> result;
    for (auto _ : state) {
        if (!candidates.candidatesForDraw(filter, &result)) {
            state.SkipWithError("select failed");
            break;
        }
        benchmark::DoNotOptimize(result.size());
    }
    // Holds the size of the last result only; the same query runs each iteration.
    state.counters["rows"] = double(result.size());
}
BENCHMARK(BM_CandidatesOf100000WithEachWinningOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object is built before any benchmark so the Qt SQL code has one while it
    // runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
