// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-cli init, lists, import and generate: prepare a program folder and
// fill its candidate lists with the same code as the list manager.
#include "CliSupport.h"
#include "TCliRegistry.h"
#include "draw/task/TDrawStartup.h"

#include "core/TAppPaths.h"
#include "core/TfrmPublic.h"
#include "core/db/TCandidateStore.h"
#include "core/db/TLotteryDatabase.h"
#include "draw/task/TDrawEnvironment.h"
#include "draw/task/TDrawTask.h"
#include "draw/task/TNullDrawView.h"
#include "draw/task/TSodiumRandom.h"
#include "draw/task/TSystemClock.h"
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"
#include "lists/TImportRowReader.h"
#include "lists/TImportSource.h"
#include "lists/TNumberGenerator.h"
#include "lists/TextImport.h"
#include "storage/TFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <thread>

namespace {

// Opening fails with a message when the file is missing (pointing at init), when a writable open
// is asked for and CliDatabaseUnwritable reports a problem, or when the open itself fails.
bool openDatabase(TLotteryDatabase& db, const TAppPaths& paths, const QString& command, bool readOnly, QTextStream& err)
{
    if (!QFileInfo::exists(paths.DatabaseFile)) {
        err << "corvala-cli " << command << ": no database at " << paths.DatabaseFile
            << " (run corvala-cli init first)\n";
        return false;
    }
    // Only writable opens run the writability check, so a read-only listing still works on a file
    // that cannot be written.
    if (!readOnly && CliDatabaseUnwritable(paths, command, err)) {
        return false;
    }
    QString error;
    if (!db.open(paths.DatabaseFile, &error,
                 readOnly ? TLotteryDatabase::TOpenMode::omReadOnly : TLotteryDatabase::TOpenMode::omReadWrite)) {
        err << "corvala-cli " << command << ": " << error << '\n';
        return false;
    }
    return true;
}

// The list named name; false with a message when there is none or the name
// is ambiguous.
bool findList(const TLotteryDatabase& db, const QString& name, const QString& command, int* groupId, QTextStream& err)
{
    // A temporary store reads all groups; names are compared exactly, with no trimming or case
    // folding.
    QList<TCandidateGroup> groups;
    TDbError error;
    if (!TCandidateStore(db).groups(&groups, &error)) {
        err << "corvala-cli " << command << ": " << error.message << '\n';
        return false;
    }
    int found = 0;
    for (const TCandidateGroup& g : groups) {
        // groupId is written on every match, but it is used only when exactly one list matched.
        if (g.GroupName == name) {
            *groupId = g.Group_ID;
            ++found;
        }
    }
    if (found == 0) {
        err << "corvala-cli " << command << ": no list named \"" << name << "\" (see corvala-cli lists)\n";
        return false;
    }
    // Duplicate names are refused rather than choosing one, so candidates never land in a list the
    // caller did not mean.
    if (found > 1) {
        err << "corvala-cli " << command << ": " << found << " lists are named \"" << name
            << "\"; rename them in the list manager first\n";
        return false;
    }
    return true;
}

// --- init ---------------------------------------------------------------------

// Accepts the first start's offer of sample data; whatever the task has to
// say (a save that failed, candidates that could not be added) goes to
// stderr and fails the command.
class TSampleDataView : public TNullDrawView
{
public:
    explicit TSampleDataView(QTextStream& err)
        : m_err(err)
    {
    }
    // The first-start question about sample data is always answered yes, so EnsurePrizes goes on
    // to add the sample prizes and candidates.
    bool askSampleData() override { return true; }
    void showMessage(const QString& text) override
    {
        // Every message counts, whatever it says; initFolder treats any count above zero as a
        // failure of the command.
        ++m_messages;
        m_err << "corvala-cli init: " << text << '\n';
    }
    int messages() const { return m_messages; }

private:
    QTextStream& m_err;
    int m_messages = 0;
};

// Sets up the program folder; false after any error, each one told on err.
bool initFolder(const QString& appDir, bool samplePrizes, bool sampleData, QTextStream& err)
{
    // The program's own start-up, without a window or sound: folders,
    // settings, prizes and the database with its default list.
    TfrmPublic data(appDir);
    // The result of Start is kept, but every start-up error is still printed, and the function
    // stops early only when the database did not open.
    bool ok = TDrawStartup::Start(data);
    for (const QString& e : data.startupErrors()) {
        err << "corvala-cli init: " << e << '\n';
    }
    if (!data.databaseOpen()) {
        return false;
    }
    // Sample data is added only when the folder has no prizes, so running init again on a folder
    // that is already set up adds nothing a second time.
    if ((samplePrizes || sampleData) && data.prizes().isEmpty()) {
        // The sample data a first draw offers: three prizes and, in an empty
        // database, 30 candidates. Scripts that bring their own list want
        // only the prizes.
        TCandidateStore store(*data.database());
        int before = 0;
        // before holds the number of candidates before the sample data goes in; it starts at 0.
        store.userCount(&before);
        TSystemClock clock;
        TSodiumRandom random;
        TSampleDataView view(err);
        TDrawTask task(TDrawEnvironment::fromDataModule(data, clock, random, nullptr), view);
        task.EnsurePrizes();
        // ok turns false as soon as the task said anything while adding the sample data.
        ok = ok && view.messages() == 0;
        // With --sample-prizes on a database that had no candidates, the sample candidates just
        // added to the default list are cleared again, leaving only the prizes; a database that
        // already had candidates keeps them as they were.
        if (samplePrizes && before == 0) {
            TDbError error;
            if (!store.clearGroup(TLotteryDatabase::kDefaultGroupId, &error)) {
                err << "corvala-cli init: " << error.message << '\n';
                ok = false;
            }
        }
    }
    // Written here rather than only at the module's end, where a failure
    // would be a warning nobody's script sees.
    QString error;
    // The prizes and the settings are both written even after an earlier failure, and each failure
    // adds its own message.
    if (!data.FlushPrizeFile(&error)) {
        err << "corvala-cli init: saving the prizes failed: " << error << '\n';
        ok = false;
    }
    if (!data.SaveSettings(&error)) {
        err << "corvala-cli init: saving the settings failed: " << error << '\n';
        ok = false;
    }
    // Shutdown runs on every path that got past the database open, whether or not a step failed.
    data.Shutdown();
    return ok;
}

const char* const kInitUsage = "usage: corvala-cli init [APPDIR] [--sample-prizes | --sample-data]\n";

// Takes at most one folder and at most one of the two sample flags; an unknown option, a second
// folder or both flags together print the usage and exit with 2.
int runInit(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString appDir;
    bool samplePrizes = false;
    bool sampleData = false;
    for (const QString& a : args) {
        if (a == u"--sample-prizes") {
            samplePrizes = true;
        } else if (a == u"--sample-data") {
            sampleData = true;
        } else if (a.startsWith(u"--") || !appDir.isEmpty()) {
            err << kInitUsage;
            return 2;
        } else {
            appDir = a;
        }
    }
    if (samplePrizes && sampleData) {
        err << kInitUsage;
        return 2;
    }
    if (!CliFolderOrDefault(appDir, QStringLiteral("init"), &appDir, err)) {
        return 1;
    }
    // Whether the folder already existed is recorded before mkpath creates it, so a failure below
    // knows whether this run made it.
    const bool existed = QFileInfo::exists(appDir);
    if (!QDir().mkpath(appDir)) {
        err << "corvala-cli init: cannot create " << appDir << '\n';
        return 1;
    }
    const TAppPaths paths = TAppPaths::forFolder(appDir);
    // An existing database that cannot be written stops init before start-up touches anything; a
    // new folder has no database yet to check.
    if (QFileInfo::exists(paths.DatabaseFile) && CliDatabaseUnwritable(paths, QStringLiteral("init"), err)) {
        return 1;
    }
    if (initFolder(appDir, samplePrizes, sampleData, err)) {
        out << "initialised " << QDir::toNativeSeparators(paths.AppPath) << '\n';
        return 0;
    }
    // A folder this run made holds nothing of anyone's: it goes, so a script
    // that tries again starts clean. One that was there before is named.
    if (!existed && QDir(appDir).removeRecursively()) {
        err << "corvala-cli init: removed the incomplete folder " << QDir::toNativeSeparators(paths.AppPath) << '\n';
    } else {
        err << "corvala-cli init: the folder " << QDir::toNativeSeparators(paths.AppPath)
            << " is incomplete; run init again once the cause above is fixed\n";
    }
    return 1;
}

// --- lists --------------------------------------------------------------------

int runLists(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Takes at most one argument, the folder; an argument that looks like an option is refused
    // with exit 2.
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(u"--"))) {
        err << "usage: corvala-cli lists [APPDIR]\n";
        return 2;
    }
    TAppPaths paths;
    if (!CliProgramPaths(args, QStringLiteral("lists"), &paths, err)) {
        return 1;
    }
    TLotteryDatabase db(QStringLiteral("corvala-cli-lists"));
    // The database is opened read-only, so listing never changes the file and skips the
    // writability check.
    if (!openDatabase(db, paths, QStringLiteral("lists"), true, err)) {
        return 1;
    }
    TCandidateStore store(db);
    QList<TCandidateGroup> groups;
    TDbError error;
    if (!store.groups(&groups, &error)) {
        err << "corvala-cli lists: " << error.message << '\n';
        return 1;
    }
    // Each list costs one count query; the first failure exits with 1, after any earlier lines
    // have already been printed.
    for (const TCandidateGroup& g : groups) {
        int count = 0;
        if (!store.candidateCount(g.Group_ID, &count, &error)) {
            err << "corvala-cli lists: " << error.message << '\n';
            return 1;
        }
        // One tab-separated line per list: id, name and candidate count.
        out << g.Group_ID << '\t' << g.GroupName << '\t' << count << '\n';
    }
    return 0;
}

