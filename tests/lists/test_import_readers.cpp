// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ImportRun.h"
#include "lists/TImportRowReader.h"
#include "lists/TImportSource.h"
#include "lists/TXlsxImportSource.h"

#include "TestConfig.h"
#include "core/export/TExportTable.h"
#include "core/export/XlsExport.h"
#include "core/export/XlsxExport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <cstring>

namespace {

std::string s(const QString& t)
{
    return t.toStdString();
}

std::string joined(const QStringList& l)
{
    // Cells are joined with a bar, so empty cells show as adjacent bars.
    return l.join(u'|').toStdString();
}

// A workbook made of the given parts, each deflated as written.
bool writeZip(const QString& file, const QList<QPair<const char*, QByteArray>>& parts)
{
    // Returns false if the zip cannot be created.
    const QByteArray name = QFile::encodeName(file);
    zipFile zf = zipOpen64(name.constData(), APPEND_STATUS_CREATE);
    if (!zf) {
        return false;
    }
    bool ok = true;
    for (const auto& [partName, bytes] : parts) {
        zip_fileinfo info{};
        // Each part is deflated at level 6. Once one step fails, ok short-circuits, so the
        // remaining parts are not written, but the zip is still closed below.
        ok = ok
            && zipOpenNewFileInZip64(zf, partName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK
            && zipWriteInFileInZip(zf, bytes.constData(), unsigned(bytes.size())) == ZIP_OK
            && zipCloseFileInZip(zf) == ZIP_OK;
    }
    // Succeeds only if closing the archive and writing every part both succeeded.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// The smallest workbook around one worksheet part (and shared strings).
QList<QPair<const char*, QByteArray>> workbookParts(const QByteArray& sheet, const QByteArray& shared = {})
{
    // workbook.xml names one sheet S with id rId1, and the rels part maps rId1 to
    // worksheets/sheet1.xml. The shared strings part is added only when given.
    QList<QPair<const char*, QByteArray>> parts = {
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    // An empty shared argument leaves the workbook without a shared strings part.
    if (!shared.isEmpty()) {
        parts.append({"xl/sharedStrings.xml", shared});
    }
    return parts;
}

// Sets the uncompressed size the central directory declares for one part.
bool declareSize(QByteArray* zip, const char* part, quint32 size)
{
    // Walks the central directory headers by their PK\x01\x02 signature. Per the zip format,
    // offset 28 holds the name length, 46 the name, and 24 the four-byte little-endian
    // uncompressed size. Only the central directory is changed; the local header keeps the real
    // size.
    const qsizetype nameLength = qsizetype(std::strlen(part));
    // The next search starts four bytes on, past the signature just found.
    for (qsizetype at = zip->indexOf("PK\x01\x02"); at >= 0; at = zip->indexOf("PK\x01\x02", at + 4)) {
        // Reads a little-endian 16-bit field at offset o from the current header.
        const auto u16 = [&](qsizetype o) { return quint16(uchar(zip->at(at + o)) | uchar(zip->at(at + o + 1)) << 8); };
        // The name must match in both length and bytes, so a longer name sharing the same prefix
        // is not taken.
        if (u16(28) == nameLength && zip->mid(at + 46, nameLength) == part) {
            // Writes the size byte by byte, lowest byte first.
            for (int i = 0; i < 4; ++i) {
                (*zip)[at + 24 + i] = char(size >> (8 * i) & 0xFF);
            }
            return true;
        }
    }
    // No central directory entry has that name.
    return false;
}

class ImportReaders : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // ASSERT here returns only from this helper; the test goes on.
    void writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // EXPECT rather than ASSERT, so a failed open still returns, with an empty array.
    QByteArray readBytes(const QString& name)
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Two sheets: the first empty, the second a header and three rows with a
    // number, a decimal, Chinese text and an empty middle cell.
    void writeXlsx(const QString& name, bool inlineStrings)
    {
        lxw_workbook_options options{};
        // In constant_memory mode libxlsxwriter writes strings inline instead of into a shared
        // string table, which gives the two string forms this helper is asked for.
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        const QByteArray file = QFile::encodeName(path(name));
        lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
        ASSERT_NE(wb, nullptr);
        workbook_add_worksheet(wb, "Empty");
        lxw_worksheet* ws = workbook_add_worksheet(wb, "名单");
        worksheet_write_string(ws, 0, 0, "号码", nullptr);
        worksheet_write_string(ws, 0, 1, "姓名", nullptr);
        worksheet_write_string(ws, 0, 2, "部门", nullptr);
        worksheet_write_number(ws, 1, 0, 1, nullptr);
        worksheet_write_string(ws, 1, 1, "张三", nullptr);
        worksheet_write_string(ws, 1, 2, "销售部", nullptr);
        worksheet_write_number(ws, 2, 0, 2.5, nullptr);
        // Column 1 of this row is never written, giving the empty middle cell.
        worksheet_write_string(ws, 2, 2, "研发", nullptr);
        // A large whole number, which must read back without a decimal point or exponent.
        worksheet_write_number(ws, 3, 0, 13800138000.0, nullptr);
        worksheet_write_string(ws, 3, 1, "Li Si", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }

    QTemporaryDir m_dir;
};

void expectListSheet(TImportSource& source)
{
    // Shared checks for any source built from writeXlsx's workbook.
    ASSERT_EQ(source.sheetNames(), (QStringList{QStringLiteral("Empty"), QStringLiteral("名单")}));
    TImportSheet sheet;
    QString error;
    // The empty first sheet is passed over.
    ASSERT_EQ(ImportRun::firstUsableSheet(source, true, &sheet, &error), 1) << s(error);
    EXPECT_EQ(joined(sheet.columnNames), "号码|姓名|部门");
    ASSERT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(joined(sheet.rows.at(0)), "1|张三|销售部");
    EXPECT_EQ(s(sheet.cell(1, 0)), "2.5");
    EXPECT_EQ(s(sheet.cell(1, 1)), "");
    EXPECT_EQ(s(sheet.cell(1, 2)), "研发");
    EXPECT_EQ(s(sheet.cell(2, 0)), "13800138000");

    // Without titles the first row is data and the columns get generic names.
    ASSERT_TRUE(source.readSheet(1, false, &sheet, &error)) << s(error);
    EXPECT_EQ(joined(sheet.columnNames), "F1|F2|F3");
    EXPECT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(s(sheet.cell(0, 0)), "号码");
}

TEST_F(ImportReaders, XlsxSharedAndInlineStrings)
{
    for (const bool inlineStrings : {false, true}) {
        SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
        // Both string forms are read from separate files and must give the same sheet.
        const QString name = inlineStrings ? QStringLiteral("inline.xlsx") : QStringLiteral("shared.xlsx");
        writeXlsx(name, inlineStrings);
        QString error;
        auto source = TImportSource::open(path(name), &error);
        ASSERT_TRUE(source) << s(error);
        EXPECT_TRUE(source->isWorkbook());
        expectListSheet(*source);
    }
}

TEST_F(ImportReaders, XlsAndXlsxFromOurOwnExports)
{
    TExportTable table;
    table.titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注"), QStringLiteral("日期")};
    // Three rows: a text number with a date; a plain int, an empty QVariant and a date-time; and a
    // two-value row with a comma inside the text.
    table.rows = {{QStringLiteral("001"), QStringLiteral("张三"), QDate(2024, 2, 29)},
                  {42, QVariant(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))},
                  {QStringLiteral("A-3"), QStringLiteral("含,逗号")}};
    QByteArray xls;
    QString error;
    ASSERT_TRUE(XlsExport::fileBytes(table, &xls, &error)) << s(error);
    writeBytes(QStringLiteral("list.xls"), xls);
    ASSERT_TRUE(XlsxExport::writeFile(table, path(QStringLiteral("list.xlsx")), &error)) << s(error);

    for (const QString& name : {QStringLiteral("list.xls"), QStringLiteral("list.xlsx")}) {
        SCOPED_TRACE(s(name));
        auto source = TImportSource::open(path(name), &error);
        ASSERT_TRUE(source) << s(error);
        TImportSheet sheet;
        // The only sheet, at index 0, is the one used.
        ASSERT_EQ(ImportRun::firstUsableSheet(*source, true, &sheet, &error), 0) << s(error);
        EXPECT_EQ(joined(sheet.columnNames), "号码/姓名|备注|日期");
        ASSERT_EQ(sheet.rowCount(), 3);
        // Dates read back as dates, in the same form from both formats.
        EXPECT_EQ(joined(sheet.rows.at(0)), "001|张三|2024-02-29");
        EXPECT_EQ(s(sheet.cell(1, 2)), "2023-12-31 23:59:58");
        EXPECT_EQ(s(sheet.cell(1, 0)), "42");
        // The empty QVariant reads back as an empty string.
        EXPECT_EQ(s(sheet.cell(1, 1)), "");
        // The comma stays inside the one cell.
        EXPECT_EQ(s(sheet.cell(2, 1)), "含,逗号");
    }
}

// Excel's own date formats, built-in and custom, make a number a date; other
// formats leave it a number.
TEST_F(ImportReaders, XlsxNumbersShowAsDatesByTheirCellFormat)
{
    const QByteArray file = QFile::encodeName(path(QStringLiteral("dates.xlsx")));
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
    const double serial = 45322.3368055556; // 2024-01-31 08:05:00
    // builtIn is a built-in number format index and custom a format string; when both are unset
    // the cell has no format. text is the expected reading.
    const struct
    {
        int builtIn;
        const char* custom;
        const char* text;
    } cases[] = {
        {14, nullptr, "2024-01-31"},
        {22, nullptr, "2024-01-31 08:05:00"},
        {21, nullptr, "08:05:00"},
        {0, "yyyy\"年\"m\"月\"d\"日\"", "2024-01-31"},
        {0, "[$-F800]dddd, mmmm dd, yyyy", "2024-01-31"},
        {0, "h:mm AM/PM", "08:05:00"},
        {0, "0.00", "45322.3368055556"},
        {0, "#,##0\"天\"", "45322.3368055556"},
        {0, nullptr, "45322.3368055556"},
    };
    int row = 0;
    for (const auto& c : cases) {
        lxw_format* format = nullptr;
        // With both unset, format stays null and the number is written with the default format.
        if (c.builtIn || c.custom) {
            format = workbook_add_format(wb);
            if (c.custom) {
                format_set_num_format(format, c.custom);
            } else {
                format_set_num_format_index(format, uint8_t(c.builtIn));
            }
        }
        // Case i lands in row i, column 0, all with the same serial value.
        worksheet_write_number(ws, lxw_row_t(row++), 0, serial, format);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    QString error;
    auto source = TImportSource::open(QFile::decodeName(file), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet sheet;
    // Titles are off, so row i holds case i.
    ASSERT_TRUE(source->readSheet(0, false, &sheet, &error)) << s(error);
    for (int i = 0; i < row; ++i) {
        EXPECT_EQ(s(sheet.cell(i, 0)), cases[i].text) << "case " << i;
    }
}

TEST_F(ImportReaders, RowReaderJoinsCheckedColumnsAndAlignsByGbkBytes)
{
    TImportSheet sheet;
    sheet.columnNames = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")};
    sheet.rows = {{QStringLiteral("1"), QStringLiteral("张三"), QStringLiteral("销售")},
                  {QStringLiteral("22"), QStringLiteral("Li"), QString()},
                  {QStringLiteral("333"), QString(), QStringLiteral("研发部门")}};
    QString number;
    QString memo;

    // Columns 1 and 3 are checked and joined with "-"; the unchecked column 2 becomes the memo.
    // Alignment is off.
    const TImportRowReader plain(sheet, {true, false, true}, QStringLiteral("-"), false);
    plain.read(0, &number, &memo);
    EXPECT_EQ(s(number), "1-销售");
    EXPECT_EQ(s(memo), "张三");
    plain.read(1, &number, &memo);
    // The empty third column still leaves the separator behind.
    EXPECT_EQ(s(number), "22-");
    EXPECT_EQ(s(memo), "Li");

    // Widths: column 1 three bytes, column 2 four ("张三"), column 3 eight.
    const TImportRowReader aligned(sheet, {true, true, false}, QStringLiteral(" "), true);
    aligned.read(1, &number, &memo);
    EXPECT_EQ(s(number), "22  Li");
    aligned.read(2, &number, &memo);
    // Row 2's checked second column is empty, and the result is just "333", with no padding or
    // separator.
    EXPECT_EQ(s(number), "333");
    EXPECT_EQ(s(memo), "研发部门");
    aligned.read(0, &number, &memo);
    // "1" padded to three bytes, plus the separator, gives three spaces before 张三.
    EXPECT_EQ(s(number), "1   张三");
}

TEST_F(ImportReaders, MdbFixturesListUserTablesWithRows)
{
    const QString folder = QStringLiteral(CORVALA_SHARED_TESTDATA "/mdb");
    if (!QFileInfo::exists(folder)) {
        // Skips rather than fails when the shared fixture folder is absent.
        GTEST_SKIP() << "shared fixtures missing: " << s(folder);
    }
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        SCOPED_TRACE(s(name));
        QString error;
        auto source = TImportSource::open(QDir(folder).filePath(name), &error);
        ASSERT_TRUE(source) << s(error);
        EXPECT_FALSE(source->isWorkbook());
        const QStringList tables = source->sheetNames();
        ASSERT_FALSE(tables.isEmpty());
        for (const QString& t : tables) {
            // Tables whose names start with MSys must not be listed.
            EXPECT_FALSE(t.startsWith(QStringLiteral("MSys"))) << s(t);
        }
        TImportSheet sheet;
        ASSERT_GE(ImportRun::firstUsableSheet(*source, true, &sheet, &error), 0) << s(error);
        EXPECT_GT(sheet.columnCount(), 0);
        EXPECT_GT(sheet.rowCount(), 0);
        EXPECT_FALSE(sheet.cell(0, 0).isEmpty());
    }
    QString error;
    auto nwind = TImportSource::open(QDir(folder).filePath(QStringLiteral("nwind.mdb")), &error);
    ASSERT_TRUE(nwind) << s(error);
    // Reads the Customers table of nwind.mdb by its index among the listed tables.
    const int customers = int(nwind->sheetNames().indexOf(QStringLiteral("Customers")));
    ASSERT_GE(customers, 0) << joined(nwind->sheetNames());
    TImportSheet sheet;
    ASSERT_TRUE(nwind->readSheet(customers, false, &sheet, &error)) << s(error);
    // With titles off, columnNames still carries the table's field names, and cell(0, 0) is the
    // first record's first field.
    EXPECT_EQ(s(sheet.columnNames.value(0)), "CustomerID");
    EXPECT_EQ(s(sheet.cell(0, 0)), "ALFKI");
}

// Damaged, truncated and protected files are refused with a reason that
// names the file; nothing crashes.
TEST_F(ImportReaders, DamagedFilesAreClearErrors)
{
    writeXlsx(QStringLiteral("good.xlsx"), false);
    const QByteArray good = readBytes(QStringLiteral("good.xlsx"));
    // The first half of a good workbook.
    writeBytes(QStringLiteral("truncated.xlsx"), good.left(good.size() / 2));
    QByteArray flipped = good;
    // 64 bytes XORed with 0x5A, starting a third of the way in.
    for (qsizetype i = good.size() / 3; i < good.size() / 3 + 64; ++i) {
        flipped[i] = char(flipped[i] ^ 0x5A);
    }
    writeBytes(QStringLiteral("flipped.xlsx"), flipped);
    // encrypted.xlsx is the eight bytes in cfb followed by 4096 zero bytes. truncated.xls takes
    // only its first 600 bytes.
    QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cfb.append(QByteArray(4096, '\0'));
    writeBytes(QStringLiteral("encrypted.xlsx"), cfb);
    writeBytes(QStringLiteral("garbage.xls"), QByteArray(3000, 'x'));
    writeBytes(QStringLiteral("truncated.xls"), cfb.left(600));
    writeBytes(QStringLiteral("garbage.mdb"), QByteArray(5000, '\x01'));
    writeBytes(QStringLiteral("empty.xlsx"), QByteArray());

    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"truncated.xlsx", "损坏"}, {"encrypted.xlsx", "密码"}, {"garbage.xls", "损坏"},    {"truncated.xls", "损坏"},
        {"garbage.mdb", "损坏"},    {"empty.xlsx", "损坏"},     {"missing.xlsx", "不存在"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        auto source = TImportSource::open(path(QString::fromUtf8(c.file)), &error);
        // Some damaged files still open. Their damage must then show as at least one failed sheet
        // read, and the reason is taken from that read's error.
        if (source) {
            // Damage inside a part shows when the sheet is read.
            TImportSheet sheet;
            bool anyFailed = false;
            for (int i = 0; i < source->sheetNames().size(); ++i) {
                anyFailed |= !source->readSheet(i, true, &sheet, &error);
            }
            EXPECT_TRUE(anyFailed);
        } else {
            // A file refused at open must be named in the message.
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.file))) << s(error);
        }
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << s(error);
    }

