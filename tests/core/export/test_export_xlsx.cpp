// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportReaders.h"

#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(XlsxExport, CellsReadBackWithTitlesChineseNumbersAndDates)
{
    TExportTable table;
    table.titles = {QStringLiteral("奖项名称"), QStringLiteral("中奖者"), QStringLiteral("批次"),
                    QStringLiteral("金额"),     QStringLiteral("已领"),   QStringLiteral("中奖时间"),
                    QStringLiteral("日期")};
    table.rows.append({QStringLiteral("一等奖(补抽)"), QStringLiteral("张三"), 1, 2.5, true,
                       QDateTime(QDate(2024, 1, 31), QTime(18, 0)), QDate(2024, 2, 1)});
    table.rows.append(
        {QStringLiteral("a\tb\nc <&>"), QVariant(), qint64(1) << 40, -0.125, false, QVariant(), QVariant()});

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An upper-case suffix must still choose the xlsx writer.
    const QString path = dir.filePath(QStringLiteral("中奖名单.XLSX"));
    QString error;
    ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);

    const TReadSheet sheet = readXlsx(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
    EXPECT_EQ(sheet.sheetNames, QStringList{QStringLiteral("Sheet1")});
    // Three rows are two data rows plus the titles.
    EXPECT_EQ(sheet.rowCount, 3);
    EXPECT_EQ(sheet.columnCount, 7);
    for (int c = 0; c < table.titles.size(); ++c) {
        EXPECT_EQ(sheet.cell(0, c).type, TReadCell::Type::Text);
        EXPECT_EQ(sheet.text(0, c), table.titles[c]);
    }
    struct Expect
    {
        int row;
        int column;
        TReadCell::Type type;
        QString text;
    };
    using T = TReadCell::Type;
    const Expect expected[] = {
        {1, 0, T::Text, QStringLiteral("一等奖(补抽)")},
        {1, 1, T::Text, QStringLiteral("张三")},
        {1, 2, T::Number, QStringLiteral("1")},
        {1, 3, T::Number, QStringLiteral("2.5")},
        {1, 4, T::Boolean, QStringLiteral("TRUE")},
        {1, 5, T::Date, QStringLiteral("45322.75")},
        {1, 6, T::Date, QStringLiteral("45323")},
        {2, 0, T::Text, QStringLiteral("a\tb\nc <&>")},
        {2, 1, T::Empty, QString()},
        {2, 2, T::Number, QStringLiteral("1099511627776")},
        {2, 3, T::Number, QStringLiteral("-0.125")},
        {2, 4, T::Boolean, QStringLiteral("FALSE")},
        {2, 5, T::Empty, QString()},
    };
    for (const Expect& e : expected) {
        const TReadCell cell = sheet.cell(e.row, e.column);
        EXPECT_EQ(cell.type, e.type) << e.row << "," << e.column;
        EXPECT_EQ(cell.text, e.text) << e.row << "," << e.column;
    }
}

TEST(XlsxExport, EmptyTableWritesTheTitlesOnly)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    QString error;
    ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);

    const TReadSheet sheet = readXlsx(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
    // With no data rows, only the title row exists.
    EXPECT_EQ(sheet.rowCount, 1);
    EXPECT_EQ(sheet.text(0, 0), u"号码/姓名");
    EXPECT_EQ(sheet.text(0, 1), u"备注");
}