// --- import -------------------------------------------------------------------

const char* const kImportUsage = "usage: corvala-cli import [APPDIR] FILE --list NAME [--sheet NAME] [--no-header]\n"
                                 "           [--columns 1,3] [--separator TEXT] [--align] [--duplicates keep|skip]\n";

// The defaults are column 1, a space as separator, a header row, no alignment and duplicates kept;
// the last positional argument is the file and an optional earlier one is the folder.
int runImport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList positional;
    QString list;
    QString sheetName;
    bool header = true;
    QString columnsText = QStringLiteral("1");
    QString separator = QStringLiteral(" ");
    bool align = false;
    TCandidateImporter::TDuplicates duplicates = TCandidateImporter::TDuplicates::dpKeep;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // The option's value is the next argument and i skips past it, so that value is never
        // taken as an option or a positional argument.
        const auto value = [&](QString* out) {
            if (i + 1 >= args.size()) {
                err << "corvala-cli import: " << a << " needs a value\n";
                return false;
            }
            *out = args.at(++i);
            return true;
        };
        QString v;
        if (a == u"--list") {
            if (!value(&list)) {
                return 2;
            }
        } else if (a == u"--sheet") {
            if (!value(&sheetName)) {
                return 2;
            }
        } else if (a == u"--no-header") {
            header = false;
        } else if (a == u"--columns") {
            if (!value(&columnsText)) {
                return 2;
            }
        } else if (a == u"--separator") {
            if (!value(&separator)) {
                return 2;
            }
        } else if (a == u"--align") {
            align = true;
        } else if (a == u"--duplicates") {
            if (!value(&v)) {
                return 2;
            }
            if (v == u"keep") {
                duplicates = TCandidateImporter::TDuplicates::dpKeep;
            } else if (v == u"skip") {
                duplicates = TCandidateImporter::TDuplicates::dpSkip;
            } else {
                err << "corvala-cli import: --duplicates takes keep or skip\n";
                return 2;
            }
        } else if (a.startsWith(u"--")) {
            err << "corvala-cli import: unknown option " << a << '\n' << kImportUsage;
            return 2;
        } else {
            positional << a;
        }
    }
    // The command needs the file, allows at most a folder and a file, and requires --list.
    if (positional.isEmpty() || positional.size() > 2 || list.isEmpty()) {
        err << kImportUsage;
        return 2;
    }
    const QString file = positional.last();
    TAppPaths paths;
    // With two positional arguments only the first, the folder, is passed on; with one, an empty
    // list is passed.
    if (!CliProgramPaths(positional.size() == 2 ? positional.mid(0, 1) : QStringList(), QStringLiteral("import"),
                         &paths, err)) {
        return 1;
    }
    // The folder's one-writer lock first: reading the file and storing its
    // rows can take many seconds, and the program must not start beside it.
    std::unique_ptr<TFolderLock> folderLock;
    // The lock is taken before --columns is parsed, so a bad column list exits with 2 while the
    // lock is held.
    if (!CliLockProgramFolder(paths.AppPath, QStringLiteral("import"), &folderLock, err)) {
        return 1;
    }

    QList<bool> checked;
    // Column numbers are 1-based and set flags in checked: "1,3" gives [true, false, true];
    // repeated numbers are harmless, while an empty part or a number outside 1 to 16384 is a usage
    // error.
    for (const QString& part : columnsText.split(u',')) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (!ok || c < 1 || c > 16384) {
            err << "corvala-cli import: --columns takes column numbers from 1, such as 1,3\n";
            return 2;
        }
        if (checked.size() < c) {
            checked.resize(c);
        }
        checked[c - 1] = true;
    }

    // A .txt suffix, in any case, is read as plain text lines; any other file goes through
    // TImportSource::open.
    const bool text = QFileInfo(file).suffix().toLower() == u"txt";
    QStringList lines;
    std::unique_ptr<TImportSource> source;
    TImportSheet sheet;
    // The file is read while this thread opens the database: each takes a
    // good part of a short import. A failure to read is told first, as when
    // the two ran in turn.
    QString readFailure;
    // The thread alone writes lines, source, sheet and readFailure; the main thread reads them
    // only after join, and join is what orders these accesses.
    std::thread reading([&]() {
        QString error;
        if (text) {
            if (!TextImport::readFile(file, &lines, &error)) {
                readFailure = QStringLiteral("cannot read \"%1\": %2").arg(file, error);
            }
            return;
        }
        source = TImportSource::open(file, &error);
        if (!source) {
            readFailure = error;
            return;
        }
        // --no-header has effect only for a workbook; every other source is read with its header
        // row.
        const bool useHeader = header || !source->isWorkbook();
        if (sheetName.isEmpty()) {
            // Without --sheet the first usable sheet is taken, and a negative result means there
            // is none.
            if (ImportRun::firstUsableSheet(*source, useHeader, &sheet, &error) < 0) {
                readFailure = QStringLiteral("\"%1\": %2").arg(file, error);
            }
        } else {
            // Sheet names are matched exactly; an unknown name is reported together with the names
            // the file has.
            const int index = int(source->sheetNames().indexOf(sheetName));
            if (index < 0) {
                readFailure = QStringLiteral("\"%1\" has no sheet \"%2\" (it has: %3)")
                                  .arg(file, sheetName, source->sheetNames().join(QStringLiteral(", ")));
            } else if (!source->readSheet(index, useHeader, &sheet, &error)) {
                readFailure = QStringLiteral("\"%1\": %2").arg(file, error);
            }
        }
    });

    TLotteryDatabase db(QStringLiteral("corvala-cli-import"));
    QString dbFailure;
    // Database messages are collected in a string instead of going straight to err, so a read
    // failure can be told first.
    QTextStream dbErr(&dbFailure);
    int groupId = 0;
    // findList runs only if the open succeeded; both write their messages to dbErr.
    const bool opened = openDatabase(db, paths, QStringLiteral("import"), false, dbErr)
        && findList(db, list, QStringLiteral("import"), &groupId, dbErr);
    // The join comes before any shared result is used and before any return, so the lambda's
    // references to local variables never outlive them.
    reading.join();
    if (!readFailure.isEmpty()) {
        err << "corvala-cli import: " << readFailure << '\n';
        return 1;
    }
    if (!opened) {
        // The flush moves the text buffered in the stream into dbFailure before it is printed.
        dbErr.flush();
        err << dbFailure;
        return 1;
    }
    TCandidateImporter importer(db, groupId);
    importer.setDuplicates(duplicates);
    if (text) {
        ImportRun::importTextLines(lines, importer);
    } else {
        // The reader gets the chosen columns, the separator and the align flag, and it is used for
        // the rows of the sheet read in the thread.
        const TImportRowReader reader(sheet, checked, separator, align);
        ImportRun::importSheetRows(sheet, reader, importer);
    }
    // The summary is printed before any failure is reported, so a script sees it in either case.
    const bool ok = importer.finish();
    const QString summary = importer.summary();
    // A script always gets a summary line, also for a file without candidates.
    out << (summary.isEmpty() ? QStringLiteral("数据导入完成！本次导入0条记录。") : summary) << '\n';
    if (!ok) {
        err << "corvala-cli import: " << importer.error().message << '\n';
        return 1;
    }
    return 0;
}

