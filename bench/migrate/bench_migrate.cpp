// SPDX-License-Identifier: GPL-3.0-or-later
// Migrating an old program folder with 100 000 candidates and 10 000
// winners: the mapping of the three tables into SQLite, the settings and the
// rename into place. No tool on this system writes Access files, so the rows
// come from memory in place of mdbtools.
#include "core/migrate/TMdbMigrationSource.h"
#include "core/migrate/TProgramMigration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// An IMigrationSource that returns rows held in memory instead of reading an Access file.
class TMemorySource final : public IMigrationSource
{
public:
    explicit TMemorySource(const TLegacyTables& tables)
        : m_tables(tables)
    {
    }
    // Each call copies every held table into *out, so that copy's cost lands in whatever timed
    // code calls it. The call never fails, and it leaves the error argument untouched.
    bool ReadTables(TLegacyTables* out, QString*) override
    {
        *out = m_tables;
        return true;
    }

private:
    // This is a reference, so the tables passed in must outlive the source; in BM_MigrateFolder
    // they are a local that lives across all iterations.
    const TLegacyTables& m_tables;
};

// Builds 10 groups, then candidates users and winners winners. For example, user 7 gets Number
// "000007", Memo "部门7", an image path (7 is odd), Group_ID 1 + 7 % 10 = 8 and ZoneNo 7 % 12 = 7 (7
// % 3 is not 0).
TLegacyTables bigTables(int candidates, int winners)
{
    TLegacyTables t;
    for (int g = 1; g <= 10; ++g) {
        t.groups.append({g, QStringLiteral("名单%1").arg(g)});
    }
    t.users.reserve(candidates);
    for (int i = 1; i <= candidates; ++i) {
        TLegacyUser u;
        u.ID = i;
        u.Number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        u.Memo = QStringLiteral("部门%1").arg(i % 37);
        u.ImageFile = i % 2 ? QStringLiteral("D:\\抽奖\\Media\\照片\\%1.jpg").arg(i) : QString();
        // Group_ID always falls in 1..10, matching the ten groups added above.
        u.Group_ID = 1 + i % 10;
        // IDs divisible by 3 leave ZoneNo at its default.
        if (i % 3) {
            u.ZoneNo = i % 12;
        }
        t.users.append(std::move(u));
    }
    t.winners.reserve(winners);
    for (int i = 1; i <= winners; ++i) {
        TLegacyWinner w;
        w.ID = i;
        w.PrizeID = i % 8;
        w.Prize = QStringLiteral("奖项%1").arg(i % 8);
        w.PrizeName = QStringLiteral("奖品");
        // The + 1 keeps the number within 1..candidates so it names an existing user; with i = 2
        // and 100000 candidates this gives 15, i.e. "000015".
        w.Number = QStringLiteral("%1").arg(i * 7 % candidates + 1, 6, 10, QLatin1Char('0'));
        w.DateTime = QStringLiteral("2019-01-20 20:15:00");
        // Winners 1..99 get batch 1, then each run of 100 gets the next batch (100..199 get batch
        // 2).
        w.BatchNo = 1 + i / 100;
        t.winners.append(std::move(w));
    }
    return t;
}

void BM_MigrateFolder(benchmark::State& state)
{
    // The tables are built once, outside the timed loop.
    const TLegacyTables tables = bigTables(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Setup is untimed: a fresh temporary folder in the old layout, with Data and Media/照片 and
        // an empty placeholder database file.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("抽奖"));
        QDir().mkpath(old + QStringLiteral("/Data"));
        QDir().mkpath(old + QStringLiteral("/Media/照片"));
        // The file stays empty because openSource below hands back the in-memory source rather
        // than reading it.
        QFile placeholder(old + QStringLiteral("/Data/Corvadata.mdb"));
        if (!placeholder.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the old folder");
            return;
        }
        placeholder.close();
        TMigrationOptions options;
        // The path points inside the temporary folder and is never created.
        options.shippedFolder = dir.filePath(QStringLiteral("none"));
        // Every open yields a new TMemorySource over the same captured tables.
        options.openSource = [&tables](const QString&, QString*) { return std::make_unique<TMemorySource>(tables); };
        state.ResumeTiming();
        const TMigrationReport report = MigrateProgramFolder(old, dir.filePath(QStringLiteral("new")), options);
        // The run counts as valid only if the report succeeds and both counts equal the benchmark
        // arguments.
        if (!report.ok || report.candidates != state.range(0) || report.winners != state.range(1)) {
            state.SkipWithError(report.error.toUtf8().constData());
            return;
        }
    }
    state.counters["candidates"] = double(state.range(0));
    state.counters["winners"] = double(state.range(1));
}
// One case with 100000 candidates and 10000 winners, reported in milliseconds of wall time.
BENCHMARK(BM_MigrateFolder)->Args({100000, 10000})->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading rows through mdbtools, on the largest table of the shared Access
// fixtures: the rows per second give the reading share of a large file.
void BM_ReadMdbRows(benchmark::State& state)
{
    const QString folder = QStringLiteral(CORVALA_BENCH_SHARED_TESTDATA "/mdb");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files);
    QString error;
    std::unique_ptr<TMdbMigrationSource> source;
    QString label;
    QString largest;
    qsizetype most = -1;
    for (const QString& file : files) {
        auto candidate = std::make_unique<TMdbMigrationSource>();
        if (!candidate->open(QDir(folder).filePath(file), &error)) {
            continue;
        }
        bool better = false;
        for (const QString& table : candidate->tableNames()) {
            QStringList columns;
            QList<QStringList> rows;
            if (candidate->readTable(table, &columns, &rows, &error) && rows.size() > most) {
                most = rows.size();
                largest = table;
                label = file + u' ' + table;
                better = true;
            }
        }
        if (better) {
            source = std::move(candidate);
        }
    }
    if (!source) {
        state.SkipWithError("no Access fixtures in ../shared/testdata/mdb");
        return;
    }
    qint64 rowsRead = 0;
    for (auto _ : state) {
        QStringList columns;
        QList<QStringList> rows;
        if (!source->readTable(largest, &columns, &rows, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        rowsRead += rows.size();
    }
    state.SetItemsProcessed(rowsRead);
    state.SetLabel(label.toStdString());
}
BENCHMARK(BM_ReadMdbRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
