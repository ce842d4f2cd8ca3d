// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportReaders.h"

#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"
#include "core/export/TextExport.h"
#include "storage/TextCodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a six-column table whose values vary with the row index i so that readers can tell rows
// apart. The prize cycles through i % 5 + 1, the winner is i + 1 zero-padded to five digits, and
// every row with i % 3 == 0 gets a null remark. The batch is i / 10 + 1, and each row's time is
// one second after the previous row's.
TExportTable winners(int rows)
{
    TExportTable table;
    table.titles = {QStringLiteral("奖项名称"), QStringLiteral("奖品"), QStringLiteral("中奖者"),
                    QStringLiteral("备注"),     QStringLiteral("批次"), QStringLiteral("中奖时间")};
    const QDateTime start(QDate(2024, 1, 31), QTime(20, 0));
    for (int i = 0; i < rows; ++i) {
        // For i = 9999 this gives prize 5, winner "10000", a null remark (9999 % 3 == 0), batch
        // 1000 and the start time plus 9999 seconds.
        table.rows.append({QStringLiteral("%1等奖").arg(i % 5 + 1), QStringLiteral("行李包"),
                           QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')),
                           i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("销售部 %1").arg(i)), i / 10 + 1,
                           start.addSecs(i)});
    }
    return table;
}

// An unreadable file yields an empty array rather than an error, so the comparison that follows
// fails with the bytes shown.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns from the helper only; the calling test keeps running and
// fails later on the missing content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden entries are included and "." and ".." are left out, so any leftover file counts, even one
// whose name starts with a dot.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Loops over these suffixes expect exactly three files in the folder afterwards, one per suffix.
const char* const kExtensions[] = {".xls", ".xlsx", ".txt"};

} // namespace

// Suffixes in upper and mixed case must pick the same writer as lower case.
TEST(ExportTableToFile, ExtensionChoosesTheFormatWhateverItsCase)
{
    const TExportTable table = winners(3);
    QTemporaryDir dir;
    QString error;

    for (const char* name : {"a.TXT", "b.Txt"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);
        // The text format is checked byte for byte against the text writer's own output, so the
        // file is exactly what tabText produces.
        EXPECT_EQ(fileBytes(path), TextExport::tabText(table)) << name;
    }
    for (const char* name : {"c.XLS", "d.Xls"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);
        const TReadSheet sheet = readXls(path);
        EXPECT_TRUE(sheet.error.isEmpty()) << name;
        // Four rows are the title row plus the three data rows of winners(3).
        EXPECT_EQ(sheet.rowCount, 4) << name;
    }
    const QString xlsx = dir.filePath(QStringLiteral("e.XlsX"));
    ASSERT_TRUE(ExportTableToFile(table, xlsx, &error)) << qPrintable(error);
    EXPECT_EQ(readXlsx(xlsx).rowCount, 4);
}

// A suffix is only accepted as the last one and written exactly: ".txt.bak", "xls " with a
// trailing space, no suffix, and near names such as ".xlsm" all fail.
TEST(ExportTableToFile, UnknownExtensionWritesNothing)
{
    QTemporaryDir dir;
    for (const char* name : {"list.csv", "list.xlsm", "list", "list.txt.bak", "list.xls "}) {
        QString error;
        EXPECT_FALSE(ExportTableToFile(winners(2), dir.filePath(QString::fromLatin1(name)), &error)) << name;
        EXPECT_TRUE(error.contains(u"不支持的导出文件类型")) << qPrintable(error);
    }
    // The folder must stay empty, so the type check runs before anything is created on disk.
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << qPrintable(entries(dir.path()).join(u' '));
}

// Each format must overwrite a file that already holds other bytes.
TEST(ExportTableToFile, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    for (const char* ext : kExtensions) {
        const QString path = dir.filePath(QStringLiteral("名单") + QString::fromLatin1(ext));
        writeFile(path, "previous export");
        QString error;
        ASSERT_TRUE(ExportTableToFile(winners(5), path, &error)) << ext << qPrintable(error);
        EXPECT_NE(fileBytes(path), QByteArray("previous export")) << ext;
    }
    // Three entries, one per format, show that no temporary file is left beside the exports.
    EXPECT_EQ(entries(dir.path()).size(), 3) << qPrintable(entries(dir.path()).join(u' '));
    // Six rows are the five data rows of winners(5) plus the title row.
    EXPECT_EQ(readXls(dir.filePath(QStringLiteral("名单.xls"))).rowCount, 6);
    EXPECT_EQ(readXlsx(dir.filePath(QStringLiteral("名单.xlsx"))).rowCount, 6);
    // Exports are for other people to open, not private like a temporary file.
    EXPECT_TRUE(QFile::permissions(dir.filePath(QStringLiteral("名单.xlsx"))) & QFileDevice::ReadOther);
}

