// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TLotteryDatabase.h"
#include "core/records/TDrawHistory.h"
#include "storage/FileFault.h"
#include "storage/PackFile.h"
#include "storage/TAtomicFile.h"
#include "storage/TFolderLock.h"
#include "storage/TIniFileEx.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using FileFault::Op;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// content instead of stopping the test.
QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates any existing content. The ASSERT inside this void helper returns only from the helper,
// so the calling test goes on after a failed open.
void writeAll(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The one fault the hook reports: which operation fails and the errno it fails with.
struct TInjection
{
    Op op;
    int err;
};
// Shared between injectOnce and the tests. An err of 0 means no fault, so a test can switch
// injection off by resetting it while the hook stays installed.
TInjection g_injection{Op::Write, 0};

// Hook for FileFault::setHook. It returns the configured errno on every call whose operation
// matches, whatever the path, and 0 for every other call.
int injectOnce(Op op, const QByteArray&)
{
    return op == g_injection.op ? g_injection.err : 0;
}

class FileSafetyTest : public ::testing::Test
{
protected:
    // Drops any hook a test installed, so the next test runs against real file operations.
    void TearDown() override { FileFault::setHook(nullptr); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Lists plain and hidden files but not folders, so a leftover temporary file next to the
    // target shows up here.
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir m_dir;
};

} // namespace

// A full disk or an I/O error at any step before the rename keeps the old
// file whole and says why; after the rename the new file is whole and the
// lost folder sync is still reported.
TEST_F(FileSafetyTest, EveryFailingStepKeepsAWholeFileAndSaysWhy)
{
    const QString name = path(QStringLiteral("prizes.cfg"));
    const QByteArray old(5000, 'o');
    const QByteArray replacement(70000, 'n');
    FileFault::setHook(&injectOnce);
    // Each of the six steps is failed with each of the two errno values, twelve rounds in all.
    // Every round first restores the 5000-byte old content.
    for (const Op op : {Op::Create, Op::Write, Op::Sync, Op::Close, Op::Rename, Op::SyncFolder}) {
        for (const int err : {ENOSPC, EIO}) {
            writeAll(name, old);
            // The fault stays set for the whole writeFile call, so every call of that operation
            // inside it fails.
            g_injection = {op, err};
            QString error;
            EXPECT_FALSE(TAtomicFile::writeFile(name, replacement, &error)) << int(op) << ' ' << err;
            // The message must name the cause: one text for ENOSPC and another for EIO.
            EXPECT_TRUE(error.contains(err == ENOSPC ? QStringLiteral("磁盘空间不足") : QStringLiteral("磁盘读写错误")))
                << error.toStdString();
            // Only the folder sync comes after the rename. So only when it fails does the file
            // already hold the 70000-byte replacement; every earlier failure must leave the old
            // bytes.
            EXPECT_EQ(readAll(name), op == Op::SyncFolder ? replacement : old) << int(op);
            // Because hidden files are listed, this also catches a temporary left beside
            // prizes.cfg.
            EXPECT_EQ(entries(), QStringList{QStringLiteral("prizes.cfg")}) << "no temporary file is left";
        }
    }
    // Clearing err while the hook stays installed shows that a hook returning 0 lets every step
    // succeed.
    g_injection = {Op::Write, 0};
    ASSERT_TRUE(TAtomicFile::writeFile(name, replacement, nullptr));
    EXPECT_EQ(readAll(name), replacement);
}

// The messages of the files the program keeps say what is true: before the
// rename nothing was saved; once the rename is done the file holds the new
// value, and only its survival of a power cut is unconfirmed.
TEST_F(FileSafetyTest, AFailedFolderSyncSaysTheFileIsSavedButUnconfirmed)
{
    const QString name = path(QStringLiteral("prizes.cfg"));
    const QString history = path(QStringLiteral("History.txt"));
    FileFault::setHook(&injectOnce);
    // Pairs a failing operation with whether the file is already replaced when it fails.
    struct TCase
    {
        Op op;
        bool saved;
    };
    // Write and Rename fail before the file is replaced, so nothing is saved. SyncFolder fails
    // after the rename, so the new value is on disk.
    for (const TCase& c : {TCase{Op::Write, false}, TCase{Op::Rename, false}, TCase{Op::SyncFolder, true}}) {
        {
            // This block writes and closes the baseline value 1 with injection off, so each round
            // starts from a file holding 1.
            TIniFileEx ini(name);
            ini.WriteString(QStringLiteral("一等奖"), QStringLiteral("Accumul"), QStringLiteral("1"));
            g_injection = {Op::Write, 0};
            ASSERT_TRUE(ini.UpdateFile(nullptr));
        }
        TIniFileEx ini(name);
        ini.WriteString(QStringLiteral("一等奖"), QStringLiteral("Accumul"), QStringLiteral("2"));
        // The same fault then applies to the settings file and to the history file saved next, so
        // both error texts are checked against one case.
        g_injection = {c.op, EIO};
        QString iniError;
        EXPECT_FALSE(ini.UpdateFile(&iniError));
        QString historyError;
        // History.txt is removed at the end of each round. Its existence afterwards therefore
        // shows only whether this round's save got past the rename.
        EXPECT_FALSE(TDrawHistory::Save({QStringLiteral("第一行")}, history, &historyError));
        g_injection = {Op::Write, 0};
        // Each message must say exactly one of two things, saved-but-unconfirmed or not saved, and
        // each must also name the I/O error.
        for (const QString& error : {iniError, historyError}) {
            EXPECT_EQ(error.contains(QStringLiteral("已保存，但未能确认写入磁盘")), c.saved) << error.toStdString();
            EXPECT_EQ(error.contains(QStringLiteral("无法保存")), !c.saved) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("磁盘读写错误"))) << error.toStdString();
        }
        // A new reader loads from disk, so the value seen is what the file holds, not what the
        // earlier object kept in memory.
        TIniFileEx reread(name);
        EXPECT_EQ(reread.ReadString(QStringLiteral("一等奖"), QStringLiteral("Accumul"), {}),
                  c.saved ? QStringLiteral("2") : QStringLiteral("1"))
            << int(c.op);
        EXPECT_EQ(QFile::exists(history), c.saved) << int(c.op);
        QFile::remove(history);
    }
}

