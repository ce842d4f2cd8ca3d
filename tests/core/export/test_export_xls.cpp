// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportReaders.h"

#include "core/export/ExportTableToFile.h"
#include "core/export/TExportTable.h"
#include "core/export/XlsExport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One BIFF record as found in the stream: its type, where its header starts, and the body without
// the four header bytes.
struct TRecord
{
    quint16 type;
    qsizetype offset; // of the record header in the stream
    QByteArray body;
};

// Splits a BIFF stream into records; empty when a length runs past the end.
QList<TRecord> records(const QByteArray& stream)
{
    QList<TRecord> out;
    qsizetype at = 0;
    // Each record needs a full four-byte header: a little-endian type followed by a little-endian
    // body length.
    while (at + 4 <= stream.size()) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        // A body that runs past the end makes the whole split fail, not just the last record.
        if (at + 4 + length > stream.size()) {
            return {};
        }
        out.append({type, at, stream.mid(at + 4, length)});
        at += 4 + length;
    }
    // Trailing bytes too short for a header also fail the split. For example, two stray bytes stop
    // the loop with at two short of the size.
    return at == stream.size() ? out : QList<TRecord>();
}

// The values cover each numeric case of the writer. 1 fits the 30-bit signed RK form, whose limits
// are -536870912 and 536870911. The value -536870913, 1 << 40, 1e300 and the fractions do not fit
// in that form. The table also covers text with a tab and newline, non-Latin letters, an emoji
// stored as a surrogate pair, nulls, and an empty string.
TExportTable mixedTable()
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注"), QStringLiteral("批次"),
                    QStringLiteral("金额"),      QStringLiteral("已领"), QStringLiteral("中奖时间"),
                    QStringLiteral("日期")};
    table.rows.append({QStringLiteral("张三"), QStringLiteral("销售部"), 1, 2.5, true,
                       QDateTime(QDate(2024, 1, 31), QTime(20, 15, 3)), QDate(2024, 2, 1)});
    // Integers outside the 30-bit RK range, both RK limits, nulls.
    table.rows.append({QStringLiteral("0002"), QVariant(), qint64(1) << 40, -0.125, false, QVariant(), QVariant()});
    table.rows.append({QStringLiteral("Zoë Müller"), QStringLiteral("emoji \U0001F600"), -536870912, 536870911,
                       QVariant(), QVariant(), QVariant()});
    table.rows.append(
        {QStringLiteral("a\tb\nc"), QString(), qint64(-536870913), 1e300, QVariant(), QVariant(), QVariant()});
    return table;
}

} // namespace

TEST(XlsExport, CellsReadBackWithTitlesChineseNumbersAndDates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("中奖名单.xls"));
    QString error;
    // The sheet name is left unset here, so the workbook must fall back to Sheet1.
    ASSERT_TRUE(ExportTableToFile(mixedTable(), path, &error)) << qPrintable(error);

    const TReadSheet sheet = readXls(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
    EXPECT_EQ(sheet.sheetNames, QStringList{QStringLiteral("Sheet1")});
    // Five rows are four data rows plus the titles; seven columns match the seven titles.
    EXPECT_EQ(sheet.rowCount, 5);
    EXPECT_EQ(sheet.columnCount, 7);

    const QStringList titles = mixedTable().titles;
    for (int c = 0; c < titles.size(); ++c) {
        // Titles must be stored as text cells, even in the numeric columns.
        EXPECT_EQ(sheet.cell(0, c).type, TReadCell::Type::Text);
        EXPECT_EQ(sheet.text(0, c), titles[c]);
    }
    struct Expect
    {
        int row;
        int column;
        TReadCell::Type type;
        QString text;
    };
    using T = TReadCell::Type;
    // A date and time reads back with seconds, and a plain date without time. A null and an empty
    // string both read back as an empty cell.
    const Expect expected[] = {
        {1, 0, T::Text, QStringLiteral("张三")},
        {1, 1, T::Text, QStringLiteral("销售部")},
        {1, 2, T::Number, QStringLiteral("1")},
        {1, 3, T::Number, QStringLiteral("2.5")},
        {1, 4, T::Number, QStringLiteral("1")}, // FreeXL reports a boolean as 1 or 0
        {1, 5, T::Date, QStringLiteral("2024-01-31 20:15:03")},
        {1, 6, T::Date, QStringLiteral("2024-02-01")},
        {2, 0, T::Text, QStringLiteral("0002")},
        {2, 1, T::Empty, QString()},
        {2, 2, T::Number, QStringLiteral("1099511627776")},
        {2, 3, T::Number, QStringLiteral("-0.125")},
        {2, 4, T::Number, QStringLiteral("0")},
        {2, 5, T::Empty, QString()},
        {3, 0, T::Text, QStringLiteral("Zoë Müller")},
        {3, 1, T::Text, QStringLiteral("emoji \U0001F600")},
        {3, 2, T::Number, QStringLiteral("-536870912")},
        {3, 3, T::Number, QStringLiteral("536870911")},
        {4, 0, T::Text, QStringLiteral("a\tb\nc")},
        {4, 1, T::Empty, QString()},
        {4, 2, T::Number, QStringLiteral("-536870913")},
        {4, 3, T::Number, QStringLiteral("1e+300")},
    };
    for (const Expect& e : expected) {
        const TReadCell cell = sheet.cell(e.row, e.column);
        EXPECT_EQ(cell.type, e.type) << e.row << "," << e.column;
        EXPECT_EQ(cell.text, e.text) << e.row << "," << e.column;
    }
}

