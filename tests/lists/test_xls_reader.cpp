// SPDX-License-Identifier: GPL-3.0-or-later
// The .xls reader on workbook streams put together record by record, so each
// case shows one record form (or one way of breaking it) on its own.
#include "lists/TImportSource.h"
#include "lists/TXlsImportSource.h"

#include "core/export/TExportTable.h"
#include "core/export/XlsExport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>

#include <gtest/gtest.h>

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray f64(double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray b(8, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

QByteArray rec(quint16 type, const QByteArray& body)
{
    return le16(type) + le16(quint16(body.size())) + body;
}

QByteArray utf16(const QString& text)
{
    QByteArray b;
    for (QChar c : text) {
        b += le16(c.unicode());
    }
    return b;
}

// A long Unicode string: count, flags, UTF-16 characters.
QByteArray wideString(const QString& text)
{
    return le16(quint16(text.size())) + QByteArray(1, '\x01') + utf16(text);
}

QByteArray cell(quint16 row, quint16 column, quint16 xf = 15)
{
    return le16(row) + le16(column) + le16(xf);
}

QByteArray bof(quint16 kind, quint16 version = 0x0600)
{
    return rec(0x0809, le16(version) + le16(kind) + QByteArray(12, '\0'));
}

const QByteArray kEof = rec(0x000A, {});

// A workbook of one sheet "S": xfs cell formats on the General format, then
// the globals' own records, the sheet list and the SST; the cells go into
// the sheet.
struct TStream
{
    QByteArray globals; // CODEPAGE, DATEMODE, FORMAT, XF ...
    QByteArray sst; // SST and its CONTINUE records
    QByteArray cells;
    int xfs = 16; // cell formats 0..15 on the General format

    QByteArray build() const
    {
        QByteArray head = bof(0x0005);
        for (int i = 0; i < xfs; ++i) {
            head += rec(0x00E0, le16(0) + le16(0) + QByteArray(16, '\0'));
        }
        head += globals;
        const QByteArray sheetName = QByteArray(1, '\x01') + QByteArray(1, '\0') + QByteArray("S");
        const qsizetype sheetRecord = 4 + 6 + sheetName.size();
        const auto offset = quint32(head.size() + sheetRecord + sst.size() + kEof.size());
        head += rec(0x0085, le32(offset) + QByteArray(2, '\0') + sheetName);
        return head + sst + kEof + bof(0x0010) + cells + kEof;
    }
};

struct TRead
{
    bool opened = false;
    bool read = false;
    QString error;
    TImportSheet sheet;
};

TRead readStream(const QByteArray& stream)
{
    TRead r;
    TXlsImportSource source;
    r.opened = source.openStream(stream, &r.error);
    if (r.opened) {
        r.read = source.readSheet(0, false, &r.sheet, &r.error);
    }
    return r;
}

TEST(XlsReader, SharedStringsGoOnInContinueRecords)
{
    // First string: 3 compressed characters, then 2 more in a CONTINUE
    // record that switches to UTF-16. Second: rich text runs and phonetic
    // data that themselves run over into the next CONTINUE record.
    TStream st;
    const QByteArray first = le16(5) + QByteArray(1, '\0') + "abc";
    const QByteArray firstRest = QByteArray(1, '\x01') + utf16(QStringLiteral("张三"));
    const QByteArray second =
        le16(2) + QByteArray(1, '\x0D') + le16(2) + le32(6) + utf16(QStringLiteral("李四")) + QByteArray(5, 'R');
    const QByteArray secondRest = QByteArray(3, 'R') + QByteArray(6, 'P');
    const QByteArray third = wideString(QStringLiteral("王五"));
    st.sst = rec(0x00FC, le32(3) + le32(3) + first) + rec(0x003C, firstRest + second) + rec(0x003C, secondRest + third);
    for (quint16 i = 0; i < 3; ++i) {
        st.cells += rec(0x00FD, cell(i, 0) + le32(i));
    }
    const TRead r = readStream(st.build());
    ASSERT_TRUE(r.read) << s(r.error);
    EXPECT_EQ(s(r.sheet.cell(0, 0)), "abc张三");
    EXPECT_EQ(s(r.sheet.cell(1, 0)), "李四");
    EXPECT_EQ(s(r.sheet.cell(2, 0)), "王五");
}

TEST(XlsReader, CellRecordsAndFormatsGiveTheTextsExcelShows)
{
    TStream st;
    // 164: a custom date format with quoted Chinese; 165: a number format
    // with a quoted "d" that must not make it a date.
    const auto format = [](quint16 id, const QString& code) { return rec(0x041E, le16(id) + wideString(code)); };
    st.globals = format(164, QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")) + format(165, QStringLiteral("0.00\"d\""));
    // XF 16 -> 14 (date), 17 -> 22 (date and time), 18 -> 20 (time),
    // 19 -> 164, 20 -> 165, 21 -> 31 (Chinese date id).
    QByteArray xfs;
    for (quint16 f : {14, 22, 20, 164, 165, 31}) {
        xfs += rec(0x00E0, le16(0) + le16(f) + QByteArray(16, '\0'));
    }
    st.globals += xfs;
    st.sst = rec(0x00FC, le32(0) + le32(0));
    const double serial = 45322.3368055556; // 2024-01-31 08:05:00
    st.cells = rec(0x0203, cell(0, 0) + f64(2.5)) // NUMBER
        + rec(0x027E, cell(0, 1) + le32((quint32(-7) << 2) | 0x2)) // RK integer
        + rec(0x027E, cell(0, 2) + le32((1234u << 2) | 0x3)) // RK integer / 100
        + rec(0x00BD,
              le16(1) + le16(0) + le16(15) + le32((1u << 2) | 2) + le16(15) // MULRK 1, 2, 3
                  + le32((2u << 2) | 2) + le16(15) + le32((3u << 2) | 2) + le16(2))
        + rec(0x0204, cell(2, 0) + wideString(QStringLiteral("标签"))) // LABEL
        + rec(0x0205, cell(2, 1) + QByteArray("\x01\x00", 2)) // BOOLERR true
        + rec(0x0205, cell(2, 2) + QByteArray("\x2A\x01", 2)) // BOOLERR #N/A
        + rec(0x0006, cell(3, 0) + f64(13800138000.0) + QByteArray(8, '\0')) // FORMULA number
        + rec(0x0006, cell(3, 1) + QByteArray("\0\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0'))
        + rec(0x0207, wideString(QStringLiteral("公式"))) // ... its STRING
        + rec(0x0006, cell(3, 2) + QByteArray("\x01\0\0\0\0\0\xFF\xFF", 8) + QByteArray(8, '\0'))
        + rec(0x0203, cell(4, 0, 16) + f64(serial)) + rec(0x0203, cell(4, 1, 17) + f64(serial))
        + rec(0x0203, cell(4, 2, 18) + f64(serial)) + rec(0x0203, cell(5, 0, 19) + f64(serial))
        + rec(0x0203, cell(5, 1, 20) + f64(serial)) + rec(0x0203, cell(5, 2, 21) + f64(60));
    const TRead r = readStream(st.build());
    ASSERT_TRUE(r.read) << s(r.error);
    const char* expected[6][3] = {
        {"2.5", "-7", "12.34"},
        {"1", "2", "3"},
        {"标签", "TRUE", "#N/A"},
        {"13800138000", "公式", "FALSE"},
        {"2024-01-31", "2024-01-31 08:05:00", "08:05:00"},
        {"2024-01-31", "45322.3368055556", "1900-02-29"},
    };
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(s(r.sheet.cell(row, column)), expected[row][column]) << row << "," << column;
        }
    }

    // The 1904 date system shifts every date by 1462 days.
    st.globals = rec(0x0022, le16(1)) + xfs;
    st.cells = rec(0x0203, cell(0, 0, 16) + f64(serial - 1462));
    const TRead r1904 = readStream(st.build());
    ASSERT_TRUE(r1904.read) << s(r1904.error);
    EXPECT_EQ(s(r1904.sheet.cell(0, 0)), "2024-01-31");
}

TEST(XlsReader, ByteStringsFollowTheWorkbookCodePage)
{
    // Some Chinese tools write one-byte strings in GBK and say so in CODEPAGE.
    TStream st;
    st.globals = rec(0x0042, le16(936));
    st.sst = rec(0x00FC, le32(0) + le32(0));
    const QByteArray gbk("\xD5\xC5\xC8\xFD", 4); // 张三
    st.cells = rec(0x0204, cell(0, 0) + le16(4) + QByteArray(1, '\0') + gbk);
    TRead r = readStream(st.build());
    ASSERT_TRUE(r.read) << s(r.error);
    EXPECT_EQ(s(r.sheet.cell(0, 0)), "张三");

    // Without it they are Latin-1, as BIFF8 defines them.
    st.globals.clear();
    st.cells = rec(0x0204, cell(0, 0) + le16(4) + QByteArray(1, '\0') + QByteArray("Jos\xE9", 4));
    r = readStream(st.build());
    ASSERT_TRUE(r.read) << s(r.error);
    EXPECT_EQ(s(r.sheet.cell(0, 0)), "José");
}

// Every record that lies about its lengths or points outside the stream is a
// clear error; none reads past the data (the fuzzer and ASan check that too).
TEST(XlsReader, CraftedAndTruncatedRecordsAreRefused)
{
    const auto withSst = [](const QByteArray& sst, const QByteArray& cells) {
        TStream st;
        st.sst = sst;
        st.cells = cells;
        return st.build();
    };
    const QByteArray okSst = rec(0x00FC, le32(1) + le32(1) + wideString(QStringLiteral("名")));
    const QByteArray okCell = rec(0x00FD, cell(0, 0) + le32(0));
    const QByteArray good = withSst(okSst, okCell);
    ASSERT_TRUE(readStream(good).read);

    const struct
    {
        const char* what;
        QByteArray stream;
        const char* reason;
    } cases[] = {
        {"more strings claimed than stored",
         withSst(rec(0x00FC, le32(2) + le32(2) + wideString(QStringLiteral("名"))), okCell), "损坏"},
        {"string longer than its record",
         withSst(rec(0x00FC, le32(1) + le32(1) + le16(900) + QByteArray(1, '\x01') + "ab"), okCell), "损坏"},
        {"half a character at a record end",
         withSst(rec(0x00FC, le32(1) + le32(1) + le16(2) + QByteArray(1, '\x01') + "abc"), okCell), "损坏"},
        {"phonetic data beyond the record",
         withSst(rec(0x00FC, le32(1) + le32(1) + le16(1) + QByteArray(1, '\x04') + le32(0xFFFFFFF0u) + "a"), okCell),
         "损坏"},
        {"string index outside the table", withSst(okSst, rec(0x00FD, cell(0, 0) + le32(7))), "损坏"},
        {"short NUMBER", withSst(okSst, rec(0x0203, cell(0, 0) + QByteArray(3, '\0'))), "损坏"},
        {"MULRK without cells", withSst(okSst, rec(0x00BD, le16(0) + le16(0) + le16(0))), "损坏"},
        {"LABEL longer than its record",
         withSst(okSst, rec(0x0204, cell(0, 0) + le16(60000) + QByteArray(1, '\x01') + "ab")), "损坏"},
        {"sheet without its end", good.left(good.size() - 4), "损坏"},
        {"stream cut inside the globals", good.left(40), "损坏"},
        {"sheet offset outside the stream",
         [&] {
             QByteArray b = good;
             const qsizetype at = b.indexOf(QByteArray("\x85\x00", 2));
             qToLittleEndian(quint32(0x7FFFFFF0), b.data() + at + 4);
             return b;
         }(),
         "损坏"},
        {"cell far outside a sheet", withSst(okSst, rec(0x0203, cell(0, 60000) + f64(1))), "过大"},
        {"password protected",
         [&] {
             QByteArray b = good;
             b.insert(20, rec(0x002F, QByteArray(6, '\0')));
             return b;
         }(),
         "密码"},
        {"Excel 95 workbook", bof(0x0005, 0x0500) + kEof, "Excel 95"},
        {"not a workbook at all", QByteArray(100, 'x'), "损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRead r = readStream(c.stream);
        EXPECT_FALSE(r.opened && r.read);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << s(r.error);
    }
}

// Our own writer splits a long text over CONTINUE records and writes dates
// with date formats: the file reads back as the user saw it.
TEST(XlsReader, OwnWorkbookWithLongTextsAndDatesReadsBack)
{
    TExportTable table;
    table.titles = {QStringLiteral("姓名"), QStringLiteral("入职"), QStringLiteral("签到")};
    // Wide characters: the long text cannot fit one record.
    const QString longText = QString(XlsExport::kMaxCellText, QChar(u'长'));
    for (int i = 0; i < 30; ++i) {
        table.rows.append({QStringLiteral("员工%1").arg(i), QDate(2024, 1, 31).addDays(i),
                           QDateTime(QDate(2024, 3, 8), QTime(9, 30, 15))});
    }
    table.rows.append({longText, QVariant(), QVariant()});
    table.rows.append({QStringLiteral("末行"), QVariant(), QVariant()});
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(XlsExport::fileBytes(table, &bytes, &error)) << s(error);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("long.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    auto source = TImportSource::open(file.fileName(), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet sheet;
    ASSERT_TRUE(source->readSheet(0, true, &sheet, &error)) << s(error);
    ASSERT_EQ(sheet.rowCount(), 32);
    EXPECT_EQ(s(sheet.cell(0, 1)), "2024-01-31");
    EXPECT_EQ(s(sheet.cell(29, 1)), "2024-02-29");
    EXPECT_EQ(s(sheet.cell(0, 2)), "2024-03-08 09:30:15");
    EXPECT_EQ(sheet.cell(30, 0), longText);
    EXPECT_EQ(s(sheet.cell(31, 0)), "末行");
}

TEST(ImportDates, FormatCodesAndSerials)
{
    using K = ImportSheets::TNumberKind;
    const struct
    {
        const char* code;
        K kind;
    } formats[] = {
        {"yyyy-mm-dd", K::nkDate},
        {"m/d/yy h:mm", K::nkDateTime},
        {"h:mm:ss AM/PM", K::nkTime},
        {"[h]:mm:ss", K::nkTime},
        {"mm:ss", K::nkTime},
        {"mmm-yy", K::nkDate},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\";@", K::nkDate},
        {"[Red]0.00;[Blue]-0.00", K::nkNumber},
        {"0.00\"days\"", K::nkNumber},
        {"General", K::nkNumber},
        {"#,##0", K::nkNumber},
        {"0.00E+00", K::nkNumber},
        {"@", K::nkNumber},
        {"\\d\\y0", K::nkNumber},
    };
    for (const auto& f : formats) {
        EXPECT_EQ(ImportSheets::formatCodeKind(QString::fromUtf8(f.code)), f.kind) << f.code;
    }

    const struct
    {
        double serial;
        K kind;
        bool date1904;
        const char* text;
    } serials[] = {
        {1, K::nkDate, false, "1900-01-01"},
        {59, K::nkDate, false, "1900-02-28"},
        {61, K::nkDate, false, "1900-03-01"},
        {45322.999999, K::nkDateTime, false, "2024-02-01 00:00:00"},
        {0.5, K::nkTime, false, "12:00:00"},
        {0, K::nkDate, true, "1904-01-01"},
        {-1, K::nkDate, false, "-1"},
        {3e6, K::nkDate, false, "3000000"},
        {45322.5, K::nkNumber, false, "45322.5"},
    };
    for (const auto& d : serials) {
        EXPECT_EQ(s(ImportSheets::dateText(d.serial, d.kind, d.date1904)), d.text) << d.serial;
    }
}

} // namespace
