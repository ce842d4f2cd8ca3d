// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator waits for on stage: opening a prize's candidate pool
// (read, filter, shuffle) and storing a stopped round (rows, count, history).
// Each sits beside a plain SQLite baseline of the same work, so the report is
// a ratio: the draw's cost over the bare database cost.
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawHistory.h"
#include "core/settings/TSystemSettings.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TNullDrawView.h"
#include "draw/task/TSodiumRandom.h"
#include "draw/task/TSystemClock.h"
#include "storage/TIniFileEx.h"

#include "../common/BenchDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

class TSilentView : public TNullDrawView
{
public:
    void showMessage(const QString& text) override { message = text; }

    QString message;
};

using BenchDatabase::number;

// A program folder on disk with its database, prize file and a task.
struct TDrawBench : BenchDatabase::TScratchFolder
{
    explicit TDrawBench(const QString& name)
        : TScratchFolder(name)
    {
        prizeFile = std::make_unique<TIniFileEx>(paths.PrizeFile);
        settings.EachWinningOnce = true;
    }

    TDrawTask& task(const TPrizes& list)
    {
        prizes = list;
        SavePrizes(prizes, *prizeFile);
        TDrawEnvironment env;
        env.database = &db;
        env.prizes = &prizes;
        env.prizeFile = prizeFile.get();
        env.settings = &settings;
        env.historyLines = &history;
        env.paths = paths;
        env.currentPrize = &current;
        env.clock = &clock;
        env.random = &random;
        drawTask = std::make_unique<TDrawTask>(env, view);
        return *drawTask;
    }

    std::unique_ptr<TIniFileEx> prizeFile;
    TSystemSettings settings;
    TPrizes prizes;
    QStringList history;
    TCurrentPrize current;
    TSystemClock clock;
    TSodiumRandom random;
    TSilentView view;
    std::unique_ptr<TDrawTask> drawTask;
};

// N candidates and 100 000 winner rows; a tenth of the candidates (at most
// all 100 000 rows) have won, the other rows name people no longer listed.
TDrawBench& poolFixture(int candidates)
{
    static std::map<int, std::unique_ptr<TDrawBench>> fixtures;
    auto& slot = fixtures[candidates];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<TDrawBench>(QStringLiteral("bench-pool-%1").arg(candidates));
    TDrawBench& b = *slot;
    QList<TCandidate> rows;
    rows.reserve(candidates);
    for (int i = 0; i < candidates; ++i) {
        TCandidate c;
        c.Number = number(i);
        c.Group_ID = 1;
        c.ImageFile = QStringLiteral("photos/") + c.Number + QStringLiteral(".jpg");
        rows << c;
    }
    int added = 0;
    b.ok = b.ok && TCandidateStore(b.db).addCandidates(rows, &added);
    QStringList won;
    const int kWinnerRows = 100000;
    for (int i = 0; i < kWinnerRows; ++i) {
        won << (i < candidates / 10 ? number(i * 10) : QStringLiteral("X") + number(i));
    }
    TWinnerBatch batch;
    batch.Prize = QStringLiteral("往期奖项");
    b.ok = b.ok && TWinnerStore(b.db).insertWinners(batch, won);
    TPrize prize;
    prize.Prize = QStringLiteral("三等奖");
    prize.Total = 10;
    prize.EachDraw = 10;
    b.task({prize});
    return b;
}

