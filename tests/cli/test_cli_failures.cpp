// SPDX-License-Identifier: GPL-3.0-or-later
// corvala-cli never ends a failed run with exit 0 or a wrong reason: faults
// of its writes, crafted packs, a held folder, a read-only database, a
// missing home folder, passwords typed on the command line.
#include "CliRun.h"
#include "TCliRegistry.h"
#include "TestConfig.h"
#include "TestFiles.h"

#include "core/TAppPaths.h"
#include "core/db/DbSupport.h"
#include "core/settings/TPasswordHash.h"
#include "storage/FileFault.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using FileFault::Op;

namespace {

struct TCli
{
    int rc = -1;
    QString out;
    QString err;
};

// One command line, in this process.
TCli cli(const QStringList& args)
{
    TCli run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.rc = TCliRegistry::run(args, out, err);
    out.flush();
    err.flush();
    return run;
}

// Runs statements on a program folder's database from outside the program.
void execOn(const QString& databaseFile, const QStringList& statements)
{
    const QString name = QStringLiteral("test-cli-direct");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        ASSERT_TRUE(db.open());
        for (const QString& sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

int countOn(const QString& databaseFile, const QString& sql)
{
    const QString name = QStringLiteral("test-cli-count");
    int value = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) {
                value = q.value(0).toInt();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The step that fails: every call of op on a path holding pathPart.
struct TFault
{
    Op op = Op::Write;
    int err = 0;
    QByteArray pathPart;
};
TFault g_fault;

int faultHook(Op op, const QByteArray& path)
{
    return op == g_fault.op && path.contains(g_fault.pathPart) ? g_fault.err : 0;
}

class CliFailuresTest : public ::testing::Test
{
protected:
    void TearDown() override { FileFault::setHook(nullptr); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A program folder with the sample prizes and 30 candidates.
    QString sampleFolder(const QString& name)
    {
        const QString folder = path(name);
        const TCli run = cli({QStringLiteral("init"), folder, QStringLiteral("--sample-data")});
        EXPECT_EQ(run.rc, 0) << run.err.toStdString();
        return folder;
    }

    QTemporaryDir m_dir;
};

} // namespace

// The entry of the opened task cannot be written to the draw log: the rounds
// are drawn, but the run fails and says why.
TEST_F(CliFailuresTest, ADrawWhoseLogEntryFailedExitsNonZero)
{
    const QString folder = sampleFolder(QStringLiteral("app"));
    const QString db = TAppPaths::forFolder(folder).DatabaseFile;
    execOn(db,
           {QStringLiteral("CREATE TRIGGER fail_task_opened BEFORE INSERT ON draw_log "
                           "WHEN instr(CAST(NEW.Event AS TEXT), 'task opened') > 0 "
                           "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")});
    const auto draw = [&](int prize) {
        return cli({QStringLiteral("draw"), folder, QStringLiteral("--prize"), QString::number(prize),
                    QStringLiteral("--rounds"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7")});
    };
    TCli run = draw(2);
    EXPECT_EQ(run.rc, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("抽奖日志写入失败"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Round 1"))) << run.out.toStdString();

    execOn(db, {QStringLiteral("DROP TRIGGER fail_task_opened")});
    run = draw(1);
    EXPECT_EQ(run.rc, 0) << run.err.toStdString();
}

// A save of init that fails (a full disk, an I/O error) fails the command
// with its reason; a folder the run made is removed, an existing one named.
TEST_F(CliFailuresTest, InitReportsEveryFailedSaveAndRemovesWhatItMade)
{
    struct Case
    {
        TFault fault;
        bool folderExists;
        const char* reason;
    };
    const Case cases[] = {
        {{Op::Sync, EIO, "prizes.cfg"}, false, "磁盘读写错误"},
        {{Op::Write, ENOSPC, "config.ini"}, false, "磁盘空间不足"},
        {{Op::Rename, EIO, "corvala.ini"}, false, "磁盘读写错误"},
        {{Op::Sync, EIO, "prizes.cfg"}, true, "磁盘读写错误"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString folder = path(QStringLiteral("init%1").arg(++n));
        if (c.folderExists) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        g_fault = c.fault;
        FileFault::setHook(&faultHook);
        const TCli run = cli({QStringLiteral("init"), folder, QStringLiteral("--sample-data")});
        FileFault::setHook(nullptr);
        const std::string what = c.fault.pathPart.toStdString() + " " + c.reason;
        EXPECT_EQ(run.rc, 1) << what;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << what << ": " << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("initialised"))) << what;
        EXPECT_EQ(QFileInfo::exists(folder), c.folderExists) << what;
        EXPECT_TRUE(run.err.contains(c.folderExists ? QStringLiteral("incomplete") : QStringLiteral("removed")))
            << what << ": " << run.err.toStdString();
    }
}

// Sample candidates that cannot be stored are told, not left out in silence.
TEST_F(CliFailuresTest, InitReportsSampleCandidatesThatCouldNotBeStored)
{
    const QString folder = path(QStringLiteral("app"));
    TCli run = cli({QStringLiteral("init"), folder});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    const QString db = TAppPaths::forFolder(folder).DatabaseFile;
    execOn(db,
           {QStringLiteral("CREATE TRIGGER fail_users BEFORE INSERT ON users "
                           "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")});
    run = cli({QStringLiteral("init"), folder, QStringLiteral("--sample-data")});
    EXPECT_EQ(run.rc, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("disk I/O error"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("incomplete"))) << run.err.toStdString();
    EXPECT_EQ(countOn(db, QStringLiteral("SELECT COUNT(*) FROM users")), 0);
}

// A pack never replaces a program folder's database, its companions, its
// lock or its recovery note: the extract fails and writes nothing. The same
// pack goes into a folder that is no program folder.
TEST_F(CliFailuresTest, PackExtractNeverReplacesTheDatabaseOrTheLock)
{
    const QString folder = sampleFolder(QStringLiteral("app"));
    const TAppPaths paths = TAppPaths::forFolder(folder);
    const QByteArray database = readAll(paths.DatabaseFile);
    const QByteArray config = readAll(paths.ConfigFile);
    ASSERT_FALSE(database.isEmpty());
    for (const QByteArray& entry :
         {QByteArray("Data\\Corvadata.db"), QByteArray("Data\\Corvadata.db-wal"), QByteArray("DATA\\corvadata.db"),
          QByteArray("Data\\corvala.lock"), QByteArray("Data\\DrawJournal.txt")}) {
        const QString pack = path(QStringLiteral("crafted.xpz"));
        writeAll(pack, rawPack("config.ini| 0| 3\r\n" + entry + "| 3| 5\r\n", "newempty"));
        const TCli run = cli({QStringLiteral("pack"), QStringLiteral("extract"), pack, folder});
        EXPECT_EQ(run.rc, 1) << entry.constData();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(entry), Qt::CaseInsensitive))
            << entry.constData() << ": " << run.err.toStdString();
        EXPECT_EQ(readAll(paths.DatabaseFile), database) << entry.constData();
        EXPECT_EQ(readAll(paths.ConfigFile), config) << entry.constData();
    }
    EXPECT_EQ(countOn(paths.DatabaseFile, QStringLiteral("SELECT COUNT(*) FROM users")), 30);

    const QString plain = path(QStringLiteral("plain"));
    ASSERT_TRUE(QDir().mkpath(plain));
    const TCli run =
        cli({QStringLiteral("pack"), QStringLiteral("extract"), path(QStringLiteral("crafted.xpz")), plain});
    EXPECT_EQ(run.rc, 0) << run.err.toStdString();
    EXPECT_EQ(readAll(plain + QStringLiteral("/Data/DrawJournal.txt")), QByteArray("empty"));
}

// import and generate write the database: they are refused while another
// holds the folder and change nothing; once it is free they run, and the
// leftovers of a killed extract go with the lock taken.
TEST_F(CliFailuresTest, ImportAndGenerateTakeTheFolderLock)
{
    const QString folder = path(QStringLiteral("app"));
    ASSERT_EQ(cli({QStringLiteral("init"), folder}).rc, 0);
    const TAppPaths paths = TAppPaths::forFolder(folder);
    const QString list = QStringLiteral("默认名单");
    const QString text = path(QStringLiteral("names.txt"));
    writeAll(text, "张三\n李四\n");
    const QList<QStringList> commands = {
        {QStringLiteral("generate"), folder, QStringLiteral("--list"), list, QStringLiteral("--from"),
         QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("5")},
        {QStringLiteral("import"), folder, text, QStringLiteral("--list"), list},
    };
    {
        TFolderLock holder(paths.DataPath);
        ASSERT_EQ(holder.tryLock(), TFolderLock::TResult::Taken);
        for (const QStringList& args : commands) {
            const TCli run = cli(args);
            EXPECT_EQ(run.rc, 1) << args.first().toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("已经在使用"))) << run.err.toStdString();
        }
        EXPECT_EQ(countOn(paths.DatabaseFile, QStringLiteral("SELECT COUNT(*) FROM users")), 0);
    }
    const QString leftover = paths.MediaPath + QStringLiteral(".背景.jpg.unpack-1a2b3c4d");
    writeAll(leftover, "half");
    for (const QStringList& args : commands) {
        const TCli run = cli(args);
        EXPECT_EQ(run.rc, 0) << args.first().toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_EQ(countOn(paths.DatabaseFile, QStringLiteral("SELECT COUNT(*) FROM users")), 7);
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

// A password set from the command line is stored as the options dialog
// stores it, and no listing prints a password, hashed or plain.
TEST_F(CliFailuresTest, PasswordsAreStoredHashedAndNeverPrinted)
{
    const QString folder = path(QStringLiteral("app"));
    ASSERT_EQ(cli({QStringLiteral("init"), folder}).rc, 0);
    const QString file = TAppPaths::forFolder(folder).SystemFile;
    const QString section = QStringLiteral("%System%");
    TCli run = cli({QStringLiteral("ini"), QStringLiteral("set"), file, section, QStringLiteral("AdminPassword"),
                    QStringLiteral("1234")});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    run = cli({QStringLiteral("ini"), QStringLiteral("set"), file, QStringLiteral("%system%"),
               QStringLiteral("LockWaitTime"), QStringLiteral("1234")});
    ASSERT_EQ(run.rc, 0) << run.err.toStdString();
    {
        TIniFileEx ini(file);
        const QString stored = ini.ReadString(section, QStringLiteral("AdminPassword"), {});
        EXPECT_TRUE(TPasswordHash::IsHash(stored)) << stored.toStdString();
        EXPECT_TRUE(TPasswordHash::Matches(stored, QStringLiteral("1234")));
        EXPECT_EQ(ini.ReadString(section, QStringLiteral("LockWaitTime"), {}), QStringLiteral("1234"));
        // A plain password an older version wrote.
        ini.WriteString(section, QStringLiteral("UserPassword"), QStringLiteral("geheim99"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    const QStringList listings[] = {
        {QStringLiteral("ini"), QStringLiteral("dump"), file},
        {QStringLiteral("settings"), folder},
        {QStringLiteral("ini"), QStringLiteral("get"), file, section, QStringLiteral("adminpassword")},
        {QStringLiteral("ini"), QStringLiteral("get"), file, section, QStringLiteral("UserPassword")},
    };
    for (const QStringList& args : listings) {
        run = cli(args);
        EXPECT_EQ(run.rc, 0) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
        for (const QString& secret : {QStringLiteral("$argon2"), QStringLiteral("geheim99")}) {
            EXPECT_FALSE(run.out.contains(secret)) << args.join(u' ').toStdString() << ": " << run.out.toStdString();
        }
    }
    run = cli(listings[0]);
    EXPECT_TRUE(run.out.contains(QStringLiteral("AdminPassword=set\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("UserPassword=set\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("LockWaitTime=1234\n"))) << run.out.toStdString();
    EXPECT_EQ(cli(listings[2]).out, QStringLiteral("set\n"));

    // Emptying a password stores it empty, as the dialog does.
    ASSERT_EQ(
        cli({QStringLiteral("ini"), QStringLiteral("set"), file, section, QStringLiteral("AdminPassword"), {}}).rc, 0);
    EXPECT_EQ(TIniFileEx(file).ReadString(section, QStringLiteral("AdminPassword"), QStringLiteral("x")), QString());
    EXPECT_EQ(cli(listings[2]).out, QStringLiteral("empty\n"));
}

// SQLite names a full disk only sometimes ("database or disk is full"); when
// its shared index cannot grow it says "disk I/O error". Either reads
// "磁盘空间不足" when the disk is full, and only then.
TEST_F(CliFailuresTest, AFullDiskIsCalledAFullDisk)
{
    struct Case
    {
        const char* engineText;
        const char* code;
        bool diskFull;
        bool saysFull;
    };
    const Case cases[] = {
        {"disk I/O error", "4874", true, true}, // SQLITE_IOERR_SHMSIZE
        {"disk I/O error", "10", true, true}, // SQLITE_IOERR
        {"unable to open database file", "14", true, true},
        {"database or disk is full", "13", false, true},
        {"disk I/O error", "4874", false, false}, // a failing disk, not a full one
        {"no such table: users", "1", true, false},
    };
    const QString db = path(QStringLiteral("Data/Corvadata.db"));
    for (const Case& c : cases) {
        g_fault = {Op::SpaceCheck, c.diskFull ? ENOSPC : 0, QByteArray()};
        FileFault::setHook(&faultHook);
        const QSqlError error(QString(), QString::fromLatin1(c.engineText), QSqlError::StatementError,
                              QString::fromLatin1(c.code));
        const QString text = DbSupport::errorText(error, db);
        FileFault::setHook(nullptr);
        EXPECT_EQ(text.contains(QStringLiteral("磁盘空间不足")), c.saysFull)
            << c.engineText << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.engineText))) << text.toStdString();
    }
}

namespace {

// The built corvala-cli, for what only a separate process shows.
class CliProcessTest : public CliFailuresTest
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral(CORVALA_CLI_PATH))) {
            GTEST_SKIP() << "corvala-cli is not built at " CORVALA_CLI_PATH;
        }
    }
};

} // namespace

// An installed copy keeps its data in the user's folder; without a usable
// home folder only a command that needs that default fails, and says so.
TEST_F(CliProcessTest, AMissingHomeFailsOnlyTheCommandsThatNeedIt)
{
    const QString folder = path(QStringLiteral("app"));
    ASSERT_EQ(cli({QStringLiteral("init"), folder}).rc, 0);
    // An installed layout: bin/corvala-cli beside share/corvala/Media.
    const QString program = path(QStringLiteral("inst/bin/corvala-cli"));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("inst/bin"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("inst/share/corvala/Media"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVALA_CLI_PATH), program));
    writeAll(path(QStringLiteral("not-a-folder")), "x");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("not-a-folder/home")));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        TCli r;
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit) {
            r.rc = p.exitCode();
        }
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    };
    for (const QStringList& args :
         {QStringList{QStringLiteral("lists"), folder},
          QStringList{QStringLiteral("--appdir"), folder, QStringLiteral("lists")},
          QStringList{QStringLiteral("ini"), QStringLiteral("dump"), TAppPaths::forFolder(folder).ConfigFile}}) {
        const TCli r = run(args);
        EXPECT_EQ(r.rc, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
    }
    const TCli r = run({QStringLiteral("lists")});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("APPDIR"))) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("not-a-folder/home"))));
}