    // A container whose directory was mangled once made a reader run far
    // past its buffers; it is refused as damaged.
    {
        QString error;
        // A fixture file from the lists test data.
        const QString crafted = QStringLiteral(CORVALA_LISTS_TESTDATA "/crafted-directory.xls");
        ASSERT_TRUE(QFile::exists(crafted));
        EXPECT_FALSE(TImportSource::open(crafted, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("损坏"))) << s(error);
    }

    // A flipped run of bytes inside the zip is caught by its checksums.
    QString error;
    // The flipped workbook must fail either at open or at some sheet read; only the failure is
    // checked, not its reason.
    auto source = TImportSource::open(path(QStringLiteral("flipped.xlsx")), &error);
    bool failed = !source;
    if (source) {
        TImportSheet sheet;
        for (int i = 0; i < source->sheetNames().size(); ++i) {
            failed |= !source->readSheet(i, true, &sheet, &error);
        }
    }
    EXPECT_TRUE(failed);
}

TEST_F(ImportReaders, XlsxCellSpreadIsBounded)
{
    // Cells at the far right of many rows must not make the reader allocate
    // sixteen thousand empty cells per row without end.
    const QByteArray file = QFile::encodeName(path(QStringLiteral("wide.xlsx")));
    lxw_workbook* wb = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
    worksheet_write_string(ws, 0, 0, "x", nullptr);
    // A thousand rows, each holding one number in the last column, index 16383, with A1 as the
    // only other cell.
    for (lxw_row_t r = 1; r <= 1000; ++r) {
        worksheet_write_number(ws, r, 16383, r, nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    QString error;
    auto source = TImportSource::open(QFile::decodeName(file), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet sheet;
    // The read must fail with the too-large reason rather than fill every row out to that column.
    EXPECT_FALSE(source->readSheet(0, true, &sheet, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("过大"))) << s(error);
}

// Hand-written markup as other programs write it: a namespace prefix,
// cells without references, every cell type, rich text with phonetic runs,
// entities and CDATA.
TEST_F(ImportReaders, XlsxStreamsEveryCellKindWhateverThePrefix)
{
    // Row 2's shared index " 1 " has spaces around it and picks the second shared string; its
    // phonetic run is dropped, giving 张三. 007 reads as 7 and 2.50 as 2.5. In the next row, cells
    // without a reference follow on from the one before, so C3 leaves column B empty. The b, str,
    // d and e types read as TRUE, the cached text, a date-time and the error text. A 17-digit
    // number keeps 15 significant digits.
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
        "<x:row r=\"2\"><x:c t=\"s\"><x:v> 1 </x:v></x:c><x:c><x:v>007</x:v></x:c><x:c><x:v>2.50</x:v></x:c></x:row>"
        "<x:row><x:c t=\"inlineStr\"><x:is><x:r><x:t>A&amp;</x:t></x:r><x:rPh><x:t>ignored</x:t></x:rPh>"
        "<x:r><x:t><![CDATA[<B>]]></x:t></x:r></x:is></x:c>"
        "<x:c r=\"C3\" t=\"b\"><x:v>1</x:v></x:c><x:c t=\"str\"><x:f>A1</x:f><x:v>公式</x:v></x:c>"
        "<x:c t=\"d\"><x:v>2024-01-31T08:05:00</x:v></x:c><x:c t=\"e\"><x:v>#N/A</x:v></x:c>"
        "<x:c><x:v>12345678901234567</x:v></x:c></x:row>"
        "</x:sheetData></x:worksheet>";
    const QByteArray shared =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>零</t></si><si><r><t>张</t></r><rPh><t>zhang</t></rPh><r><t>三</t></r></si></sst>";
    // Shared strings: index 0 is one run; index 1 is two runs with a phonetic run between them.
    ASSERT_TRUE(writeZip(path(QStringLiteral("hand.xlsx")), workbookParts(sheet, shared)));
    QString error;
    auto source = TImportSource::open(path(QStringLiteral("hand.xlsx")), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet out;
    ASSERT_TRUE(source->readSheet(0, false, &out, &error)) << s(error);
    ASSERT_EQ(out.rowCount(), 2);
    // The sheet's first row (r="2") comes out as row 0; no empty row is put before it.
    EXPECT_EQ(joined(out.rows.at(0)), "张三|7|2.5");
    // The inline string joins its runs with the entity and the CDATA decoded, and skips its
    // phonetic run.
    EXPECT_EQ(joined(out.rows.at(1)), "A&<B>||TRUE|公式|2024-01-31 08:05:00|#N/A|1.23456789012346e+16");
}

// Markup that is no worksheet is an error with a reason, never a crash or
// an entity expanded.
TEST_F(ImportReaders, XlsxHostileMarkupIsRefused)
{
    // Each case becomes a workbook of its own. The zip itself is sound, so open succeeds and only
    // readSheet fails.
    const struct
    {
        const char* name;
        QByteArray sheet;
        const char* reason;
    } cases[] = {
        {"doctype",
         "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
         "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>",
         "损坏"},
        {"unclosed", "<worksheet><sheetData><row><c><v>1</v></c>", "损坏"},
        {"shared index out of range",
         "<worksheet><sheetData><row><c t=\"s\"><v>9</v></c></row></sheetData></worksheet>", "损坏"},
        {"bad reference", "<worksheet><sheetData><row><c r=\"A0\"><v>1</v></c></row></sheetData></worksheet>", "损坏"},
        {"row past Excel", "<worksheet><sheetData><row r=\"1048576\"/><row/></sheetData></worksheet>", "上限"},
        {"far cell",
         "<worksheet><sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c>"
         "<c r=\"XFC1000000\"><v>1</v></c></row></sheetData></worksheet>",
         "过大"},
        {"mismatched tags", "<worksheet><sheetData><row><c><v>1</c></v></row></sheetData></worksheet>", "损坏"},
        {"second root", "<worksheet><sheetData/></worksheet><worksheet/>", "损坏"},
        {"undefined entity", "<worksheet><sheetData><row><c t=\"str\"><v>&nbsp;</v></c></row></sheetData></worksheet>",
         "损坏"},
        {"bad character reference",
         "<worksheet><sheetData><row><c t=\"str\"><v>&#xD800;</v></c></row></sheetData></worksheet>", "损坏"},
        {"unquoted attribute", "<worksheet><sheetData><row r=2><c><v>1</v></c></row></sheetData></worksheet>", "损坏"},
        {"tag without end", "<worksheet><sheetData><row r=\"2\"", "损坏"},
        {"deep nesting", QByteArray("<worksheet>") + QByteArray("<a>").repeated(5000), "损坏"},
        {"no root", "<?xml version=\"1.0\"?>", "损坏"},
    };
    // The file name comes from the case name, so each case writes its own workbook.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromUtf8(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(writeZip(file, workbookParts(c.sheet)));
        QString error;
        auto source = TImportSource::open(file, &error);
        // Opening must succeed; the markup is judged only when the sheet is read.
        ASSERT_TRUE(source) << s(error);
        TImportSheet out;
        // Titles are on here, unlike in the readable cases above.
        EXPECT_FALSE(source->readSheet(0, true, &out, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << s(error);
    }
}

// The scanner sees a part in pieces as it inflates: tags, entities, CDATA
// and CR LF cut at any place must read as when whole.
TEST_F(ImportReaders, XlsxCellsReadTheSameWhereverThePiecesBreak)
{
    // One row uses both character reference forms, &amp;, &lt;, CR LF inside text, CDATA with
    // &quot;, and a comment between cells. CR LF reads as LF, as XML requires.
    const QByteArray row = "<row><c t=\"inlineStr\"><is><t>A&amp;&#x4E2D;&#20013;&lt;\r\nB</t></is></c>"
                           "<c t=\"str\"><v><![CDATA[<x>]]>&quot;</v></c><!-- note --><c><v>42</v></c></row>";
    constexpr int kRows = 4000; // some 600 KB: more than one piece
    // The leading spaces move the row pattern against the piece boundaries, so each shift cuts the
    // markup at different places.
    for (const int shift : {0, 1, 3, 7, 11, 13}) {
        SCOPED_TRACE(shift);
        // 4000 copies of the row make the part big enough to be inflated in several pieces.
        const QByteArray sheet =
            "<worksheet><sheetData>" + QByteArray(shift, ' ') + row.repeated(kRows) + "</sheetData></worksheet>";
        const QString file = path(QStringLiteral("pieces%1.xlsx").arg(shift));
        ASSERT_TRUE(writeZip(file, workbookParts(sheet)));
        QString error;
        auto source = TImportSource::open(file, &error);
        ASSERT_TRUE(source) << s(error);
        TImportSheet out;
        ASSERT_TRUE(source->readSheet(0, false, &out, &error)) << s(error);
        ASSERT_EQ(out.rowCount(), kRows);
        int wrong = 0;
        for (int r = 0; r < kRows; ++r) {
            // Counts the rows that differ rather than stopping at the first, so one expectation
            // covers all 4000.
            wrong += joined(out.rows.at(r)) != "A&中中<\nB|<x>\"|42" ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << joined(out.rows.at(0));
    }
}

// Rows a program writes out of order, or a cell written twice, land where
// their references say; the later cell at one place wins.
TEST_F(ImportReaders, XlsxRowsOutOfOrderLandInPlace)
{
    // Row 3 appears twice: its later A3 (33) replaces the earlier 3, and D3 widens the sheet to
    // four columns. Row 1 lists C1 before A1.
    const QByteArray sheet = "<worksheet><sheetData>"
                             "<row r=\"3\"><c r=\"A3\"><v>3</v></c></row>"
                             "<row r=\"1\"><c r=\"C1\"><v>13</v></c><c r=\"A1\"><v>11</v></c></row>"
                             "<row r=\"2\"><c r=\"B2\"><v>22</v></c></row>"
                             "<row r=\"3\"><c r=\"A3\"><v>33</v></c><c r=\"D3\"><v>34</v></c></row>"
                             "</sheetData></worksheet>";
    ASSERT_TRUE(writeZip(path(QStringLiteral("order.xlsx")), workbookParts(sheet)));
    QString error;
    auto source = TImportSource::open(path(QStringLiteral("order.xlsx")), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet out;
    ASSERT_TRUE(source->readSheet(0, false, &out, &error)) << s(error);
    // Three distinct row numbers give three rows, in reference order, whatever order they were
    // written in.
    ASSERT_EQ(out.rowCount(), 3);
    EXPECT_EQ(out.columnCount(), 4);
    // Each row holds cells only up to its last written one, so row 2 joins as "|22" with two
    // cells.
    EXPECT_EQ(joined(out.rows.at(0)), "11||13");
    // Row 2 has no C or D cell, so it is shorter than columnCount.
    EXPECT_EQ(joined(out.rows.at(1)), "|22");
    EXPECT_EQ(joined(out.rows.at(2)), "33|||34");
}

// A part whose declared size is huge, or packed far tighter than any sheet
// packs, is refused before it is inflated; one that inflates past what it
// declares is damaged.
TEST_F(ImportReaders, XlsxZipBombsAreRefusedByTheirDeclaredSizes)
{
    // 2000 numbered rows give a sheet part large enough to have a real compressed size.
    QByteArray rows;
    for (int i = 1; i <= 2000; ++i) {
        rows += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\"><v>"
            + QByteArray::number(i) + "</v></c></row>";
    }
    const QByteArray sheet = "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
    ASSERT_TRUE(writeZip(path(QStringLiteral("plain.xlsx")), workbookParts(sheet)));
    const QByteArray plain = readBytes(QStringLiteral("plain.xlsx"));
    const struct
    {
        const char* name;
        quint32 declared;
        const char* reason;
    } cases[] = {
        {"gigabyte", 1024u * 1024 * 1024, "过大"},
        {"ratio", 100u * 1024 * 1024, "过大"},
        {"understated", 100, "损坏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched bytes and changes only the declared size of the
        // sheet part.
        QByteArray bomb = plain;
        // gigabyte and ratio declare large sizes and must be refused as too large before
        // inflation. understated declares 100 bytes, less than the part holds, and must read as
        // damaged.
        ASSERT_TRUE(declareSize(&bomb, "xl/worksheets/sheet1.xml", c.declared));
        const QString file = QString::fromUtf8(c.name) + QStringLiteral(".xlsx");
        writeBytes(file, bomb);
        QString error;
        auto source = TImportSource::open(path(file), &error);
        ASSERT_TRUE(source) << s(error);
        TImportSheet out;
        // Titles are on; the read must fail with the case's reason.
        EXPECT_FALSE(source->readSheet(0, true, &out, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << s(error);
    }
    // The untouched file reads.
    QString error;
    auto source = TImportSource::open(path(QStringLiteral("plain.xlsx")), &error);
    ASSERT_TRUE(source) << s(error);
    TImportSheet out;
    ASSERT_TRUE(source->readSheet(0, false, &out, &error)) << s(error);
    // The untouched file reads all 2000 rows, the last holding 2000.
    EXPECT_EQ(out.rowCount(), 2000);
    EXPECT_EQ(s(out.cell(1999, 0)), "2000");
}

// Checks declaredSizeAcceptable directly with uncompressed and compressed sizes and the part
// limit.
TEST(XlsxDeclaredSizes, LimitAndRatio)
{
    // Sizes below are in bytes; MB is 2^20.
    constexpr qint64 MB = 1024 * 1024;
    const struct
    {
        qint64 uncompressed;
        qint64 compressed;
        bool accepted;
    } cases[] = {
        {150 * MB, 10 * MB, true}, // a million-row sheet packs about 15 to 1
        {3 * MB, 1, true}, // small parts are never refused for their ratio
        {50 * MB, 100 * 1024, false}, // 500 to 1
        {TXlsxImportSource::kMaxPartSize + 1, TXlsxImportSource::kMaxPartSize, false},
        {-1, 10, false},
    };
    // Each case is printed with its sizes on failure. 150 MB over 10 MB passes at 15 to 1. 3 MB
    // over one byte passes, because small parts are not judged by ratio. 50 MB over 100 KB fails
    // at 500 to 1. One byte over the limit fails, and so does a negative size.
    for (const auto& c : cases) {
        EXPECT_EQ(
            TXlsxImportSource::declaredSizeAcceptable(c.uncompressed, c.compressed, TXlsxImportSource::kMaxPartSize),
            c.accepted)
            << c.uncompressed << " / " << c.compressed;
    }
}

} // namespace
