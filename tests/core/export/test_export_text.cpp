// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/TExportTable.h"
#include "core/export/TextExport.h"

#include <QDateTime>

#include <gtest/gtest.h>

// Every row is cut or padded to the six titles. The one-value row gains five empty fields, and the
// seven-value row loses its seventh value. Booleans are written as True or False, a null as an
// empty field, a date and time with seconds, and a plain date without time.
TEST(TextExport, WritesGbkTabSeparatedRowsWithCrLfAndNoTitles)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("n"),    QStringLiteral("d"),
                    QStringLiteral("b"),         QStringLiteral("备注"), QStringLiteral("中奖时间")};
    table.rows.append(
        {QStringLiteral("张三"), 1, 2.5, true, QVariant(), QDateTime(QDate(2024, 1, 31), QTime(20, 15, 3))});
    table.rows.append({QStringLiteral("0002"), qint64(-7), 0.1, false, QStringLiteral("三"), QDate(2024, 2, 1)});
    // Short rows are padded, values beyond the titles dropped.
    table.rows.append({QStringLiteral("x")});
    // Values beyond the sixth title are dropped, so 7 never appears in the output.
    table.rows.append({1, 2, 3, 4, 5, 6, 7});

    // 张 D5C5, 三 C8FD in GBK.
    const QByteArray expected = QByteArray("\xD5\xC5\xC8\xFD\t1\t2.5\tTrue\t\t2024-01-31 20:15:03\r\n"
                                           "0002\t-7\t0.1\tFalse\t\xC8\xFD\t2024-02-01\r\n"
                                           "x\t\t\t\t\t\r\n"
                                           "1\t2\t3\t4\t5\t6\r\n");
    EXPECT_EQ(TextExport::tabText(table), expected);
}

// A field is wrapped in double quotes when it contains a tab, LF, CR or double quote, and inner
// quotes are doubled. For example, 5" TV becomes "5"" TV", and a lone quote becomes four quote
// characters. Plain and empty values stay unquoted.
TEST(TextExport, QuotesFieldsThatHoldTabsLineBreaksOrQuotes)
{
    struct Case
    {
        QString value;
        QByteArray field;
    };
    const Case cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QString(), ""},
        {QStringLiteral("a\tb"), "\"a\tb\""},
        {QStringLiteral("line1\nline2"), "\"line1\nline2\""},
        {QStringLiteral("line1\r\nline2"), "\"line1\r\nline2\""},
        {QStringLiteral("5\" TV"), "\"5\"\" TV\""},
        {QStringLiteral("\""), "\"\"\"\""},
    };
    for (const Case& c : cases) {
        TExportTable table;
        table.titles = {QStringLiteral("a"), QStringLiteral("b")};
        table.rows.append({c.value, QStringLiteral("next")});
        // The fixed second column shows that the field ends where expected and is still followed
        // by a tab and CR LF.
        EXPECT_EQ(TextExport::tabText(table), QByteArray(c.field + "\tnext\r\n")) << qPrintable(c.value);
    }
}

// The titles are never written, so a table without rows produces zero bytes.
TEST(TextExport, EmptyTableGivesAnEmptyFile)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注")};
    EXPECT_TRUE(TextExport::tabText(table).isEmpty());
}