TEST(ExportTableToFile, FailureLeavesTheTargetAndFolderAsTheyWere)
{
    QTemporaryDir dir;
    // A target that is a folder with content cannot be replaced by a file:
    // every format fails at its last step and must clean up.
    for (const char* ext : kExtensions) {
        // The target name is taken by a folder, which a file cannot replace.
        const QString target = dir.filePath(QStringLiteral("occupied") + QString::fromLatin1(ext));
        ASSERT_TRUE(QDir().mkpath(target));
        // The file inside the folder makes it non-empty.
        writeFile(target + QStringLiteral("/keep.txt"), "kept");
        QString error;
        EXPECT_FALSE(ExportTableToFile(winners(10), target, &error)) << ext;
        EXPECT_FALSE(error.isEmpty()) << ext;
        // The folder's content must come through the failed export unchanged.
        EXPECT_EQ(fileBytes(target + QStringLiteral("/keep.txt")), QByteArray("kept")) << ext;
    }
    // Only the three occupied folders remain: no half-written or temporary file survives a
    // failure.
    EXPECT_EQ(entries(dir.path()).size(), 3) << qPrintable(entries(dir.path()).join(u' '));

    // A folder that cannot exist because a file has its name.
    writeFile(dir.filePath(QStringLiteral("plain")), "file");
    // The parent "plain" is a file, so the folder "plain/" cannot be created.
    for (const char* ext : kExtensions) {
        QString error;
        EXPECT_FALSE(
            ExportTableToFile(winners(1), dir.filePath(QStringLiteral("plain/x") + QString::fromLatin1(ext)), &error))
            << ext;
        EXPECT_FALSE(error.isEmpty()) << ext;
    }
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("plain"))), QByteArray("file"));
    // Four entries are the three folders plus the file "plain".
    EXPECT_EQ(entries(dir.path()).size(), 4) << qPrintable(entries(dir.path()).join(u' '));
}

TEST(ExportTableToFile, ReadOnlyFolderKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* ext : kExtensions) {
        writeFile(folder + QStringLiteral("/old") + QString::fromLatin1(ext), "old");
    }
    // Restoring these rights lets QTemporaryDir delete the folder afterwards.
    const auto writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Owner read and execute without write: existing files stay readable, but nothing can be
    // created, renamed or removed in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // If the probe can still be created, folder permissions do not stop this user, and the test
    // would prove nothing.
    if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        // Write access is restored before skipping so that the temporary folder can still be
        // removed.
        QFile::setPermissions(folder, writable);
        GTEST_SKIP() << "folder permissions do not apply to this user (root)";
    }
    for (const char* ext : kExtensions) {
        const QString path = folder + QStringLiteral("/old") + QString::fromLatin1(ext);
        QString error;
        EXPECT_FALSE(ExportTableToFile(winners(3), path, &error)) << ext;
        EXPECT_EQ(fileBytes(path), QByteArray("old")) << ext;
    }
    // Only the three old files remain, so no temporary file was left behind after the refusal.
    EXPECT_EQ(entries(folder).size(), 3);
    // Restored at the end so that QTemporaryDir can clean up.
    QFile::setPermissions(folder, writable);
}

TEST(ExportTableToFile, TenThousandRowsInEveryFormat)
{
    const int rows = 10000;
    const TExportTable table = winners(rows);
    QTemporaryDir dir;
    QString error;

    const QString txt = dir.filePath(QStringLiteral("w.txt"));
    ASSERT_TRUE(ExportTableToFile(table, txt, &error)) << qPrintable(error);
    const QByteArray text = fileBytes(txt);
    // The text format writes no title line and ends every row with CR LF, so the count of line
    // ends equals the row count.
    EXPECT_EQ(text.count("\r\n"), rows);
    // The last row is i = 9999: prize 5, winner 10000, an empty remark field, batch 1000, and
    // 20:00 plus 9999 seconds, which is 22:46:39.
    EXPECT_TRUE(text.endsWith(TextCodec::toGbk(u"5等奖\t行李包\t10000\t\t1000\t2024-01-31 22:46:39\r\n")));

    for (const QString& name : {QStringLiteral("w.xls"), QStringLiteral("w.xlsx")}) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);
        // "w.xlsx" ends in "x" and goes to the xlsx reader; "w.xls" goes to the xls reader.
        const TReadSheet sheet = name.endsWith(u"x") ? readXlsx(path) : readXls(path);
        ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
        // One extra row for the titles.
        EXPECT_EQ(sheet.rowCount, rows + 1) << qPrintable(name);
        EXPECT_EQ(sheet.text(0, 2), u"中奖者");
        // Sheet row r holds table row r - 1, because sheet row 0 holds the titles. The first, a
        // middle and the last data row are sampled.
        for (int r : {1, 5000, rows}) {
            EXPECT_EQ(sheet.text(r, 0), table.rows[r - 1][0].toString()) << qPrintable(name) << r;
            EXPECT_EQ(sheet.text(r, 2), table.rows[r - 1][2].toString()) << qPrintable(name) << r;
            // The remark is null when (r - 1) % 3 == 0: r = 1 and r = 10000 compare an empty cell
            // with an empty string, and r = 5000 compares real text.
            EXPECT_EQ(sheet.text(r, 3), table.rows[r - 1][3].toString()) << qPrintable(name) << r;
            // The batch goes in as an integer and must read back as a number, not as text.
            EXPECT_EQ(sheet.cell(r, 4).number, table.rows[r - 1][4].toDouble()) << qPrintable(name) << r;
            // The time column must come back typed as a date, not as a number or text.
            EXPECT_EQ(sheet.cell(r, 5).type, TReadCell::Type::Date) << qPrintable(name) << r;
        }
    }
}