void BM_OpenCandidates(benchmark::State& state)
{
    TDrawBench& b = poolFixture(int(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("fixture failed");
        return;
    }
    for (auto _ : state) {
        if (!b.drawTask->OpenCandidates(0)) {
            state.SkipWithError(b.view.message.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(b.drawTask->candidatePool().count());
    }
    state.counters["pool"] = double(b.drawTask->candidatePool().count());
}
BENCHMARK(BM_OpenCandidates)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The bare database work of the same pool: the ids that pass the filter.
void BM_OpenCandidatesBaseline(benchmark::State& state)
{
    TDrawBench& b = poolFixture(int(state.range(0)));
    if (!b.ok) {
        state.SkipWithError("fixture failed");
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        QSqlQuery q(b.db.connection());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT ID FROM users WHERE NOT EXISTS "
                                   "(SELECT ID FROM winners WHERE winners.Number = users.Number)"))) {
            state.SkipWithError(q.lastError().text().toUtf8().constData());
            break;
        }
        rows = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0).toLongLong());
            ++rows;
        }
    }
    state.counters["pool"] = double(rows);
}
BENCHMARK(BM_OpenCandidatesBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A stopped round of N winners: rows in one transaction, the drawn count,
// the history, the write-ahead note.
// From the stop of a round to the next round ready to start (stop, store,
// the pool for the next round, the press that readies it), with the first
// round's pool read already done: the next round starts from the pool in
// memory less the winners.
void BM_StopToReady(benchmark::State& state)
{
    const int candidates = int(state.range(0));
    TDrawBench& b = poolFixture(candidates);
    if (!b.ok) {
        state.SkipWithError("fixture failed");
        return;
    }
    b.settings.StopMinInterva = 0;
    b.settings.ContinueMinInterval = 0;
    b.settings.NotContinueState = false;
    TPrize prize;
    prize.Prize = QStringLiteral("阳光奖");
    prize.Total = 1000000000;
    prize.EachDraw = 10;
    TDrawTask& task = b.task({prize});
    task.OpenTask();
    task.SelectPrize(0, false);
    for (auto _ : state) {
        state.PauseTiming();
        task.MainButtonClick(); // start
        task.RollTick();
        state.ResumeTiming();
        task.MainButtonClick(); // stop: store, pool for the next round
        task.MainButtonClick(); // ready
        if (task.State() != dsReady) {
            state.SkipWithError(b.view.message.toUtf8().constData());
            break;
        }
    }
    state.counters["pool"] = double(task.candidatePool().count());
}
BENCHMARK(BM_StopToReady)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RecordWinners(benchmark::State& state)
{
    const int count = int(state.range(0));
    TDrawBench b(QStringLiteral("bench-record-%1").arg(count));
    QList<TCandidate> rows;
    for (int i = 0; i < count; ++i) {
        TCandidate c;
        c.Number = number(i);
        c.Group_ID = 1;
        rows << c;
    }
    int added = 0;
    b.settings.EachWinningOnce = false;
    if (!b.ok || !TCandidateStore(b.db).addCandidates(rows, &added)) {
        state.SkipWithError("fixture failed");
        return;
    }
    TPrize prize;
    prize.Prize = QStringLiteral("三等奖");
    prize.PrizeName = QStringLiteral("保温杯");
    prize.Total = 1000000000;
    prize.EachDraw = count;
    TDrawTask& task = b.task({prize});
    task.OpenTask();
    task.SelectPrize(0, false);
    task.MainButtonClick();
    task.RollTick();
    if (task.listItems().size() != count) {
        state.SkipWithError("round not set up");
        return;
    }
    for (auto _ : state) {
        QString error;
        if (!task.RecordWinners(&error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RecordWinners)->Arg(10)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The bare database work of the same round: one prepared INSERT per row in
// one transaction.
void BM_RecordWinnersBaseline(benchmark::State& state)
{
    const int count = int(state.range(0));
    TDrawBench b(QStringLiteral("bench-insert-%1").arg(count));
    if (!b.ok) {
        state.SkipWithError("fixture failed");
        return;
    }
    const QStringList numbers = BenchDatabase::numbers(count);
    int batchNo = 0;
    for (auto _ : state) {
        BenchDatabase::insertRound(state, b.db.connection(), numbers, ++batchNo, false);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RecordWinnersBaseline)->Arg(10)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Saving History.txt after a round when it is full (2000 lines): the old
// lines are found again in the file and written back byte for byte, only
// the new block is encoded. The baseline encodes everything.
void BM_HistorySave(benchmark::State& state)
{
    const bool keepBytes = state.range(0) != 0;
    BenchDatabase::TScratchFolder folder(QStringLiteral("bench-history-%1").arg(keepBytes));
    QStringList lines;
    // 160 rounds of 13 lines: past the limit, so trimmed to its last lines.
    for (int round = 0; round < 160; ++round) {
        TDrawHistory::AppendRound(lines, QStringLiteral("三等奖"), round, BenchDatabase::numbers(10), false,
                                  QDateTime::currentDateTime());
    }
    if (!TDrawHistory::Save(lines, folder.paths.HistoryFile, nullptr)) {
        state.SkipWithError("fixture failed");
        return;
    }
    int batch = 1000;
    for (auto _ : state) {
        TDrawHistory::AppendRound(lines, QStringLiteral("三等奖"), ++batch, BenchDatabase::numbers(10), false,
                                  QDateTime::currentDateTime());
        if (!keepBytes) {
            // The whole text encoded, as every save did before.
            QFile::remove(folder.paths.HistoryFile);
        }
        if (!TDrawHistory::Save(lines, folder.paths.HistoryFile, nullptr)) {
            state.SkipWithError("save failed");
            return;
        }
    }
}
BENCHMARK(BM_HistorySave)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
