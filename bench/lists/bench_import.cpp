// SPDX-License-Identifier: GPL-3.0-or-later
// What the organiser waits for when importing a big staff list: reading it
// alone, and read + duplicate check + insert, for .xlsx, .xls and a GBK
// text file. Beside them the limits we measure against: a raw SQLite bulk
// insert of the same rows into the same table, and a web raffle's
// spreadsheet reader (SheetJS under Node, when CORVALA_SHEETJS_DIR names a
// folder holding node_modules/xlsx) parsing the workbook that corvala-cli
// imports. Only the headless library is needed.
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "core/export/XlsExport.h"
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"
#include "lists/TImportRowReader.h"
#include "lists/TImportSource.h"
#include "lists/TextImport.h"
#include "storage/TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDriver>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Rows in the .xlsx and text files and in BM_Insert; the .xls file holds kXlsRows - 1 rows plus
// its title row.
constexpr int kRows = 100000;
// An .xls sheet holds at most 65536 rows.
constexpr int kXlsRows = 65535;

// Six surnames; personName appends the index, so every name is distinct.
const QStringList& surnames()
{
    static const QStringList list = {QStringLiteral("张"), QStringLiteral("王"), QStringLiteral("李"),
                                     QStringLiteral("赵"), QStringLiteral("刘"), QStringLiteral("陈")};
    return list;
}

// Four departments; the text file picks one by i % 4, which matches this size.
const QStringList& departments()
{
    static const QStringList list = {QStringLiteral("销售部"), QStringLiteral("研发中心"), QStringLiteral("财务部"),
                                     QStringLiteral("人力资源部")};
    return list;
}

QString personName(int i)
{
    return surnames().at(i % surnames().size()) + QStringLiteral("员工%1").arg(i);
}

// The staff workbook: four columns, a number, two shared strings and a date.
void writeStaffWorkbook(const QString& fileName, int rows, int firstNumber)
{
    // The C library takes a local 8-bit path, hence encodeName rather than UTF-8.
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook* wb = workbook_new(path.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "名单");
    // Column 3 gets this date format over 9000 consecutive day values that repeat.
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    // The header fills row 0, so data row i goes to row i + 1.
    worksheet_write_string(ws, 0, 0, "工号", nullptr);
    worksheet_write_string(ws, 0, 1, "姓名", nullptr);
    worksheet_write_string(ws, 0, 2, "部门", nullptr);
    worksheet_write_string(ws, 0, 3, "入职日期", nullptr);
    for (int i = 0; i < rows; ++i) {
        worksheet_write_number(ws, lxw_row_t(i + 1), 0, firstNumber + i, nullptr);
        worksheet_write_string(ws, lxw_row_t(i + 1), 1, personName(i).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(i + 1), 2, departments().at(i % departments().size()).toUtf8().constData(),
                               nullptr);
        worksheet_write_number(ws, lxw_row_t(i + 1), 3, 36526 + i % 9000, date);
    }
    // The workbook reaches disk only here.
    workbook_close(wb);
}

// Built once through files() and shared by every benchmark; the temporary folder and all three
// files go when the static is destroyed at exit.
struct TFiles
{
    QTemporaryDir dir;
    QString xlsx;
    QString xls;
    QString txt;

