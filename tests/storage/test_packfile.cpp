// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "core/TfrmPublic.h"
#include "draw/task/TDrawStartup.h"
#include "storage/FileFault.h"
#include "storage/FileLock.h"
#include "storage/PackFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything below a folder, as relative paths, folders too.
QStringList tree(const QString& folder)
{
    // QDir::Hidden lets the dot-prefixed staged files show up, and sorting makes the list
    // comparable regardless of directory order.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries.append(QDir(folder).relativeFilePath(it.next()));
    }
    entries.sort();
    return entries;
}

// A zeroed flock has l_start 0 and l_len 0, which POSIX reads as the whole file however long it
// grows; the result is true only when fcntl succeeds.
bool fcntlLock(int fd, int command, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &lock) == 0;
}

// Another process that holds a write lock on a file for as long as it lives,
// as SQLite does on a database in use.
class TLockHolder
{
public:
    // Two pipes link the processes: the child reports through ready whether it took the lock, then
    // blocks reading release until the parent closes its end, which makes that read return
    // end-of-file.
    explicit TLockHolder(const QString& fileName)
    {
        int ready[2];
        // If a pipe cannot be made, m_pid stays -1, so locked() is false and the destructor does
        // nothing.
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0) {
            return;
        }
        const QByteArray path = QFile::encodeName(fileName);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only the parent's end may keep the release pipe open, or the
            // child would never see it close.
            ::close(m_release[1]);
            ::close(ready[0]);
            // A write lock needs a descriptor open for writing, hence O_RDWR.
            const int fd = ::open(path.constData(), O_RDWR);
            const char ok = fd >= 0 && fcntlLock(fd, F_SETLK, F_WRLCK) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char byte;
            (void)!::read(m_release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(m_release[0]);
        ::close(ready[1]);
        char ok = 'n';
        // m_pid is -1 when fork failed, and there is no child to wait for.
        if (m_pid > 0) {
            (void)!::read(ready[0], &ok, 1);
        }
        m_locked = ok == 'y';
        ::close(ready[0]);
    }
    ~TLockHolder()
    {
        // Closing the release pipe wakes the child, and waitpid reaps it, so the lock is gone once
        // the destructor returns, which the check after the holder's scope depends on.
        if (m_pid > 0) {
            ::close(m_release[1]);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool locked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    int m_release[2] = {-1, -1};
    bool m_locked = false;
};

// Asks from another process whether this process's lock on the file is still there.
bool lockSeenByAnotherProcess(const QString& fileName)
{
    // A process's record locks never conflict with its own requests, so only a child can see them;
    // F_GETLK sets l_type to F_UNLCK when nothing would block a write lock.
    const QByteArray path = QFile::encodeName(fileName);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.constData(), O_RDWR);
        struct flock query = {};
        query.l_type = F_WRLCK;
        query.l_whence = SEEK_SET;
        const bool seen = fd >= 0 && ::fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
        ::_exit(seen ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal also counts as not seen.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PackFileTest : public ::testing::Test
{
protected:
    // Both folders start empty; tests compare tree(target()) against exact lists.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkdir(QStringLiteral("base"));
        QDir(m_dir.path()).mkdir(QStringLiteral("target"));
    }
    QString base() const { return m_dir.filePath(QStringLiteral("base")); }
    QString target() const { return m_dir.filePath(QStringLiteral("target")); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PackFileTest, PackLayoutOfThreeFiles)
{
    writeAll(base() + QStringLiteral("/config.ini"), "0123456789");
    writeAll(base() + QStringLiteral("/Media/空.png"), "");
    writeAll(base() + QStringLiteral("/Data/Corvadata.mdb"), "abcde");
    const QString pack = path(QStringLiteral("export.xpz"));
    // The names mix '/' and '\\', and base ends in '/'; both forms must give the same stored
    // paths.
    ASSERT_TRUE(PackFiles(
        base() + u'/',
        {QStringLiteral("config.ini"), QStringLiteral("Media/空.png"), QStringLiteral("Data\\Corvadata.mdb")}, pack));

    const QByteArray data = readAll(pack);
    // "空" is BF D5 in GBK; paths are stored with backslashes.
    const QByteArray directory("config.ini| 0| 10\r\nMedia\\\xBF\xD5.png| 10| 0\r\nData\\Corvadata.mdb| 10| 5\r\n");
    ASSERT_GE(data.size(), 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(data.constData()), quint32(directory.size()));
    EXPECT_EQ(data.mid(4, directory.size()), directory);
    EXPECT_EQ(data.sliced(4 + directory.size()), QByteArray("0123456789abcde"));

    QList<TPackEntry> entries;
    ASSERT_TRUE(ReadPackDirectory(pack, &entries));
    ASSERT_EQ(entries.size(), 3);
    // Reading decodes the GBK path back and keeps its backslashes.
    EXPECT_EQ(entries.at(1).path, QStringLiteral("Media\\空.png"));
    EXPECT_EQ(entries.at(2).offset, 10);
    EXPECT_EQ(entries.at(2).size, 5);
}

TEST_F(PackFileTest, RoundTripCreatesOneFolderLevelAndKeepsEmptyFiles)
{
    writeAll(base() + QStringLiteral("/config.ini"), "settings");
    writeAll(base() + QStringLiteral("/Music/Start/空.mp3"), "");
    // A 70000-byte file checks a large content to its last byte.
    writeAll(base() + QStringLiteral("/Template/默认"), QByteArray(70000, 'x'));
    const QString pack = path(QStringLiteral("export.xpz"));
    ASSERT_TRUE(PackFiles(
        base(), {QStringLiteral("config.ini"), QStringLiteral("Music/Start/空.mp3"), QStringLiteral("Template/默认")},
        pack));

    // The program's folders end with a backslash; it must not be doubled.
    QDir(target()).mkdir(QStringLiteral("Music"));
    writeAll(target() + QStringLiteral("/config.ini"), "old settings that are longer");
    QString error;
    // A trailing backslash on the target folder must resolve like a plain folder path.
    ASSERT_TRUE(UnpackFiles(pack, target() + u'\\', &error)) << error.toStdString();
    EXPECT_EQ(tree(target()),
              QStringList({QStringLiteral("Music"), QStringLiteral("Music/Start"), QStringLiteral("Music/Start/空.mp3"),
                           QStringLiteral("Template"), QStringLiteral("Template/默认"), QStringLiteral("config.ini")}));
    // The old, longer config.ini is replaced whole, with no tail of its old text left.
    EXPECT_EQ(readAll(target() + QStringLiteral("/config.ini")), QByteArray("settings"));
    EXPECT_EQ(QFileInfo(target() + QStringLiteral("/Music/Start/空.mp3")).size(), 0);
    EXPECT_EQ(readAll(target() + QStringLiteral("/Template/默认")), QByteArray(70000, 'x'));
}

TEST_F(PackFileTest, TwoMissingFolderLevelsFailWithNothingWritten)
{
    writeAll(base() + QStringLiteral("/a.txt"), "a");
    writeAll(base() + QStringLiteral("/New/Deeper/b.txt"), "b");
    const QString pack = path(QStringLiteral("export.xpz"));
    ASSERT_TRUE(PackFiles(base(), {QStringLiteral("a.txt"), QStringLiteral("New/Deeper/b.txt")}, pack));
    QString error;
    // Neither "New" nor "New/Deeper" exists, and the failure comes before a.txt is written.
    EXPECT_FALSE(UnpackFiles(pack, target(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(tree(target()).isEmpty());

    // A folder made by an earlier entry counts as existing for later ones.
    const QByteArray directory("New\\a.txt| 0| 1\r\nNew\\Deeper\\b.txt| 1| 1\r\n");
    // rawPack builds a pack from a hand-written directory and content, bypassing PackFiles'
    // checks.
    writeAll(pack, rawPack(directory, "ab"));
    ASSERT_TRUE(UnpackFiles(pack, target(), &error)) << error.toStdString();
    EXPECT_EQ(readAll(target() + QStringLiteral("/New/Deeper/b.txt")), QByteArray("b"));
}

TEST_F(PackFileTest, UnsafeOrDamagedDirectoriesAreRefusedBeforeAnythingIsWritten)
{
    const QByteArray good("good.txt| 0| 3\r\n");
    const QByteArray content("abcdef");
    struct Case
    {
        QByteArray pack;
        const char* what;
    };
    // Each case starts with a valid "good.txt" entry, so a refusal shows that nothing is written
    // until every entry has been checked; "past the end" wants bytes 4 to 6 of 6, "huge range"
    // sums past 32 bits, and the cut pack keeps its length field but loses 3 directory bytes.
    const Case cases[] = {
        {rawPack(good + "..\\evil.txt| 0| 3\r\n", content), "parent folder"},
        {rawPack(good + "Media\\..\\..\\evil.txt| 3| 3\r\n", content), "parent folder inside"},
        {rawPack(good + "..| 0| 3\r\n", content), "only parent"},
        {rawPack(good + "\\evil.txt| 0| 3\r\n", content), "absolute with backslash"},
        {rawPack(good + "/tmp/evil.txt| 0| 3\r\n", content), "absolute"},
        {rawPack(good + "C:\\evil.txt| 0| 3\r\n", content), "drive letter"},
        {rawPack(good + "c:evil.txt| 0| 3\r\n", content), "drive relative"},
        {rawPack(good + "| 0| 3\r\n", content), "empty path"},
        {rawPack(good + "Media\\| 0| 3\r\n", content), "folder path"},
        {rawPack(good + "b.txt| -1| 3\r\n", content), "negative offset"},
        {rawPack(good + "b.txt| 0| -3\r\n", content), "negative size"},
        {rawPack(good + "b.txt| 4| 3\r\n", content), "past the end"},
        {rawPack(good + "b.txt| 2147483647| 2147483647\r\n", content), "huge range"},
        {rawPack(good + "b.txt| 99999999999| 1\r\n", content), "offset beyond 32 bits"},
        {rawPack(good + "b.txt| 0 3\r\n", content), "missing separator"},
        {rawPack(good + "b.txt| x| 3\r\n", content), "offset not a number"},
        {rawPack(good, content).first(4 + good.size() - 3), "directory past the end"},
        {QByteArray("\x10\x00", 2), "shorter than the length field"},
    };
    for (const Case& c : cases) {
        const QString pack = path(QStringLiteral("bad.xpz"));
        writeAll(pack, c.pack);
        QString error;
        EXPECT_FALSE(UnpackFiles(pack, target(), &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_TRUE(tree(target()).isEmpty()) << c.what;
        // The temporary folder as a whole must gain nothing, not even staged files beside the
        // target.
        EXPECT_EQ(tree(m_dir.path()),
                  QStringList({QStringLiteral("bad.xpz"), QStringLiteral("base"), QStringLiteral("target")}))
            << c.what;
        QList<TPackEntry> entries;
        EXPECT_FALSE(ReadPackDirectory(pack, &entries)) << c.what;
    }
}

TEST_F(PackFileTest, UnpackNeedsItsFolderAndFile)
{
    const QString pack = path(QStringLiteral("p.xpz"));
    writeAll(pack, rawPack("a.txt| 0| 1\r\n", "a"));
    QString error;
    // A missing target folder is not created.
    EXPECT_FALSE(UnpackFiles(pack, path(QStringLiteral("no-such-folder")), &error));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no-such-folder"))));
    EXPECT_FALSE(UnpackFiles(path(QStringLiteral("none.xpz")), target(), &error));
    EXPECT_TRUE(UnpackFiles(pack, target(), &error));
}

TEST_F(PackFileTest, PackFailsAndWritesNothingWhenAFileIsMissing)
{
    writeAll(base() + QStringLiteral("/config.ini"), "settings");
    const QString pack = path(QStringLiteral("export.xpz"));
    writeAll(pack, "previous export");
    const QStringList withMissing = {QStringLiteral("config.ini"), QStringLiteral("prizes.cfg")};
    EXPECT_FALSE(PackFiles(base(), withMissing, pack));
    // A failed pack leaves an existing pack file as it was.
    EXPECT_EQ(readAll(pack), QByteArray("previous export"));
    // Packing never creates files in the folder it reads.
    EXPECT_FALSE(QFileInfo::exists(base() + QStringLiteral("/prizes.cfg")));

    // An empty list is refused, as is a pack in a missing folder.
    EXPECT_FALSE(PackFiles(base(), {}, pack));
    EXPECT_FALSE(PackFiles(base(), {QStringLiteral("config.ini")}, path(QStringLiteral("none/export.xpz"))));
    // A name leaving base, an absolute name and one holding '|', the directory's field separator,
    // are each refused.
    for (const QString& unsafe :
         {QStringLiteral("../base/config.ini"), QStringLiteral("/etc/hostname"), QStringLiteral("a|b.txt")}) {
        EXPECT_FALSE(PackFiles(base(), {unsafe}, pack)) << unsafe.toStdString();
    }
    EXPECT_EQ(readAll(pack), QByteArray("previous export"));
}

TEST_F(PackFileTest, LockedTargetIsSkippedSilently)
{
    writeAll(base() + QStringLiteral("/Data/Corvadata.db"), "new database");
    writeAll(base() + QStringLiteral("/config.ini"), "new settings");
    const QString pack = path(QStringLiteral("export.xpz"));
    ASSERT_TRUE(PackFiles(base(), {QStringLiteral("Data/Corvadata.db"), QStringLiteral("config.ini")}, pack));

    const QString database = target() + QStringLiteral("/Data/Corvadata.db");
    writeAll(database, "database in use");
    TLockHolder holder(database);
    ASSERT_TRUE(holder.locked());
    QString error;
    // A target file locked by another process does not fail the unpack: it is left as it was while
    // the other entries are written.
    ASSERT_TRUE(UnpackFiles(pack, target(), &error)) << error.toStdString();
    EXPECT_EQ(readAll(database), QByteArray("database in use"));
    EXPECT_EQ(readAll(target() + QStringLiteral("/config.ini")), QByteArray("new settings"));
}

TEST_F(PackFileTest, IsFileLocked)
{
    const QString file = path(QStringLiteral("file.db"));
    // A missing file counts as unlocked.
    EXPECT_FALSE(IsFileLocked(file)) << "missing";
    writeAll(file, "data");
    EXPECT_FALSE(IsFileLocked(file));
    EXPECT_TRUE(IsFileLocked(m_dir.path())) << "a folder cannot be opened for writing";
    {
        TLockHolder holder(file);
        ASSERT_TRUE(holder.locked());
        EXPECT_TRUE(IsFileLocked(file));
    }
    EXPECT_FALSE(IsFileLocked(file));

    // This process's own record lock is not a conflict, and checking must
    // not release it (closing any descriptor of the file would).
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(fcntlLock(fd, F_SETLK, F_WRLCK));
    EXPECT_FALSE(IsFileLocked(file));
    EXPECT_TRUE(lockSeenByAnotherProcess(file));
    ::close(fd);
    EXPECT_FALSE(lockSeenByAnotherProcess(file));

#ifdef F_OFD_SETLK
    // An open-file-description lock conflicts even within this process.
    const int ofd = ::open(QFile::encodeName(file).constData(), O_RDWR);
    ASSERT_GE(ofd, 0);
    ASSERT_TRUE(fcntlLock(ofd, F_OFD_SETLK, F_WRLCK));
    EXPECT_TRUE(IsFileLocked(file));
    ::close(ofd);
    EXPECT_FALSE(IsFileLocked(file));
#endif
}

namespace {

// A directory of count entries named f0, f1, ... each of size bytes at the
// given offsets (contiguous when shared is false, all at 0 when true).
QByteArray manyEntries(int count, int size, bool shared)
{
    QByteArray directory;
    for (int i = 0; i < count; ++i) {
        // For example, manyEntries(2, 1000, true) gives "f0| 0| 1000" and "f1| 0| 1000", both
        // pointing at the same bytes.
        directory += "f" + QByteArray::number(i) + "| " + QByteArray::number(shared ? 0 : i * size) + "| "
            + QByteArray::number(size) + "\r\n";
    }
    return directory;
}

} // namespace

// An entry count past the cap, and entries whose sizes add up to more bytes
// than the pack holds (one blob unpacked 300 times), are refused before
// anything is read or written; what sits exactly at the limits is taken.
TEST_F(PackFileTest, EntryCountAndUnpackedSizeAreCapped)
{
    struct Case
    {
        QByteArray pack;
        bool accepted;
        const char* what;
    };
    const QByteArray blob(1000, 'x');
    // The cap on unpacked size is the sum of entry sizes against the content length: 2000 or
    // 300000 bytes from 1000 are refused, three contiguous 1000-byte files fill 3000 exactly, and
    // a size-0 entry adds nothing even inside another entry's bytes.
    const Case cases[] = {
        {rawPack(manyEntries(kMaxPackEntries, 0, false), {}), true, "exactly the most entries"},
        {rawPack(manyEntries(kMaxPackEntries + 1, 0, false), {}), false, "one entry too many"},
        {rawPack(manyEntries(300, 1000, true), blob), false, "300 entries sharing one blob"},
        {rawPack(manyEntries(2, 1000, true), blob), false, "two entries sharing one blob"},
        {rawPack(manyEntries(3, 1000, false), blob + blob + blob), true, "three files one after another"},
        {rawPack("a| 0| 1000\r\nb| 1| 0\r\n", blob), true, "an empty file inside another's bytes"},
    };
    for (const Case& c : cases) {
        const QString pack = path(QStringLiteral("crafted.xpz"));
        writeAll(pack, c.pack);
        QList<TPackEntry> entries;
        QString error;
        EXPECT_EQ(ReadPackDirectory(pack, &entries, &error), c.accepted) << c.what;
        // The error text is empty exactly when the directory is accepted.
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.what << ": " << error.toStdString();
        if (!c.accepted) {
            EXPECT_FALSE(UnpackFiles(pack, target(), &error)) << c.what;
            EXPECT_TRUE(tree(target()).isEmpty()) << c.what;
        }
    }
    // Nor is such a pack ever written.
    QStringList paths;
    // None of these files exist, yet the error must name the cap, so the entry count is what
    // PackFiles reports.
    for (int i = 0; i <= kMaxPackEntries; ++i) {
        paths << QStringLiteral("f%1").arg(i);
    }
    QString error;
    EXPECT_FALSE(PackFiles(base(), paths, path(QStringLiteral("big.xpz")), &error));
    EXPECT_TRUE(error.contains(QString::number(kMaxPackEntries))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("big.xpz"))));
}

// The database, its companions and the lock of a program folder are never
// replaced when the caller names them: the whole unpack is refused, whatever
// the case or separator of the entry, and nothing else is written either.
TEST_F(PackFileTest, RefusedFilesFailTheWholeUnpack)
{
    writeAll(target() + QStringLiteral("/Data/Corvadata.db"), "every winner");
    writeAll(target() + QStringLiteral("/config.ini"), "old settings");
    // The refused names mix separators; matching must ignore separator and case in both the list
    // and the entries.
    const QStringList refused = {QStringLiteral("Data/Corvadata.db"), QStringLiteral("Data\\corvala.lock")};
    for (const QByteArray& name :
         {QByteArray("Data\\Corvadata.db"), QByteArray("data\\corvadata.DB"), QByteArray("Data/corvala.lock")}) {
        const QString pack = path(QStringLiteral("crafted.xpz"));
        // "newempty" gives config.ini "new" at bytes 0 to 2 and the refused entry "empty" at 3 to
        // 7.
        writeAll(pack, rawPack("config.ini| 0| 3\r\n" + name + "| 3| 5\r\n", "newempty"));
        QString error;
        EXPECT_FALSE(UnpackFiles(pack, target(), &error, refused)) << name.constData();
        // The error must name the entry, whether spelled with backslashes or as written.
        EXPECT_TRUE(error.contains(QString::fromLatin1(name).replace(u'/', u'\\'), Qt::CaseInsensitive)
                    || error.contains(QString::fromLatin1(name), Qt::CaseInsensitive))
            << error.toStdString();
        EXPECT_EQ(readAll(target() + QStringLiteral("/Data/Corvadata.db")), QByteArray("every winner"));
        EXPECT_EQ(readAll(target() + QStringLiteral("/config.ini")), QByteArray("old settings"));
        EXPECT_EQ(
            tree(target()),
            QStringList({QStringLiteral("Data"), QStringLiteral("Data/Corvadata.db"), QStringLiteral("config.ini")}));
    }
    // Without the list the same pack is an ordinary one.
    const QString pack = path(QStringLiteral("plain.xpz"));
    writeAll(pack, rawPack("config.ini| 0| 3\r\nData\\Corvadata.db| 3| 5\r\n", "newempty"));
    QString error;
    ASSERT_TRUE(UnpackFiles(pack, target(), &error)) << error.toStdString();
    // Without the list, the database is replaced by the pack's 5 bytes.
    EXPECT_EQ(readAll(target() + QStringLiteral("/Data/Corvadata.db")), QByteArray("empty"));
}

namespace {

struct TStageFault
{
    FileFault::Op op;
    int err;
    const char* reason;
};
// The hook is a plain function pointer and cannot capture, so the fault to inject lives in this
// global.
TStageFault g_stageFault{};

// Only operations on staged files, whose names contain ".unpack-", get the chosen errno; every
// other operation gets 0.
int failStagedStep(FileFault::Op op, const QByteArray& path)
{
    return op == g_stageFault.op && path.contains(".unpack-") ? g_stageFault.err : 0;
}

} // namespace

// Each failing step of writing a staged file names its reason (never
// "Unknown error"), leaves the target as it was and no staged file behind.
TEST_F(PackFileTest, AFailingWriteNamesItsReasonAndChangesNothing)
{
    writeAll(base() + QStringLiteral("/config.ini"), QByteArray(3000000, 'n'));
    const QString pack = path(QStringLiteral("p.xpz"));
    ASSERT_TRUE(PackFiles(base(), {QStringLiteral("config.ini")}, pack));
    writeAll(target() + QStringLiteral("/config.ini"), "old");
    // The expected reason texts name insufficient disk space, a disk read/write error and an
    // exhausted disk quota, matching ENOSPC, EIO and EDQUOT.
    const TStageFault faults[] = {
        {FileFault::Op::Create, ENOSPC, "磁盘空间不足"}, {FileFault::Op::Write, ENOSPC, "磁盘空间不足"},
        {FileFault::Op::Write, EIO, "磁盘读写错误"},     {FileFault::Op::Sync, EIO, "磁盘读写错误"},
        {FileFault::Op::Sync, EDQUOT, "磁盘配额已用完"}, {FileFault::Op::Close, EIO, "磁盘读写错误"},
    };
    for (const TStageFault& fault : faults) {
        g_stageFault = fault;
        FileFault::setHook(&failStagedStep);
        QString error;
        EXPECT_FALSE(UnpackFiles(pack, target(), &error)) << fault.reason;
        // The hook is cleared before the checks, so later iterations and later tests run without a
        // stale fault.
        FileFault::setHook(nullptr);
        EXPECT_TRUE(error.contains(QString::fromUtf8(fault.reason))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << error.toStdString();
        EXPECT_EQ(readAll(target() + QStringLiteral("/config.ini")), QByteArray("old"));
        // No staged file is left in the target, hidden ones included.
        EXPECT_EQ(tree(target()), QStringList({QStringLiteral("config.ini")}));
    }
}

// What a killed unpack leaves (staged files and the second names of replaced
// targets, anywhere below the folder) goes at the next start; files that only
// look alike stay.
TEST_F(PackFileTest, LeftoversOfAKilledUnpackAreRemovedAtTheNextStart)
{
    // A leftover is a dot-prefixed name followed by ".unpack-" and up to 8 hex digits, optionally
    // ending in ".old"; the kept names break this with a word, a missing dot, 9 digits or a ".bak"
    // suffix.
    const QStringList leftovers = {QStringLiteral("Media/.背景.jpg.unpack-1a2b3c4d"),
                                   QStringLiteral(".config.ini.unpack-ff"),
                                   QStringLiteral("Music/Start/.a.mp3.unpack-0badf00d.old")};
    const QStringList kept = {QStringLiteral("Media/背景.jpg"), QStringLiteral(".config.ini.unpack-plan"),
                              QStringLiteral("config.ini.unpack-1a2b"), QStringLiteral("Media/.x.unpack-123456789"),
                              QStringLiteral("Template/.模板.unpack-12ab.bak")};
    for (const QString& name : leftovers + kept) {
        writeAll(target() + u'/' + name, "x");
    }
    // The return value is the number of files removed, here 3.
    EXPECT_EQ(RemoveStaleUnpackFiles(target()), leftovers.size());
    for (const QString& name : leftovers) {
        EXPECT_FALSE(QFileInfo::exists(target() + u'/' + name)) << name.toStdString();
    }
    for (const QString& name : kept) {
        EXPECT_TRUE(QFileInfo::exists(target() + u'/' + name)) << name.toStdString();
    }

    // The program's start does it once it holds the folder.
    writeAll(target() + u'/' + leftovers.first(), "x");
    {
        // The object ends with its block, so the checks below run after it is gone.
        TfrmPublic data(target());
        TDrawStartup::Start(data);
        ASSERT_TRUE(data.ownsFolder()) << data.startupErrors().join(u'\n').toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target() + u'/' + leftovers.first()));
    EXPECT_TRUE(QFileInfo::exists(target() + u'/' + kept.first()));
}