TEST(XlsExport, StreamIsWellFormedBiff8)
{
    QByteArray stream;
    QString error;
    // workbookStream returns the raw BIFF workbook stream, not a finished file, so its records can
    // be walked directly.
    ASSERT_TRUE(XlsExport::workbookStream(mixedTable(), &stream, &error)) << qPrintable(error);
    const QList<TRecord> list = records(stream);
    ASSERT_FALSE(list.isEmpty()) << "record lengths do not add up to the stream";

    // The stream opens with a BOF record (0x0809) and closes with an EOF record (0x000A).
    EXPECT_EQ(list.front().type, 0x0809);
    EXPECT_EQ(list.back().type, 0x000A);
    bool hasCodePage = false;
    quint32 sheetOffset = 0;
    int booleans = 0;
    int rks = 0;
    for (const TRecord& r : list) {
        if (r.type == 0x0042) {
            // The first word of CODEPAGE is the code page, and 1200 is the BIFF value for UTF-16.
            hasCodePage = qFromLittleEndian<quint16>(r.body.constData()) == 1200;
        } else if (r.type == 0x0085) {
            // The first four bytes of BOUNDSHEET give the stream offset of the worksheet's BOF.
            sheetOffset = qFromLittleEndian<quint32>(r.body.constData());
        } else if (r.type == 0x0205) {
            ++booleans;
            // A BOOLERR body is row, column, format index, value and flag. The eighth byte is the
            // flag, and 0 marks a boolean rather than an error code.
            EXPECT_EQ(r.body.at(7), 0) << "BOOLERR must hold a boolean, not an error";
        } else if (r.type == 0x027E) {
            ++rks;
        }
    }
    EXPECT_TRUE(hasCodePage);
    // Two booleans: true in the first data row and false in the second. The nulls in that column
    // produce no BOOLERR record.
    EXPECT_EQ(booleans, 2);
    EXPECT_EQ(rks, 3); // 1 and the two RK limits; the others do not fit 30 bits
    // BOUNDSHEET points at the worksheet's BOF.
    const auto sheetBof =
        std::find_if(list.begin(), list.end(), [&](const TRecord& r) { return r.offset == sheetOffset; });
    ASSERT_NE(sheetBof, list.end());
    EXPECT_EQ(sheetBof->type, 0x0809);
    // The second word of the BOF body is the substream type; 0x0010 marks a worksheet.
    EXPECT_EQ(qFromLittleEndian<quint16>(sheetBof->body.constData() + 2), 0x0010);
}

