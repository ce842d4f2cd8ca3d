// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportReaders.h"

#include "core/export/ExportCell.h"
#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ExportSheetName, WorkbooksCarryTheTablesSheetName)
{
    struct Case
    {
        QString wanted;
        QString written;
    };
    // Cases: a name kept as is, an empty name replaced by the default, forbidden characters
    // removed, and a 40-character name cut to 31.
    const Case cases[] = {
        {u"中奖名单"_s, u"中奖名单"_s},
        {QString(), u"Sheet1"_s},
        // Excel refuses these characters and names over 31 characters.
        {u"a[b]:c*d?e/f\\g"_s, u"abcdefg"_s},
        {QString(40, u'名'), QString(31, u'名')},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Case& c : cases) {
        // The name helper is checked directly, then through both workbook writers.
        EXPECT_EQ(ExportCell::sheetName(c.wanted), c.written);
        TExportTable table;
        table.sheetName = c.wanted;
        table.titles = {u"奖项名称"_s, u"领奖"_s};
        table.rows.append({u"一等奖"_s, u"√"_s});
        for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
            // ++n gives each workbook its own file name: 1.xls, 2.xlsx, 3.xls and so on.
            const QString path = dir.filePath(u"%1.%2"_s.arg(++n).arg(suffix));
            QString error;
            ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);
            const TReadSheet sheet = suffix == u"xls" ? readXls(path) : readXlsx(path);
            ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
            // Each workbook must hold exactly one sheet, under the cleaned name.
            EXPECT_EQ(sheet.sheetNames, QStringList{c.written}) << qPrintable(path);
            EXPECT_EQ(sheet.text(1, 0), u"一等奖"_s);
            EXPECT_EQ(sheet.text(1, 1), u"√"_s);
        }
    }
}
