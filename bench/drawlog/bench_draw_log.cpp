// SPDX-License-Identifier: GPL-3.0-or-later
// What the draw log costs: a stored round of winners with its entry against
// the same rows without one, and a pool of candidates read with the hash of
// its numbers against the ids alone. Each pair runs on the same database, so
// the report is a ratio.
#include "core/db/TCandidateStore.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "draw/task/TCandidatePool.h"
#include "draw/task/TSodiumRandom.h"

#include "../common/BenchDatabase.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using BenchDatabase::number;
using TLogBench = BenchDatabase::TScratchFolder;

// A round as the draw stores it: rows and the log entry in one transaction.
void BM_RoundWithLog(benchmark::State& state)
{
    const int count = int(state.range(0));
    TLogBench b(QStringLiteral("bench-log-round-%1").arg(count));
    const QStringList numbers = BenchDatabase::numbers(count);
    TWinnerStore store(b.db);
    TWinnerBatch batch;
    batch.Prize = QStringLiteral("三等奖");
    batch.PrizeName = QStringLiteral("保温杯");
    batch.DateTime = QDateTime(QDate(2024, 1, 20), QTime(19, 30));
    const QJsonObject pool{{QStringLiteral("poolHash"), TDrawLog::NumbersHash(numbers)},
                           {QStringLiteral("poolSize"), 1000000},
                           {QStringLiteral("poolLeft"), 1000000},
                           {QStringLiteral("random"), QStringLiteral("csprng")}};
    for (auto _ : state) {
        ++batch.BatchNo;
        TDbError error;
        if (!b.ok || !store.insertWinners(batch, numbers, &error, pool)) {
            state.SkipWithError(error.message.toUtf8().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoundWithLog)->Arg(100)->Unit(benchmark::kMillisecond);

// The same rows, the same statement and the same durable commit, no entry.
void BM_RoundWithoutLog(benchmark::State& state)
{
    const int count = int(state.range(0));
    TLogBench b(QStringLiteral("bench-nolog-round-%1").arg(count));
    const QStringList numbers = BenchDatabase::numbers(count);
    int batchNo = 0;
    for (auto _ : state) {
        BenchDatabase::insertRound(state, b.db.connection(), numbers, ++batchNo, true);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoundWithoutLog)->Arg(100)->Unit(benchmark::kMillisecond);

TLogBench& poolFixture(int candidates)
{
    static std::map<int, std::unique_ptr<TLogBench>> fixtures;
    auto& slot = fixtures[candidates];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<TLogBench>(QStringLiteral("bench-log-pool-%1").arg(candidates));
    QList<TCandidate> rows;
    rows.reserve(candidates);
    for (int i = 0; i < candidates; ++i) {
        TCandidate c;
        c.Number = number(i);
        c.Group_ID = 1;
        rows << c;
    }
    int added = 0;
    slot->ok = slot->ok && TCandidateStore(slot->db).addCandidates(rows, &added);
    return *slot;
}

// Opening a pool as the draw does: ids and numbers read, the numbers hashed,
// the ids shuffled.
void BM_PoolOpenHashed(benchmark::State& state)
{
    TLogBench& b = poolFixture(int(state.range(0)));
    TSodiumRandom random;
    TCandidatePool pool;
    TDrawFilter filter;
    filter.EachWinningOnce = true;
    for (auto _ : state) {
        TDbError error;
        if (!b.ok || !pool.read(b.db, filter, 0, &error)) {
            state.SkipWithError(error.message.toUtf8().constData());
            break;
        }
        pool.shuffle(random);
        benchmark::DoNotOptimize(pool.numbersHash());
    }
    state.counters["pool"] = double(pool.count());
}
BENCHMARK(BM_PoolOpenHashed)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same pool from its ids alone, shuffled, nothing hashed.
void BM_PoolOpenPlain(benchmark::State& state)
{
    TLogBench& b = poolFixture(int(state.range(0)));
    TSodiumRandom random;
    TCandidatePool pool;
    TDrawFilter filter;
    filter.EachWinningOnce = true;
    for (auto _ : state) {
        TDbError error;
        if (!b.ok || !pool.open(b.db, filter, 0, random, &error)) {
            state.SkipWithError(error.message.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(pool.count());
    }
    state.counters["pool"] = double(pool.count());
}
BENCHMARK(BM_PoolOpenPlain)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