// --- generate -----------------------------------------------------------------

const char* const kGenerateUsage = "usage: corvala-cli generate [APPDIR] --list NAME --from A --to B [--digits N]\n"
                                   "           [--prefix P] [--suffix S] [--exclude 4,7]\n";

// Without --digits the numbers have no fixed width; --from and --to are both required and must lie
// between 0 and TNumberRun::kMaxNumber.
int runGenerate(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString appDir;
    QString list;
    TNumberRun run;
    run.fixedDigits = false;
    bool haveFrom = false;
    bool haveTo = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        QString v;
        const auto value = [&]() {
            if (i + 1 >= args.size()) {
                err << "corvala-cli generate: " << a << " needs a value\n";
                return false;
            }
            v = args.at(++i);
            return true;
        };
        // The value is taken as the option's argument and must be a whole number from 0 to
        // maximum: --digits 51 and --from -1 are both refused with exit 2.
        const auto number = [&](qint64 maximum, qint64* target) {
            if (!value()) {
                return false;
            }
            bool ok = false;
            *target = v.toLongLong(&ok);
            if (!ok || *target < 0 || *target > maximum) {
                err << "corvala-cli generate: " << a << " takes a whole number from 0 to " << maximum << '\n';
                return false;
            }
            return true;
        };
        // n is used only by --digits; --from and --to write straight into the run.
        qint64 n = 0;
        if (a == u"--list") {
            if (!value()) {
                return 2;
            }
            list = v;
        } else if (a == u"--from") {
            if (!number(TNumberRun::kMaxNumber, &run.start)) {
                return 2;
            }
            haveFrom = true;
        } else if (a == u"--to") {
            if (!number(TNumberRun::kMaxNumber, &run.end)) {
                return 2;
            }
            haveTo = true;
        } else if (a == u"--digits") {
            if (!number(50, &n)) {
                return 2;
            }
            run.fixedDigits = true;
            run.digits = int(n);
        } else if (a == u"--prefix") {
            if (!value()) {
                return 2;
            }
            run.prefix = v;
        } else if (a == u"--suffix") {
            if (!value()) {
                return 2;
            }
            run.suffix = v;
        } else if (a == u"--exclude") {
            if (!value()) {
                return 2;
            }
            // Single digits separated by commas, as the dialog's edit takes them.
            QString typed;
            for (const QChar c : v) {
                // Each character goes through the dialog's key filter together with the text
                // accepted so far, as if typed one by one, so "4,7" is accepted a character at a
                // time; a space is refused outright.
                if (!NumberGenerator::acceptsExcludedKey(typed, false, c) || c == u' ') {
                    err << "corvala-cli generate: --exclude takes single digits separated by commas, such as 4,7\n";
                    return 2;
                }
                typed += c;
            }
            run.excluded = typed;
        } else if (a.startsWith(u"--") || !appDir.isEmpty()) {
            err << "corvala-cli generate: unexpected argument '" << a << "'\n" << kGenerateUsage;
            return 2;
        } else {
            appDir = a;
        }
    }
    if (list.isEmpty() || !haveFrom || !haveTo) {
        err << kGenerateUsage;
        return 2;
    }
    // Checks that involve more than one option are left to validate; any message it returns is a
    // usage error with exit 2.
    const QString invalid = run.validate();
    if (!invalid.isEmpty()) {
        err << "corvala-cli generate: " << invalid << '\n';
        return 2;
    }
    // The folder is resolved only after every argument has been checked, so a bad option exits
    // before the folder is looked at or locked.
    if (!CliFolderOrDefault(appDir, QStringLiteral("generate"), &appDir, err)) {
        return 1;
    }
    const TAppPaths paths = TAppPaths::forFolder(appDir);
    std::unique_ptr<TFolderLock> folderLock;
    // The lock is taken before the database is opened, so no other writer can change the list
    // between the name lookup and the insert.
    if (!CliLockProgramFolder(paths.AppPath, QStringLiteral("generate"), &folderLock, err)) {
        return 1;
    }
    TLotteryDatabase db(QStringLiteral("corvala-cli-generate"));
    if (!openDatabase(db, paths, QStringLiteral("generate"), false, err)) {
        return 1;
    }
    int groupId = 0;
    if (!findList(db, list, QStringLiteral("generate"), &groupId, err)) {
        return 1;
    }
    qint64 added = 0;
    TDbError error;
    const bool ok = NumberGenerator::generate(db, groupId, run, &added, &error);
    // The count is printed whatever the outcome, so after a failure a script still sees how many
    // numbers were stored.
    out << "generated " << added << " numbers into \"" << list << "\"\n";
    if (!ok) {
        err << "corvala-cli generate: " << error.message << '\n';
        return 1;
    }
    return 0;
}

