// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one guest sign-in in the store: matching the typed name
// against a list (every row compared in its normalised form) and, for a
// new guest, the transaction with its draw-log entry.
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "signin/TSignInStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct TBenchList
{
    QTemporaryDir dir;
    TLotteryDatabase db{QStringLiteral("bench-signin")};

    explicit TBenchList(int size)
    {
        db.open(QDir(dir.path()).filePath(QStringLiteral("Corvadata.db")), nullptr);
        QList<TCandidate> rows;
        for (int i = 0; i < size; ++i) {
            TCandidate c;
            c.Number = QStringLiteral("嘉宾%1").arg(i, 5, 10, QLatin1Char('0'));
            c.Memo = QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'));
            c.Group_ID = 1;
            rows << c;
        }
        int added = 0;
        TCandidateStore(db).addCandidates(rows, &added);
    }
};

// A name that is not on the list: the whole list is compared.
void BM_NotFound(benchmark::State& state)
{
    TBenchList list(int(state.range(0)));
    TSignInStore store(list.db);
    for (auto _ : state) {
        const TSignInAttempt a = store.signIn(1, TSignInMode::smName, QStringLiteral("不在名单"), {}, {});
        benchmark::DoNotOptimize(a.Outcome);
    }
}
BENCHMARK(BM_NotFound)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Guests signing in one after another: match, insert, log, commit.
void BM_SignIn(benchmark::State& state)
{
    TBenchList list(int(state.range(0)));
    TSignInStore store(list.db);
    int next = 0;
    for (auto _ : state) {
        const TSignInAttempt a =
            store.signIn(1, TSignInMode::smName,
                         QStringLiteral("嘉宾%1").arg(next++ % int(state.range(0)), 5, 10, QLatin1Char('0')), {}, {});
        benchmark::DoNotOptimize(a.Outcome);
    }
}
BENCHMARK(BM_SignIn)->Arg(1000)->Arg(10000)->Iterations(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
