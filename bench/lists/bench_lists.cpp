// SPDX-License-Identifier: GPL-3.0-or-later
// What the organiser waits for when preparing an event: generating a
// million numbers, opening the list manager on a million candidates and
// searching them. Importing a big staff list is measured in bench_import,
// which needs no widgets.
#include "core/TfrmPublic.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/TDrawStartup.h"
#include "lists/TNumberGenerator.h"
#include "lists/ui/TCandidateTableModel.h"
#include "lists/ui/TfrmListDataEdit.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Each iteration gets a fresh, empty database outside timing and generates numbers 1 to 1000000,
// seven digits each, into group 1.
void BM_Generate1000000Numbers(benchmark::State& state)
{
    qint64 added = 0;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        TLotteryDatabase db(QStringLiteral("bench-generate-%1").arg(iteration++));
        QString error;
        db.open(dir.filePath(QStringLiteral("Corvadata.db")), &error);
        state.ResumeTiming();
        TNumberRun run;
        run.start = 1;
        run.end = 1000000;
        run.digits = 7;
        TDbError dbError;
        NumberGenerator::generate(db, 1, run, &added, &dbError);
    }
    state.counters["rows"] = double(added);
}
BENCHMARK(BM_Generate1000000Numbers)->Unit(benchmark::kMillisecond)->Iterations(2);

// The second field of statm is resident pages; pages times page size over 1024 gives kB, ×4 with
// 4096-byte pages. 0 when the file cannot be read.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// A program folder with an empty list 1 and a million candidates in list 2.
struct TMillion
{
    QTemporaryDir dir;
    std::unique_ptr<TfrmPublic> data;
    int bigList = 0;

    // Starts the program data on the temporary folder, adds a group whose id lands in bigList and
    // fills it with a million numbers prefixed "N". It is built once through million() and shared
    // by all later benchmarks.
    TMillion()
    {
        data = std::make_unique<TfrmPublic>(dir.path());
        TDrawStartup::Start(*data);
        TCandidateStore(*data->database()).addGroup(QStringLiteral("百万"), &bigList);
        TNumberRun run;
        run.start = 1;
        run.end = 1000000;
        run.digits = 7;
        run.prefix = QStringLiteral("N");
        qint64 added = 0;
        TDbError error;
        NumberGenerator::generate(*data->database(), bigList, run, &added, &error);
    }
};

TMillion& million()
{
    static TMillion m;
    return m;
}

void BM_OpenListManagerOn1000000(benchmark::State& state)
{
    TMillion& m = million();
    long extraKb = 0;
    for (auto _ : state) {
        // Building and showing the form and reading the baseline memory happen while timing is
        // paused; only selecting the list, one repaint and the queued events are timed.
        state.PauseTiming();
        TfrmListDataEdit form(*m.data);
        form.show();
        QApplication::processEvents();
        const long emptyKb = residentKb();
        state.ResumeTiming();
        // Select the million list: count, first page, first paint.
        form.selectList(1);
        form.candidateGrid()->viewport()->repaint();
        QApplication::processEvents();
        state.PauseTiming();
        extraKb = residentKb() - emptyKb;
        // extraKb and this count check come from each iteration, and the counter keeps the last
        // one.
        if (form.candidateModel()->storedCount() != 1000000) {
            state.SkipWithError("the list did not open");
        }
        form.close();
        state.ResumeTiming();
    }
    state.counters["extra_MB"] = double(extraKb) / 1024.0;
}
BENCHMARK(BM_OpenListManagerOn1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollToEndOf1000000(benchmark::State& state)
{
    TMillion& m = million();
    TCandidateTableModel model(*m.data->database());
    model.setGroup(m.bigList);
    int page = 0;
    for (auto _ : state) {
        // A fresh model each time would recount; drop the pages instead.
        model.reload();
        // page % 7 cycles through rows 999999 down to 999993, so each iteration asks for a row
        // near the end after the pages are dropped.
        benchmark::DoNotOptimize(model.index(999999 - (page++ % 7), 0).data());
    }
}
BENCHMARK(BM_ScrollToEndOf1000000)->Unit(benchmark::kMillisecond);

void BM_SearchIn1000000(benchmark::State& state)
{
    TMillion& m = million();
    TCandidateTableModel model(*m.data->database());
    model.setGroup(m.bigList);
    const bool byMemo = state.range(0) == 1;
    int row = -1;
    for (auto _ : state) {
        // Each iteration searches the whole list again; the row found, or -1 when nothing ran,
        // becomes the counter.
        row = model.locate(byMemo ? QStringLiteral("无此备注") : QStringLiteral("n0765432"));
    }
    state.SetLabel(byMemo ? "no match: number, then remark" : "number prefix");
    state.counters["row"] = row;
}
BENCHMARK(BM_SearchIn1000000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first page after a click on a column title of the million list,
// whose candidates get remarks, zones and picture files first (once).
void BM_SortFirstPageOf1000000(benchmark::State& state)
{
    TMillion& m = million();
    // Run once for all sort runs: every candidate gets a two-character remark computed from its
    // ID, every tenth a NULL zone, otherwise ID % 37, and every third a NULL picture file,
    // otherwise one of 5003 paths.
    static const bool filled = [&m] {
        QSqlQuery q(m.data->database()->connection());
        return q.exec(
            QStringLiteral("UPDATE users SET Memo = char(19968 + (ID * 7919) % 20000, 19968 + ID % 977), "
                           "ZoneNo = CASE WHEN ID % 10 = 0 THEN NULL ELSE ID % 37 END, "
                           "ImageFile = CASE WHEN ID % 3 = 0 THEN NULL ELSE printf('/p/%d.jpg', ID % 5003) END"));
    }();
    if (!filled) {
        state.SkipWithError("could not fill the columns");
        return;
    }
    const int column = int(state.range(0));
    const auto order = state.range(1) == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    TCandidateTableModel model(*m.data->database());
    model.setGroup(m.bigList);
    for (auto _ : state) {
        // Each iteration sorts again and reads the first 40 rows of the sorted column, one page.
        model.sort(column, order);
        for (int r = 0; r < 40; ++r) {
            benchmark::DoNotOptimize(model.index(r, column).data());
        }
    }
    // The names are indexed by column; the argument list skips column 2, so four columns times two
    // orders make eight runs.
    static const char* const names[] = {"number", "remark", "picture", "picture file", "zone"};
    state.SetLabel(std::string(names[column]) + (order == Qt::AscendingOrder ? " ascending" : " descending"));
}
BENCHMARK(BM_SortFirstPageOf1000000)->ArgsProduct({{0, 1, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