// These static registrars add init, lists, import and generate to the command table with their
// help texts when the program starts.
TCliRegistry::Registrar regInit({QStringLiteral("init"),
                                 QStringLiteral("  corvala-cli init [APPDIR] [--sample-prizes | --sample-data]\n"
                                                "                                              create the program "
                                                "folder's database and files as a first start does;\n"
                                                "                                              with the sample "
                                                "prizes (and candidates) a first draw offers\n"),
                                 &runInit});
TCliRegistry::Registrar
    regLists({QStringLiteral("lists"),
              QStringLiteral("  corvala-cli lists [APPDIR]                  candidate lists: id, name, "
                             "number of candidates\n"),
              &runLists});
TCliRegistry::Registrar regImport({QStringLiteral("import"),
                                   QStringLiteral("  corvala-cli import [APPDIR] FILE --list NAME [--sheet NAME] "
                                                  "[--no-header] [--columns 1,3]\n"
                                                  "                [--separator TEXT] [--align] [--duplicates "
                                                  "keep|skip]\n"
                                                  "                                              import a .txt, .xls, "
                                                  ".xlsx or .mdb file into a list\n"),
                                   &runImport});
TCliRegistry::Registrar regGenerate({QStringLiteral("generate"),
                                     QStringLiteral("  corvala-cli generate [APPDIR] --list NAME --from A --to B "
                                                    "[--digits N] [--prefix P]\n"
                                                    "                [--suffix S] [--exclude 4,7]\n"
                                                    "                                              append a run of "
                                                    "numbers to a list\n"),
                                     &runGenerate});

} // namespace