TEST_F(FileSafetyTest, AReplacedFileKeepsItsPermissions)
{
    // A new file is given mode 0640 before it is replaced; only the permission bits are compared
    // afterwards.
    const QString name = path(QStringLiteral("corvala.ini"));
    writeAll(name, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
    ASSERT_TRUE(TAtomicFile::writeFile(name, "yy", nullptr));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileSafetyTest, TemporariesOfAKilledWriterAreRemovedAndNothingElse)
{
    // Only prizes.cfg.~Ab12Cd and History.txt.~x9y8z7 are expected to go. Both are a listed target
    // plus ".~" plus six characters. Names without the tilde, with other suffixes, or after a
    // target that is not listed (other.txt) must stay.
    for (const char* n :
         {"prizes.cfg", "prizes.cfg.~Ab12Cd", "History.txt.~x9y8z7", "prizes.cfg.Ab12Cd", "prizes.cfg.bad",
          "prizes.cfg.bad1", "prizes.cfg.backup", "prizes.cfg.toolong1", "other.txt.~Ab12Cd"}) {
        writeAll(path(QString::fromLatin1(n)), "x");
    }
    // History.txt itself was never created, yet listing it still removes its leftover temporary.
    TAtomicFile::RemoveStaleTemporaries({path(QStringLiteral("prizes.cfg")), path(QStringLiteral("History.txt"))});
    QStringList left = entries();
    left.sort();
    EXPECT_EQ(left,
              QStringList({QStringLiteral("other.txt.~Ab12Cd"), QStringLiteral("prizes.cfg"),
                           QStringLiteral("prizes.cfg.backup"), QStringLiteral("prizes.cfg.bad"),
                           QStringLiteral("prizes.cfg.bad1"), QStringLiteral("prizes.cfg.toolong1")}));
}

TEST_F(FileSafetyTest, TheFolderLockIsExclusiveAndOutlivesNoHolder)
{
    // first holds the folder lock in this process for the first half of the test.
    TFolderLock first(m_dir.path());
    ASSERT_EQ(first.tryLock(), TFolderLock::TResult::Taken);

    // Another process is refused, with the holder's process id.
    int pipeFd[2];
    // The pipe is used only by the second child, to tell the parent it has taken the lock before
    // the parent checks.
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips gtest's and Qt's exit handling, so its exit
    // status alone carries the result.
    if (child == 0) {
        TFolderLock second(m_dir.path());
        QString error;
        // In the child, getppid is this test process, the one holding first. The refusal message
        // must therefore carry that id as well as the in-use text.
        const bool refused = second.tryLock(&error) == TFolderLock::TResult::HeldByOther
            && error.contains(QString::number(::getppid())) && error.contains(QStringLiteral("已经在使用"));
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    // A non-zero status means the child got the lock, or got a message missing the holder's id or
    // the in-use text.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Releasing first lets the next child take the lock.
    first.unlock();

    // A holder killed outright leaves its lock file; the next one takes it.
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TFolderLock holder(m_dir.path());
        // The child reports y or n over the pipe. pause then keeps it alive, holding the lock,
        // until it is killed.
        const char ok = holder.tryLock() == TFolderLock::TResult::Taken ? 'y' : 'n';
        (void)!::write(pipeFd[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 'n';
    // The blocking read makes the parent wait until the child has tried to lock.
    ASSERT_EQ(::read(pipeFd[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // third is a new lock object in this process, refused while the child lives.
    TFolderLock third(m_dir.path());
    EXPECT_EQ(third.tryLock(), TFolderLock::TResult::HeldByOther);
    ::kill(child, SIGKILL);
    // The child was killed with SIGKILL, which gives it no chance to remove its lock file; the
    // next two checks depend on that.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The lock file remains, yet a retry on the same object now succeeds. Whether the lock is free
    // depends on a live holder, not on whether the file exists.
    EXPECT_TRUE(QFile::exists(TFolderLock::fileNameIn(m_dir.path())));
    EXPECT_EQ(third.tryLock(), TFolderLock::TResult::Taken);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
}

TEST_F(FileSafetyTest, AReadOnlyProgramFolderIsCalledReadOnly)
{
    // Root passes permission checks, so mode 0555 would not make the folder read-only for it. This
    // branch covers ordinary users only.
    if (::getuid() != 0) {
        // As an ordinary user the folder's mode alone makes it read-only.
        const QString data = path(QStringLiteral("Data"));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
        // Write permission is restored afterwards so QTemporaryDir can delete the folder.
        TFolderLock lock(data);
        QString error;
        EXPECT_EQ(lock.tryLock(&error), TFolderLock::TResult::ReadOnly);
        EXPECT_TRUE(error.contains(QStringLiteral("只读"))) << error.toStdString();
        ::chmod(QFile::encodeName(data).constData(), 0755);
        return;
    }
    // Root writes everywhere: the check runs as "nobody" in a child.
    const QString data = path(QStringLiteral("Data"));
    ASSERT_TRUE(QDir().mkpath(data));
    // For the child, both the temporary folder and Data are made 0555.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, because once setuid drops root the process can no
        // longer change its group. Exit code 2 tells a failed switch apart from a failed check.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(2);
        }
        TFolderLock lock(data);
        QString error;
        // The check passes only when the result is ReadOnly and the message says read-only without
        // the in-use text. A read-only folder must not be reported as held by another process.
        const TFolderLock::TResult result = lock.tryLock(&error);
        ::_exit(result == TFolderLock::TResult::ReadOnly && error.contains(QStringLiteral("只读"))
                        && !error.contains(QStringLiteral("已经在使用"))
                    ? 0
                    : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    ::chmod(QFile::encodeName(data).constData(), 0755);
    // The permissions were restored just before these assertions, so a failing assertion still
    // leaves a folder that can be deleted.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Our files carry SQLite's application id; another program's file is left
// untouched, an unmarked file of ours is marked.
TEST_F(FileSafetyTest, OnlyOurOwnDatabaseIsOpened)
{
    // Opens the file on a connection of its own and returns its application_id, or -1 if the open
    // or the query fails.
    const auto applicationId = [](const QString& file) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(file);
        int id = -1;
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA application_id")) && q.next()) {
                id = q.value(0).toInt();
            }
        }
        // Assigning an empty handle drops the last reference to the connection, which
        // removeDatabase needs to remove it cleanly.
        db = {};
        QSqlDatabase::removeDatabase(QStringLiteral("probe"));
        return id;
    };
    // Creates a file by running the given statements in order. An ASSERT in this lambda returns
    // only from the lambda.
    const auto makeFile = [](const QString& file, const QStringList& statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& sql : statements) {
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            }
        }
        // The inner block has already destroyed the handle and the query, so the connection has no
        // users when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    };

    // A new file opened by TLotteryDatabase must come out marked with kApplicationId.
    const QString fresh = path(QStringLiteral("fresh.db"));
    {
        TLotteryDatabase db(QStringLiteral("fresh"));
        QString error;
        ASSERT_TRUE(db.open(fresh, &error)) << error.toStdString();
    }
    EXPECT_EQ(applicationId(fresh), TLotteryDatabase::kApplicationId);

    const QString foreign = path(QStringLiteral("foreign.db"));
    // foreign has a table but no application id; marked has a different id and no tables. Both
    // must be refused.
    makeFile(foreign, {QStringLiteral("CREATE TABLE notes (id INTEGER, text TEXT)")});
    const QString marked = path(QStringLiteral("marked.db"));
    makeFile(marked, {QStringLiteral("PRAGMA application_id = 1234")});
    // Each file is compared byte for byte before and after the refused open, to show the open
    // wrote nothing.
    for (const QString& file : {foreign, marked}) {
        const QByteArray before = readAll(file);
        TLotteryDatabase db(QStringLiteral("foreign"));
        QString error;
        EXPECT_FALSE(db.open(file, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("其他程序"))) << error.toStdString();
        EXPECT_EQ(readAll(file), before) << "nothing was added to it";
    }

    // A file of ours from before the mark.
    const QString old = path(QStringLiteral("old.db"));
    // The three tables and user_version 1 but no application id. open must accept this file and
    // stamp the id into it.
    makeFile(old,
             {QStringLiteral("CREATE TABLE users (ID INTEGER PRIMARY KEY, Number TEXT, Memo TEXT, ImageFile TEXT, "
                             "Group_ID INTEGER)"),
              QStringLiteral("CREATE TABLE [Group] (Group_ID INTEGER PRIMARY KEY, GroupName TEXT)"),
              QStringLiteral("CREATE TABLE winners (ID INTEGER PRIMARY KEY, PrizeID INTEGER, Prize TEXT, "
                             "Number TEXT, Added INTEGER, DateTime TEXT, Invalid INTEGER)"),
              QStringLiteral("PRAGMA user_version = 1")});
    {
        TLotteryDatabase db(QStringLiteral("old"));
        QString error;
        ASSERT_TRUE(db.open(old, &error)) << error.toStdString();
    }
    EXPECT_EQ(applicationId(old), TLotteryDatabase::kApplicationId);
}

TEST_F(FileSafetyTest, TextOutsideGbkIsKeptInTheSettingsFiles)
{
    const QString name = path(QStringLiteral("config.ini"));
    // The title holds a character and an emoji outside what GBK can encode, as the test name
    // states.
    const QString title = QStringLiteral("李䶮的抽奖 🎉");
    {
        TIniFileEx ini(name);
        ini.WriteString(QStringLiteral("系统"), QStringLiteral("MainTitle"), title);
        // Using that character in a section name checks that section names round-trip, not just
        // values.
        ini.WriteString(QStringLiteral("李䶮"), QStringLiteral("Total"), QStringLiteral("1"));
        QString error;
        ASSERT_TRUE(ini.UpdateFile(&error)) << error.toStdString();
    }
    TIniFileEx again(name);
    ASSERT_FALSE(again.hasError()) << again.errorString().toStdString();
    EXPECT_EQ(again.ReadString(QStringLiteral("系统"), QStringLiteral("MainTitle"), {}), title);
    // Sections come back in the order they were written.
    EXPECT_EQ(again.ReadSections(), QStringList({QStringLiteral("系统"), QStringLiteral("李䶮")}));
    // Text GBK holds keeps its GBK bytes, so older readers see no change.
    EXPECT_EQ(TextCodec::toGbk(QStringLiteral("中奖")), QByteArray("\xD6\xD0\xBD\xB1"));
    // A round trip through toGbk and fromGbk must give back the whole title, including the
    // characters GBK lacks.
    EXPECT_EQ(TextCodec::fromGbk(TextCodec::toGbk(title)), title);
}

TEST_F(FileSafetyTest, UnpackingNeverFollowsALinkOutOfTheFolder)
{
    // outside is a separate temporary folder; the target's link points into it.
    QTemporaryDir outside;
    const QString source = path(QStringLiteral("src"));
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/Link")));
    writeAll(source + QStringLiteral("/Link/evil.txt"), "evil");
    const QString pack = path(QStringLiteral("p.xpz"));
    // The pack stores its one file under the path Link/evil.txt.
    ASSERT_TRUE(PackFiles(source, {QStringLiteral("Link/evil.txt")}, pack));

    const QString target = path(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    // In the target, Link is a symbolic link to outside, so writing Link/evil.txt through it would
    // land outside target.
    ASSERT_TRUE(QFile::link(outside.path(), target + QStringLiteral("/Link")));
    QString error;
    // Unpacking must fail with a message that mentions the link.
    EXPECT_FALSE(UnpackFiles(pack, target, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("链接"))) << error.toStdString();
    // Looking in the outside folder confirms nothing was written through the link.
    EXPECT_FALSE(QFile::exists(outside.filePath(QStringLiteral("evil.txt"))));
}

int failSecondRename(Op op, const QByteArray&)
{
    // A static count of renames across the whole process, never reset. Only the second rename ever
    // fails; the first and every later one pass.
    static int renames = 0;
    if (op != Op::Rename) {
        return 0;
    }
    return ++renames == 2 ? EIO : 0;
}

TEST_F(FileSafetyTest, AFailedRenameWhileUnpackingPutsEverythingBack)
{
    const QString source = path(QStringLiteral("src"));
    // The pack carries a.ini, b.ini and Data/c.txt. The target holds old versions of only the
    // first two and no Data folder.
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/Data")));
    writeAll(source + QStringLiteral("/a.ini"), "new a");
    writeAll(source + QStringLiteral("/b.ini"), "new b");
    writeAll(source + QStringLiteral("/Data/c.txt"), "new c");
    const QString pack = path(QStringLiteral("p.xpz"));
    ASSERT_TRUE(
        PackFiles(source, {QStringLiteral("a.ini"), QStringLiteral("b.ini"), QStringLiteral("Data/c.txt")}, pack));
    const QString target = path(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    writeAll(target + QStringLiteral("/a.ini"), "old a");
    writeAll(target + QStringLiteral("/b.ini"), "old b");

    // The second rename of the unpack fails with EIO, after at least one file may already have
    // been replaced.
    FileFault::setHook(&failSecondRename);
    QString error;
    EXPECT_FALSE(UnpackFiles(pack, target, &error));
    FileFault::setHook(nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("磁盘读写错误"))) << error.toStdString();
    // After the failure both old files are back.
    EXPECT_EQ(readAll(target + QStringLiteral("/a.ini")), QByteArray("old a"));
    EXPECT_EQ(readAll(target + QStringLiteral("/b.ini")), QByteArray("old b"));
    // Data, which the pack would have created, must not exist.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Data")));
    // The listing includes hidden entries and folders, so no temporary or backup may remain in
    // target.
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("a.ini"), QStringLiteral("b.ini")}));

    // With the hook removed, the same pack unpacks over the restored files.
    ASSERT_TRUE(UnpackFiles(pack, target, &error)) << error.toStdString();
    EXPECT_EQ(readAll(target + QStringLiteral("/a.ini")), QByteArray("new a"));
    EXPECT_EQ(readAll(target + QStringLiteral("/Data/c.txt")), QByteArray("new c"));
}

int failPackWrites(Op op, const QByteArray& path)
{
    // Fails with ENOSPC only writes to paths containing ".xpz.", that is, names made from the pack
    // name with a further suffix. Writes to p.xpz itself or to other files pass.
    return op == Op::Write && path.contains(".xpz.") ? ENOSPC : 0;
}

TEST_F(FileSafetyTest, APackWriteOnAFullDiskLeavesTheOldPack)
{
    // 300000 bytes of source give the pack real data to write.
    writeAll(path(QStringLiteral("a.ini")), QByteArray(300000, 'a'));
    const QString pack = path(QStringLiteral("p.xpz"));
    writeAll(pack, "old pack");
    FileFault::setHook(&failPackWrites);
    QString error;
    EXPECT_FALSE(PackFiles(m_dir.path(), {QStringLiteral("a.ini")}, pack, &error));
    FileFault::setHook(nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("磁盘空间不足"))) << error.toStdString();
    // The failed pack leaves the old pack content in place.
    EXPECT_EQ(readAll(pack), QByteArray("old pack"));
}