    TFiles()
    {
        xlsx = dir.filePath(QStringLiteral("staff.xlsx"));
        xls = dir.filePath(QStringLiteral("staff.xls"));
        txt = dir.filePath(QStringLiteral("staff.txt"));
        writeStaffWorkbook(xlsx, kRows, 100000);

        // The .xls is written through the program's own XlsExport and has three columns, no date.
        TExportTable table;
        table.titles = {QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门")};
        for (int i = 0; i < kXlsRows - 1; ++i) {
            table.rows.append({100000 + i, personName(i), departments().at(i % departments().size())});
        }
        QByteArray bytes;
        QString error;
        XlsExport::fileBytes(table, &bytes, &error);
        QFile x(xls);
        x.open(QIODevice::WriteOnly);
        x.write(bytes);

        // No title line, comma separated, CRLF endings, written as GBK bytes.
        QString text;
        for (int i = 0; i < kRows; ++i) {
            text += QStringLiteral("%1,%2,%3\r\n").arg(100000 + i).arg(personName(i), departments().at(i % 4));
        }
        QFile t(txt);
        t.open(QIODevice::WriteOnly);
        t.write(TextCodec::toGbk(text));
    }
};

// A function-local static, so the files are made on first call.
TFiles& files()
{
    static TFiles f;
    return f;
}

// Kind 0 is .xlsx, 1 is .xls, 2 the text file, matching each benchmark's Arg(0), Arg(1), Arg(2).
QString fileFor(int kind)
{
    return kind == 0 ? files().xlsx : kind == 1 ? files().xls : files().txt;
}

const char* kindName(int kind)
{
    return kind == 0 ? "xlsx" : kind == 1 ? "xls" : "txt(GBK)";
}

// Reads the file the way an import does, without the database; returns rows.
qsizetype readOnly(int kind, TImportSheet* sheet, QStringList* lines)
{
    // The text file is read whole, split into lines and given one delimiter chosen from all lines;
    // only lines whose parsed number is not empty count as rows. The lines stay in *lines so
    // BM_WholeImport can import them without rereading.
    if (kind == 2) {
        QFile f(files().txt);
        f.open(QIODevice::ReadOnly);
        *lines = TextImport::lines(f.readAll());
        const QChar d = TextImport::chooseDelimiter(*lines);
        qsizetype n = 0;
        for (const QString& l : *lines) {
            n += TextImport::parseLine(l, d).number.isEmpty() ? 0 : 1;
        }
        return n;
    }
    QString error;
    // Spreadsheets go through the first usable sheet; -1 when the file cannot be opened or no
    // sheet qualifies.
    auto source = TImportSource::open(fileFor(kind), &error);
    if (!source || ImportRun::firstUsableSheet(*source, true, sheet, &error) < 0) {
        return -1;
    }
    return sheet->rowCount();
}

// files() is called before the loop so writing the three files is never timed; sheet and lines are
// fresh each iteration and the rows counter keeps the last one's count.
void BM_ReadOnly(benchmark::State& state)
{
    const int kind = int(state.range(0));
    files();
    qsizetype rows = 0;
    for (auto _ : state) {
        TImportSheet sheet;
        QStringList lines;
        rows = readOnly(kind, &sheet, &lines);
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(kindName(kind));
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeImport(benchmark::State& state)
{
    const int kind = int(state.range(0));
    files();
    int imported = 0;
    int iteration = 0;
    for (auto _ : state) {
        // A new empty database file under a distinct name each iteration, made while timing is
        // paused, so only reading and importing are measured.
        state.PauseTiming();
        QTemporaryDir dir;
        TLotteryDatabase db(QStringLiteral("bench-import-%1").arg(iteration++));
        QString error;
        db.open(dir.filePath(QStringLiteral("Corvadata.db")), &error);
        state.ResumeTiming();

        TImportSheet sheet;
        QStringList lines;
        readOnly(kind, &sheet, &lines);
        // Every import goes into group 1 and keeps duplicates; the row reader's settings are the
        // same as in BM_WholeImport1000000Xlsx.
        TCandidateImporter importer(db, 1);
        importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
        if (kind == 2) {
            ImportRun::importTextLines(lines, importer);
        } else {
            const TImportRowReader reader(sheet, {true, true, false, false}, QStringLiteral(" "), false);
            ImportRun::importSheetRows(sheet, reader, importer);
        }
        importer.finish();
        // The counter reports the last iteration's imported rows.
        imported = importer.imported();
    }
    state.SetLabel(kindName(kind));
    state.counters["rows"] = double(imported);
}
BENCHMARK(BM_WholeImport)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 100 000 rows (number and remark) into the same table with the
// same indexes: through the importer (duplicate check included), and raw
// through SQLite's C interface in one transaction, the limit to compare with.
struct TInsertRows
{
    QStringList numbers;
    QStringList memos;
    QList<QByteArray> numbersUtf8;
    QList<QByteArray> memosUtf8;

    TInsertRows()
    {
        for (int i = 0; i < kRows; ++i) {
            numbers.append(QString::number(100000 + i));
            // The remark is the name, a space and the department.
            memos.append(personName(i) + u' ' + departments().at(i % departments().size()));
            numbersUtf8.append(numbers.last().toUtf8());
            memosUtf8.append(memos.last().toUtf8());
        }
    }
};

const TInsertRows& insertRows()
{
    static const TInsertRows rows;
    return rows;
}

// Uses the driver's native handle only when the QVariant holds a sqlite3*; any other driver gives
// nullptr.
sqlite3* engineHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3* const*>(handle.constData())
        : nullptr;
}

void BM_Insert(benchmark::State& state)
{
    // Arg 0 runs the importer, Arg 1 the raw SQLite road.
    const bool raw = state.range(0) == 1;
    const TInsertRows& rows = insertRows();
    int iteration = 0;
    qint64 inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        TLotteryDatabase db(QStringLiteral("bench-insert-%1-%2").arg(raw).arg(iteration++));
        QString error;
        db.open(dir.filePath(QStringLiteral("Corvadata.db")), &error);
        state.ResumeTiming();
        inserted = 0;
        if (raw) {
            sqlite3* handle = engineHandle(db.connection());
            sqlite3_stmt* insert = nullptr;
            // One BEGIN and COMMIT around all rows; the statement is prepared once, rebound for
            // each row and reset after every step so it can run again.
            sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(handle, "INSERT INTO users (Number, Memo, Group_ID) VALUES (?, ?, ?)", -1, &insert,
                               nullptr);
            for (int i = 0; i < kRows; ++i) {
                const QByteArray& n = rows.numbersUtf8.at(i);
                const QByteArray& m = rows.memosUtf8.at(i);
                sqlite3_bind_text(insert, 1, n.constData(), int(n.size()), SQLITE_STATIC);
                sqlite3_bind_text(insert, 2, m.constData(), int(m.size()), SQLITE_STATIC);
                sqlite3_bind_int(insert, 3, 1);
                // Only steps ending in SQLITE_DONE count, so any failing row leaves inserted below
                // kRows.
                inserted += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        } else {
            TCandidateImporter importer(db, 1);
            importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
            for (int i = 0; i < kRows; ++i) {
                importer.add(rows.numbers.at(i), rows.memos.at(i));
            }
            importer.finish();
            inserted = importer.imported();
        }
    }
    // Checked once after the loop, on the last iteration's count.
    if (inserted != kRows) {
        state.SkipWithError("not every row was inserted");
    }
    state.SetLabel(raw ? "raw SQLite, one transaction" : "importer, duplicate check included");
    state.counters["rows"] = double(inserted);
}
BENCHMARK(BM_Insert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole corvala-cli import of the workbook, process start included,
// beside the time SheetJS under Node needs only to parse it (its own clock
// around XLSX.readFile, Node's start-up left out).
void BM_CliImportXlsx(benchmark::State& state)
{
    // The tool's path comes from the CORVALA_CLI_PATH macro.
    const QString cli = QStringLiteral(CORVALA_CLI_PATH);
    const QString xlsx = files().xlsx;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Each iteration inits its own app folder, outside timing and within 60 s.
        const QString app = dir.filePath(QStringLiteral("app%1").arg(iteration++));
        QProcess init;
        init.start(cli, {QStringLiteral("init"), app});
        init.waitForFinished(60000);
        state.ResumeTiming();
        // Timed from process start to exit, up to ten minutes; success needs exit code 0 and
        // "100000" somewhere in the standard output.
        QProcess import;
        import.start(cli,
                     {QStringLiteral("import"), app, xlsx, QStringLiteral("--list"), QStringLiteral("默认名单"),
                      QStringLiteral("--columns"), QStringLiteral("1,2")});
        import.waitForFinished(600000);
        if (import.exitCode() != 0 || !import.readAllStandardOutput().contains("100000")) {
            state.SkipWithError("corvala-cli import failed");
            break;
        }
    }
}
BENCHMARK(BM_CliImportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SheetJsParseXlsx(benchmark::State& state)
{
    const QString modules = qEnvironmentVariable("CORVALA_SHEETJS_DIR");
    // Skipped before the loop when the variable is unset or its folder lacks the xlsx package.
    if (modules.isEmpty() || !QFile::exists(modules + QStringLiteral("/node_modules/xlsx/package.json"))) {
        state.SkipWithError("SheetJS not found: set CORVALA_SHEETJS_DIR to a folder with node_modules/xlsx");
        return;
    }
    // Node times only XLSX.readFile and prints milliseconds, a space, then the sheet count.
    const QString script = QStringLiteral("const XLSX = require('xlsx');"
                                          "const t0 = process.hrtime.bigint();"
                                          "const wb = XLSX.readFile(process.argv[1], {dense: true});"
                                          "const t1 = process.hrtime.bigint();"
                                          "console.log(Number(t1 - t0) / 1e6, wb.SheetNames.length);");
    for (auto _ : state) {
        QProcess node;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // NODE_PATH lets require('xlsx') find the package though the script runs from -e.
        env.insert(QStringLiteral("NODE_PATH"), modules + QStringLiteral("/node_modules"));
        node.setProcessEnvironment(env);
        // files() is called inside the loop, but timing is manual, so building the files on a
        // first call never enters the result.
        node.start(QStringLiteral("node"), {QStringLiteral("-e"), script, files().xlsx});
        if (!node.waitForFinished(600000) || node.exitCode() != 0) {
            state.SkipWithError("node could not parse the workbook (is node installed?)");
            break;
        }
        // The first field is milliseconds; SetIterationTime takes seconds, so 812.5 becomes
        // 0.8125. Output that does not parse gives 0.
        const double ms = node.readAllStandardOutput().split(' ').value(0).toDouble();
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel("parse only, Node start-up left out");
}
BENCHMARK(BM_SheetJsParseXlsx)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Peak resident memory of a whole import of a million-row workbook (four
// columns), above what the process held before it began.
long statusKb(const char* key)
{
    // Finds the line starting with key, such as "VmRSS:", and returns the first number after it,
    // in kB; 0 when the file cannot be read or the key is absent.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

void BM_WholeImport1000000Xlsx(benchmark::State& state)
{
    constexpr int kMillion = 1000000;
    // The million-row workbook is written once and kept in a static folder; its numbers run from
    // 1000000 to 1999999.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("million.xlsx"));
        writeStaffWorkbook(p, kMillion, 1000000);
        return p;
    }();
    long extraKb = 0;
    int imported = 0;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dbDir;
        TLotteryDatabase db(QStringLiteral("bench-million-%1").arg(iteration++));
        QString error;
        db.open(dbDir.filePath(QStringLiteral("Corvadata.db")), &error);
        // Memory freed by the workbook's writer stays in the heap and would
        // hide the import's own growth: hand it back first.
        malloc_trim(0);
        // Resident size after the trim is the baseline that peakKb starts from.
        const long before = statusKb("VmRSS:");
        // The kernel's own peak (VmHWM) misses memory handed back before it
        // is read; a sampler sees the resident size as the import runs.
        std::atomic<bool> sampling{true};
        std::atomic<long> peakKb{before};
        // Polls every 2 ms; only this thread writes peakKb, and the main thread reads it after
        // join.
        std::thread sampler([&sampling, &peakKb]() {
            while (sampling) {
                const long now = statusKb("VmRSS:");
                if (now > peakKb) {
                    peakKb = now;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        state.ResumeTiming();
        {
            auto source = TImportSource::open(path, &error);
            TImportSheet sheet;
            if (source && ImportRun::firstUsableSheet(*source, true, &sheet, &error) >= 0) {
                TCandidateImporter importer(db, 1);
                importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
                const TImportRowReader reader(sheet, {true, true, false, false}, QStringLiteral(" "), false);
                ImportRun::importSheetRows(sheet, reader, importer);
                importer.finish();
                imported = importer.imported();
            }
        }
        // Stopping and joining the sampler, up to one 2 ms sleep, stays out of the timing.
        state.PauseTiming();
        sampling = false;
        sampler.join();
        // With a 50000 kB baseline and a 250000 kB peak, extraKb is 200000, reported as 195.3 MB.
        extraKb = peakKb - before;
        state.ResumeTiming();
    }
    if (imported != kMillion) {
        state.SkipWithError("the workbook was not imported whole");
    }
    state.counters["rows"] = double(imported);
    state.counters["peak_extra_MB"] = double(extraKb) / 1024.0;
}
BENCHMARK(BM_WholeImport1000000Xlsx)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A core application is enough; nothing here draws.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
