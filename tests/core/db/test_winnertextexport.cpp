// SPDX-License-Identifier: GPL-3.0-or-later
#include "DbTestFixture.h"

#include "core/db/TWinnerTextExport.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Tests the plain-text winner export against a database fixture that seeds one named candidate and
// three winner batches. Each test calls ExportLastWinners, mostly through run with one of three
// modes, then reads the written file back and often decodes it from GBK. As the expected file
// names and headers show, mode 2 writes every batch, mode 1 the batches of the latest winner's
// prize and mode 0 only the latest batch. The remaining tests cover the target folder: how far it
// is created, the fall-back to the documents folder, and paths that cannot be written, which are
// skipped without an error.
const QDateTime kNow(QDate(2024, 1, 20), QTime(20, 15, 0));
// An 81-character dash line that frames each header and separates the blocks in the expected text.
const QString kRule = QString(81, u'-');

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class WinnerTextExportTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Only 001 gets a name, so its line reads "001 张三" while the lines for 002 and 003 end in
        // a bare space.
        addCandidate(u"001"_s, 1, std::nullopt, u"张三"_s);
        addWinners(0, u"一等奖"_s, 1, {u"001"_s});
        addWinners(1, u"二等奖"_s, 1, {u"003"_s});
        // Added last, this second-batch redraw of 一等奖 is the latest winner, which picks the file
        // name in modes 0 and 1; its header title gains (补抽).
        addWinners(0, u"一等奖"_s, 2, {u"002"_s}, true);
        // Not created here: the export makes this folder itself, one level deep.
        m_folder = m_dir.filePath(u"export"_s);
    }

    bool run(int mode, QString* written, QString* error = nullptr)
    {
        QString ignored;
        // Gives the export a string to write its message into even when the caller passes no error
        // pointer.
        return TWinnerTextExport::ExportLastWinners(*m_winners, m_folder, mode, kNow, error ? error : &ignored,
                                                    written);
    }

    QString m_folder;
};

TEST_F(WinnerTextExportTest, AllModeWritesOneBlockPerPrizeAndBatchInGbkCrlf)
{
    QString written;
    QString error;
    ASSERT_TRUE(run(2, &written, &error)) << error.toStdString();
    EXPECT_EQ(written, QDir(m_folder).filePath(u"中奖名单.txt"_s));

    // Every header counts the three rows of the whole export.
    const QString expected = kRule + u"\r\n"_s
        + u" 奖项名称:一等奖  批次:1  中奖人数:3  中奖时间:2024-01-20 20:15:00\r\n"_s + kRule + u"\r\n"_s
        + u"001 张三\r\n"_s + kRule + u"\r\n"_s
        + u" 奖项名称:一等奖(补抽)  批次:2  中奖人数:3  中奖时间:2024-01-20 20:15:00\r\n"_s + kRule + u"\r\n"_s
        + u"002 \r\n"_s + kRule + u"\r\n"_s
        + u" 奖项名称:二等奖  批次:1  中奖人数:3  中奖时间:2024-01-20 20:15:00\r\n"_s + kRule + u"\r\n"_s
        + u"003 \r\n"_s;
    const QByteArray bytes = readFile(written);
    // Compared as raw bytes, so both the GBK encoding and the CRLF line ends are checked.
    EXPECT_EQ(bytes, TextCodec::toGbk(expected));
    // 奖 is BD B1 in GBK: the file is not UTF-8.
    EXPECT_TRUE(bytes.contains("\xBD\xB1"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("奖").toUtf8()));
}

TEST_F(WinnerTextExportTest, BatchAndPrizeModesNameTheFileAfterTheLatestWinner)
{
    QString written;
    ASSERT_TRUE(run(0, &written));
    // Mode 0 names the file after the prize and batch of the latest winner.
    EXPECT_EQ(QFileInfo(written).fileName(), u"一等奖(第2批)中奖名单.txt");
    const QString batchText = TextCodec::fromGbk(readFile(written));
    EXPECT_TRUE(batchText.contains(u" 奖项名称:一等奖(补抽)  批次:2  中奖人数:1  "));
    EXPECT_FALSE(batchText.contains(u"001"));

    ASSERT_TRUE(run(1, &written));
    EXPECT_EQ(QFileInfo(written).fileName(), u"一等奖中奖名单.txt");
    const QString prizeText = TextCodec::fromGbk(readFile(written));
    // Both 一等奖 batches are listed, and each header counts the two rows of this export rather than
    // its own batch.
    EXPECT_EQ(prizeText.count(u"中奖人数:2"), 2);
    EXPECT_FALSE(prizeText.contains(u"003"));
}

