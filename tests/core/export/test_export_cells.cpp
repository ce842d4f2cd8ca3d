// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/ExportCell.h"
#include "core/export/TExportTable.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

// Unit tests for the spreadsheet cell helpers and the table builder: toExcelSerial's day numbering
// and date range, classify's choice between empty, number and text cells, capCellText's cut at
// kMaxCellText, and fromQuery's titles, nulls and rewinding. The serial cases fix the count:
// 1900-01-01 is 1, noon adds 0.5 and 18:00 adds 0.75, and dates after the phantom 29 February are
// one higher than a plain day count, so 1900-03-01 is 61. Dates before 1900 and invalid dates
// fail.
TEST(ExportCell, ExcelSerialsFollowTheNineteenHundredDateSystem)
{
    struct Case
    {
        QDate date;
        QTime time;
        bool ok;
        double serial;
    };
    const Case cases[] = {
        {QDate(1900, 1, 1), QTime(), true, 1},
        {QDate(1900, 2, 28), QTime(), true, 59},
        // Excel's phantom 1900-02-29 is serial 60.
        {QDate(1900, 3, 1), QTime(), true, 61},
        {QDate(2024, 1, 31), QTime(12, 0), true, 45322.5},
        {QDate(2024, 1, 31), QTime(18, 0, 0), true, 45322.75},
        {QDate(1899, 12, 31), QTime(), false, 0},
        {QDate(), QTime(), false, 0},
    };
    for (const Case& c : cases) {
        // Preset to -1 so a success that writes nothing shows up as a wrong serial.
        double serial = -1;
        EXPECT_EQ(ExportCell::toExcelSerial(c.date, c.time, &serial), c.ok) << qPrintable(c.date.toString());
        if (c.ok) {
            EXPECT_DOUBLE_EQ(serial, c.serial) << qPrintable(c.date.toString());
        }
    }
}

TEST(ExportCell, ValuesThatNoSpreadsheetNumberHoldsBecomeText)
{
    using ExportCell::Kind;
    const QDateTime beforeExcel(QDate(1899, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(ExportCell::classify(beforeExcel).kind, Kind::ckText);
    // Too early for a serial, the date-time is written as text in yyyy-MM-dd hh:mm:ss form.
    EXPECT_EQ(ExportCell::classify(beforeExcel).text, u"1899-01-02 03:04:05");
    EXPECT_EQ(ExportCell::classify(qQNaN()).kind, Kind::ckText);
    EXPECT_EQ(ExportCell::classify(QVariant()).kind, Kind::ckEmpty);
    // A typed but null variant is empty too, not zero.
    EXPECT_EQ(ExportCell::classify(QVariant(QMetaType::fromType<int>())).kind, Kind::ckEmpty);
    // 2^40 needs more than 32 bits but is still classified as a number.
    EXPECT_EQ(ExportCell::classify(QVariant(qint64(1) << 40)).kind, Kind::ckNumber);
}

TEST(ExportCell, CellTextIsCutAtExcelsLimitWithoutSplittingASurrogatePair)
{
    const QString plain(ExportCell::kMaxCellText + 10, u'x');
    EXPECT_EQ(ExportCell::capCellText(plain).size(), ExportCell::kMaxCellText);

    // An emoji whose high half would be the last unit kept.
    QString pair(ExportCell::kMaxCellText - 1, u'x');
    pair += QString::fromUtf16(u"\U0001F600") + u"tail";
    const QString capped = ExportCell::capCellText(pair);
    EXPECT_EQ(capped.size(), ExportCell::kMaxCellText - 1);
    EXPECT_FALSE(capped.back().isHighSurrogate());
}

TEST(ExportTable, FromQueryTakesAliasesAsTitlesAndKeepsNulls)
{
    // A named connection to an in-memory database keeps this test apart from any default
    // connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("export_fromquery"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("create table users (ID integer primary key, Number text, Memo text)")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("insert into users (Number, Memo) values ('张三', '销售部'), ('0002', null)")));
        // Bracketed aliases become the titles, and ID, which has no alias, keeps its column name.
        ASSERT_TRUE(
            q.exec(QStringLiteral("select [Number] as [号码/姓名], [Memo] as [备注], ID from users order by ID")))
            << qPrintable(q.lastError().text());

        TExportTable table = TExportTable::fromQuery(q);
        EXPECT_EQ(table.titles,
                  (QStringList{QStringLiteral("号码/姓名"), QStringLiteral("备注"), QStringLiteral("ID")}));
        ASSERT_EQ(table.rows.size(), 2);
        EXPECT_EQ(table.rows[0][0].toString(), u"张三");
        EXPECT_EQ(table.rows[0][1].toString(), u"销售部");
        EXPECT_EQ(table.rows[1][0].toString(), u"0002");
        // An SQL null stays a null QVariant rather than becoming an empty string.
        EXPECT_TRUE(table.rows[1][1].isNull());
        EXPECT_EQ(table.rows[1][2].toInt(), 2);

        // A query that was already read is rewound, not taken from its end.
        table = TExportTable::fromQuery(q);
        EXPECT_EQ(table.rows.size(), 2);
    }
    db.close();
    // Dropping this handle first leaves no copy of the connection in use when it is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("export_fromquery"));
}