TEST(XlsExport, LongAndManyStringsSpanContinueRecords)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注")};
    // Alternate one- and two-byte strings of growing length so that string
    // headers and characters fall on every possible record boundary.
    for (int i = 0; i < 3000; ++i) {
        // Repeating the text 1 to 7 times gives Latin strings of many lengths, stored one byte per
        // character.
        const QString latin = QStringLiteral("n%1-").arg(i).repeated(1 + i % 7);
        // Repeating 1 to 5 times gives mixed Chinese and digit strings, which need two bytes per
        // character.
        const QString chinese = QStringLiteral("员工%1号").arg(i).repeated(1 + i % 5);
        table.rows.append({latin, chinese});
    }
    // Longer than a cell holds: cut, Chinese (two bytes a character) and Latin alike.
    const QString longChinese = QStringLiteral("奖").repeated(10000);
    const QString longLatin = QStringLiteral("y").repeated(40000);
    table.rows.append({longChinese, longLatin});
    // Exactly as long as a cell holds, landing in the middle of a record.
    const QString fullChinese = QStringLiteral("品").repeated(XlsExport::kMaxCellText);
    table.rows.append({QStringLiteral("z"), fullChinese});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xls"));
    QString error;
    // Export goes through ExportTableToFile, so the stream is also checked once it is placed in a
    // file.
    ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);

    const TReadSheet sheet = readXls(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
    // 3003 rows are the 3000 generated rows, the long row, the full-length row and the titles.
    ASSERT_EQ(sheet.rowCount, 3003);
    for (int i = 0; i < 3000; ++i) {
        // ASSERT stops at the first bad row instead of reporting thousands of follow-on
        // mismatches.
        ASSERT_EQ(sheet.text(i + 1, 0), table.rows[i][0].toString()) << "row " << i;
        ASSERT_EQ(sheet.text(i + 1, 1), table.rows[i][1].toString()) << "row " << i;
    }
    // Both overlong strings are cut to kMaxCellText characters, whatever their byte width.
    EXPECT_EQ(sheet.text(3001, 0), longChinese.left(XlsExport::kMaxCellText));
    EXPECT_EQ(sheet.text(3001, 1), longLatin.left(XlsExport::kMaxCellText));
    // A string of exactly kMaxCellText characters must come back whole, not cut by one.
    EXPECT_EQ(sheet.text(3002, 1), fullChinese);
}

TEST(XlsExport, EmptyTableWritesTheTitlesOnly)
{
    TExportTable table;
    table.titles = {QStringLiteral("抽奖号码(姓名)"), QStringLiteral("备注"), QStringLiteral("所属名单")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xls"));
    QString error;
    ASSERT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);

    const TReadSheet sheet = readXls(path);
    ASSERT_TRUE(sheet.error.isEmpty()) << qPrintable(sheet.error);
    // With no data rows, only the title row exists.
    EXPECT_EQ(sheet.rowCount, 1);
    EXPECT_EQ(sheet.text(0, 0), u"抽奖号码(姓名)");
    EXPECT_EQ(sheet.text(0, 2), u"所属名单");
}

TEST(XlsExport, MoreRowsThanASheetHoldsFailsAndKeepsTheOldFile)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码")};
    // With the title row, the sheet needs kMaxRows + 1 rows, one more than it can hold.
    for (int i = 0; i < XlsExport::kMaxRows; ++i) { // one too many with the titles
        table.rows.append(QVariantList{i});
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xls"));
    {
        // The scope closes the old file before the export tries to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString error;
    EXPECT_FALSE(ExportTableToFile(table, path, &error));
    // The refusal message must name .xlsx.
    EXPECT_TRUE(error.contains(u".xlsx")) << qPrintable(error);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old bytes must survive the refused export.
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    // Now the titles plus the remaining rows make exactly kMaxRows rows, which must be accepted.
    table.rows.removeLast();
    EXPECT_TRUE(ExportTableToFile(table, path, &error)) << qPrintable(error);
    const TReadSheet sheet = readXls(path);
    EXPECT_EQ(sheet.rowCount, XlsExport::kMaxRows);
    // The last remaining value is kMaxRows - 2. The expected text "65534" therefore also means
    // kMaxRows is 65536.
    EXPECT_EQ(sheet.text(XlsExport::kMaxRows - 1, 0), u"65534");
}