// A database the user may not write is called read-only, not "in use by
// another program" (which would send the operator looking for one).
TEST_F(CliProcessTest, AReadOnlyDatabaseIsCalledReadOnly)
{
    const QString folder = path(QStringLiteral("app"));
    ASSERT_EQ(cli({QStringLiteral("init"), folder}).rc, 0);
    const TAppPaths paths = TAppPaths::forFolder(folder);
    // Root may write any file: the command then runs as nobody.
    const bool asRoot = ::geteuid() == 0;
    for (const QString& f : {m_dir.path(), folder, paths.DataPath}) {
        ::chmod(QFile::encodeName(f).constData(), 0777);
    }
    for (const QString& f :
         {paths.SystemFile, paths.ConfigFile, paths.PrizeFile, TFolderLock::fileNameIn(paths.DataPath)}) {
        ::chmod(QFile::encodeName(f).constData(), 0666);
    }
    ::chmod(QFile::encodeName(paths.DatabaseFile).constData(), 0444);
    QProcess p;
    if (asRoot) {
        p.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(99);
            }
        });
    }
    p.start(QStringLiteral(CORVALA_CLI_PATH),
            {QStringLiteral("generate"), folder, QStringLiteral("--list"), QStringLiteral("默认名单"),
             QStringLiteral("--from"), QStringLiteral("1"), QStringLiteral("--to"), QStringLiteral("3")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() == 99) {
        GTEST_SKIP() << "cannot run corvala-cli as another user here";
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("read-only"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("in use"))) << err.toStdString();
    ::chmod(QFile::encodeName(paths.DatabaseFile).constData(), 0644);
    EXPECT_EQ(countOn(paths.DatabaseFile, QStringLiteral("SELECT COUNT(*) FROM users")), 0);
}