TEST_F(WinnerTextExportTest, PrizeTitleCannotLeaveTheExportFolder)
{
    // Prize index 2, whose title holds a path step and quotes; as the latest winner it names the
    // mode-1 file.
    addWinners(2, u"../\"特\"奖"_s, 1, {u"009"_s});
    QString written;
    ASSERT_TRUE(run(1, &written));
    EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(m_folder).absoluteFilePath());
    // Only the slash becomes an underscore; the dots and quotes stay, while the header keeps the
    // title unchanged.
    EXPECT_EQ(QFileInfo(written).fileName(), u".._\"特\"奖中奖名单.txt");
    EXPECT_TRUE(TextCodec::fromGbk(readFile(written)).contains(u"奖项名称:../\"特\"奖  批次:1"));
}

TEST_F(WinnerTextExportTest, FolderIsCreatedOneLevelOnly)
{
    QString written;
    QString error;
    m_folder = m_dir.filePath(u"a/b"_s);
    // The parent a does not exist yet, and only one missing level is made, so the call fails with
    // a message and no path.
    EXPECT_FALSE(run(2, &written, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(written.isEmpty());

    m_folder = m_dir.filePath(u"a"_s);
    ASSERT_TRUE(run(2, &written, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(written));

    // No folder set: nothing to do, no error.
    m_folder.clear();
    EXPECT_TRUE(run(2, &written));
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(WinnerTextExportTest, LockedFileIsSkippedSilently)
{
    ASSERT_TRUE(QDir().mkdir(m_folder));
    const QString path = QDir(m_folder).filePath(u"中奖名单.txt"_s);

    // Something at the path that cannot be opened for writing: the export
    // leaves it alone and reports no error.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_TRUE(TWinnerTextExport::isFileLockedForExport(path));
    QString written;
    QString error;
    EXPECT_TRUE(run(2, &written, &error)) << error.toStdString();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_FALSE(TWinnerTextExport::isFileLockedForExport(path));
}

TEST_F(WinnerTextExportTest, ReadOnlyFileIsSkippedSilently)
{
    ASSERT_TRUE(QDir().mkdir(m_folder));
    const QString path = QDir(m_folder).filePath(u"中奖名单.txt"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("open in an editor");
    f.close();
    // Owner read only; a user who may still write such files makes the check false, and the test
    // is then skipped.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    if (!TWinnerTextExport::isFileLockedForExport(path)) {
        GTEST_SKIP() << "this user may write read-only files";
    }
    QString written;
    QString error;
    EXPECT_TRUE(run(2, &written, &error)) << error.toStdString();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("open in an editor"));
}

// Uses the bare fixture, so no winners exist and every mode returns true without writing a file.
TEST_F(DbTest, ExportWithoutWinnersWritesNothing)
{
    const QString folder = m_dir.filePath(u"export"_s);
    for (int mode : {0, 1, 2}) {
        QString written;
        QString error;
        EXPECT_TRUE(TWinnerTextExport::ExportLastWinners(*m_winners, folder, mode, kNow, &error, &written));
        EXPECT_TRUE(written.isEmpty()) << mode;
    }
}

TEST_F(WinnerTextExportTest, WindowsOrRelativeFoldersExportToTheDocumentsFolderAndSaySoOnce)
{
    // The documents folder of a user whose home is a scratch folder.
    const QByteArray home = qgetenv("HOME");
    const QString scratch = m_dir.filePath(u"home"_s);
    ASSERT_TRUE(QDir().mkpath(scratch));
    // Redirecting HOME makes DefaultFolder resolve under the scratch folder, and the working
    // directory becomes m_dir so a relative setting would land inside it.
    qputenv("HOME", scratch.toLocal8Bit());
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));

    const QString documents = TWinnerTextExport::DefaultFolder();
    EXPECT_TRUE(documents.startsWith(scratch)) << documents.toStdString();
    // Drive letters and a backslashed relative path are not used as folders here; each falls back
    // to the documents folder.
    for (const QString& setting : {u"D:\\"_s, u"d:\\抽奖\\名单"_s, u"export\\名单"_s, u"E:"_s}) {
        QString error;
        QString written;
        QString notice;
        EXPECT_TRUE(TWinnerTextExport::ExportLastWinners(*m_winners, setting, 2, kNow, &error, &written, &notice))
            << error.toStdString();
        EXPECT_EQ(written, QDir(documents).filePath(u"中奖名单.txt"_s)) << setting.toStdString();
        EXPECT_TRUE(notice.contains(setting)) << setting.toStdString();
        EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(documents)));
        // The next round says nothing more.
        EXPECT_TRUE(TWinnerTextExport::ExportLastWinners(*m_winners, setting, 2, kNow, &error, &written, &notice));
        EXPECT_TRUE(notice.isEmpty()) << setting.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"D:"_s))) << "no folder named after a drive";
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"export"_s)));

    // A full path of this machine is used as it is, without a word.
    QString error;
    QString written;
    QString notice;
    EXPECT_TRUE(TWinnerTextExport::ExportLastWinners(*m_winners, m_folder, 2, kNow, &error, &written, &notice));
    EXPECT_EQ(written, QDir(m_folder).filePath(u"中奖名单.txt"_s));
    EXPECT_TRUE(notice.isEmpty());

    // Restores the process-wide state the test changed.
    QDir::setCurrent(working);
    qputenv("HOME", home);
}
