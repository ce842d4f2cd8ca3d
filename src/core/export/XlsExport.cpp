// SPDX-License-Identifier: GPL-3.0-or-later
#include "XlsExport.h"

#include "core/export/ExportCell.h"
#include "core/export/TExportTable.h"

#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace XlsExport {

namespace {

// Record types.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kWindow2 = 0x023E;

// Longest record body; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;

constexpr quint16 kCodePageUtf16 = 1200;

// fileBytes pads any shorter Workbook stream with zero bytes up to this size.
constexpr qsizetype kMinStreamSize = 4096;

// Fifteen style XFs and the default cell XF are mandatory; ours follow.
constexpr quint16 kXfDefault = 15;
// An XF index counts the XF records in the order putXfs writes them, so these must match that
// order: 15 is the default cell XF, 16 date-time and 17 date.
constexpr quint16 kXfDateTime = 16;
constexpr quint16 kXfDate = 17;
// These are the number-format indices that the FORMAT records declare and the two date XFs point
// to.
constexpr quint16 kFormatDateTime = 164;
constexpr quint16 kFormatDate = 165;

// An RK cell holds a signed integer in 30 bits, so only -536870912 to 536870911 fit; larger
// integers become NUMBER records.
constexpr qint64 kRkMin = -(qint64(1) << 29);
constexpr qint64 kRkMax = (qint64(1) << 29) - 1;

void putU8(QByteArray& b, quint8 v)
{
    b.append(char(v));
}

// Written low byte first, as every field here is; putU32 and putF64 get the same order from
// qToLittleEndian.
void putU16(QByteArray& b, quint16 v)
{
    const char bytes[2] = {char(v & 0xFF), char(v >> 8)};
    b.append(bytes, 2);
}

void putU32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}

// The double's bits are copied whole into an integer and then stored low byte first.
void putF64(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    b.append(bytes, 8);
}

// Overwrites two bytes that are already written, for a record length known only once its body is
// complete, so at + 1 must lie inside b.
void patchU16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void patchU32(QByteArray& b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// A record starts with its 16-bit type and the 16-bit byte length of its body; the length does not
// count these four bytes.
void header(QByteArray& b, quint16 type, quint16 length)
{
    putU16(b, type);
    putU16(b, length);
}

// A body longer than 8224 bytes must be split into CONTINUE records by the caller, as
// TSharedStrings::write does.
void record(QByteArray& b, quint16 type, const QByteArray& body)
{
    Q_ASSERT(body.size() <= kMaxRecordData);
    header(b, type, quint16(body.size()));
    b.append(body);
}

// Latin-1 texts go out one byte per character ("compressed"), others as UTF-16LE.
bool fitsCompressed(QStringView text)
{
    // A single character at or above U+0100 makes the whole string UTF-16, so a string is never
    // mixed. Example: "abc" takes 3 bytes and "宋体" takes 4.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

void putChars(QByteArray& b, QStringView text, bool compressed)
{
    if (compressed) {
        for (QChar c : text) {
            putU8(b, quint8(c.unicode()));
        }
    } else {
        for (QChar c : text) {
            putU16(b, c.unicode());
        }
    }
}

// XLUnicodeString: 16-bit count, flags, characters.
void putUnicodeString(QByteArray& b, QStringView text)
{
    const bool compressed = fitsCompressed(text);
    // The count is in characters (UTF-16 units), not bytes.
    putU16(b, quint16(text.size()));
    putU8(b, compressed ? 0 : 1);
    putChars(b, text, compressed);
}

// ShortXLUnicodeString: 8-bit count, flags, characters.
void putShortUnicodeString(QByteArray& b, QStringView text)
{
    const bool compressed = fitsCompressed(text);
    // An 8-bit count: the callers pass the two-character font name and a sheet name that sheetName
    // keeps to 31 characters.
    putU8(b, quint8(text.size()));
    putU8(b, compressed ? 0 : 1);
    putChars(b, text, compressed);
}

// The substream type separates the workbook globals from the worksheet; workbookStream opens each
// part with its own BOF.
void putBof(QByteArray& b, quint16 substreamType)
{
    QByteArray body;
    putU16(body, 0x0600); // BIFF8
    putU16(body, substreamType);
    putU16(body, 0x0DBB); // build and year of Excel 97
    putU16(body, 0x07CC);
    putU32(body, 0x00000041);
    putU32(body, 0x00000006);
    record(b, kBof, body);
}

void putFonts(QByteArray& b)
{
    QByteArray body;
    putU16(body, 240); // 12 pt, the Chinese Excel default
    putU16(body, 0);
    putU16(body, 0x7FFF); // automatic colour
    putU16(body, 400); // normal weight
    putU16(body, 0);
    putU8(body, 0);
    putU8(body, 0);
    putU8(body, 134); // GB2312 character set
    putU8(body, 0);
    putShortUnicodeString(body, u"宋体");
    // Font index 4 does not exist in BIFF; four records give fonts 0 to 3.
    for (int i = 0; i < 4; ++i) {
        // The same record goes out four times so that font indices 0 to 3 all exist; every XF
        // refers to font 0.
        record(b, kFont, body);
    }
}

void putFormat(QByteArray& b, quint16 index, const char* format)
{
    QByteArray body;
    putU16(body, index);
    putUnicodeString(body, QString::fromLatin1(format));
    record(b, kFormat, body);
}

// style chooses between a style XF and a cell XF; usedAttributes is written into the record
// unchanged.
void putXf(QByteArray& b, quint16 format, bool style, quint8 usedAttributes)
{
    QByteArray body;
    putU16(body, 0); // font
    putU16(body, format);
    putU16(body, style ? 0xFFF5 : 0x0001); // locked; style XFs have no parent
    putU8(body, 0x20); // general alignment, bottom
    putU8(body, 0);
    putU8(body, 0);
    putU8(body, usedAttributes);
    putU32(body, 0); // no borders
    putU32(body, 0);
    putU16(body, 0x20C0); // default pattern colours
    record(b, kXf, body);
}

void putXfs(QByteArray& b)
{
    // The fifteen style XFs take indices 0 to 14, and the three cell XFs that follow take 15, 16
    // and 17, the values the kXf constants assume.
    putXf(b, 0, true, 0x00);
    for (int i = 1; i < kXfDefault; ++i) {
        putXf(b, 0, true, 0xF4);
    }
    putXf(b, 0, false, 0x00);
    putXf(b, kFormatDateTime, false, 0x04);
    putXf(b, kFormatDate, false, 0x04);
}

// The shared string table: every distinct text once, cells refer to it by index.
class TSharedStrings
{
public:
    // Returns the index of the text's first occurrence. m_total counts every call, duplicates
    // included, because the SST header holds both the total and the distinct count.
    quint32 add(const QString& text)
    {
        ++m_total;
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd()) {
            return it.value();
        }
        const auto index = quint32(m_strings.size());
        m_index.insert(text, index);
        m_strings.append(text);
        return index;
    }

    // SST with its CONTINUE records, then EXTSST. Positions are offsets in
    // the stream, which b starts.
    void write(QByteArray& b) const
    {
        const auto count = quint32(m_strings.size());
        // There is one EXTSST bucket per perBucket strings, at least 8 strings each and about 128
        // buckets at most. Example: 100 strings give 8 per bucket, and 2000 give (2000+127)/128 =
        // 16.
        const quint32 perBucket = std::max<quint32>(8, (count + 127) / 128);
        QByteArray buckets;

        qsizetype recordStart = 0;
        int used = 0;
        // begin writes a header with length 0 and remembers its position; finish patches in the
        // real body length once the record is done.
        auto begin = [&](quint16 type) {
            recordStart = b.size();
            header(b, type, 0);
            used = 0;
        };
        auto finish = [&] { patchU16(b, recordStart + 2, quint16(used)); };

        begin(kSst);
        putU32(b, m_total);
        putU32(b, count);
        used = 8;
        for (quint32 i = 0; i < count; ++i) {
            const QString& text = m_strings.at(i);
            const bool compressed = fitsCompressed(text);
            const int charSize = compressed ? 1 : 2;
            // A string's header and its first character never split, and a
            // string spans at most two records: it starts a record when it
            // would not fit in the rest of this one and the whole next one.
            const qsizetype need = 3 + text.size() * charSize;
            // A new CONTINUE starts when the rest of this record cannot take the 3-byte header
            // plus one character, or when the string needs more than that rest plus a full
            // CONTINUE, which holds 8223 bytes after its flag. Example: with used at 8000, a
            // 5000-character UTF-16 string needs 10003 bytes, more than 224 + 8223, so it starts
            // afresh.
            if (kMaxRecordData - used < 3 + charSize || need > (kMaxRecordData - used) + (kMaxRecordData - 1)) {
                finish();
                begin(kContinue);
            }
            // Each bucket holds the string's offset in the stream and its offset from the start of
            // its record's header. This runs after any move to a new record, so both offsets point
            // at the string itself.
            if (i % perBucket == 0) {
                putU32(buckets, quint32(b.size()));
                putU16(buckets, quint16(b.size() - recordStart));
                putU16(buckets, 0);
            }
            putU16(b, quint16(text.size()));
            putU8(b, compressed ? 0 : 1);
            used += 3;
            qsizetype pos = 0;
            while (pos < text.size()) {
                // Reached only for a string split between two records; take rounds down, so no
                // UTF-16 character is ever cut in half.
                if (kMaxRecordData - used < charSize) {
                    // The rest goes on in a CONTINUE record that repeats the flags.
                    finish();
                    begin(kContinue);
                    putU8(b, compressed ? 0 : 1);
                    used = 1;
                }
                // Takes as many whole characters as the record still holds. Example: a compressed
                // string with 500 characters left and used at 8100 puts 124 here and 376 in the
                // CONTINUE, after its flag byte.
                const qsizetype take = std::min<qsizetype>(text.size() - pos, (kMaxRecordData - used) / charSize);
                putChars(b, QStringView(text).sliced(pos, take), compressed);
                used += int(take * charSize);
                pos += take;
            }
        }
        finish();

        QByteArray ext;
        putU16(ext, quint16(perBucket));
        ext.append(buckets);
        record(b, kExtSst, ext);
    }

private:
    // m_index maps a text to its position in m_strings, so both always hold the same distinct
    // texts.
    QHash<QString, quint32> m_index;
    QStringList m_strings;
    quint32 m_total = 0;
};

// length counts the body: 6 bytes of row, column and XF plus the value. That gives 10 for LABELSST
// and RK, 8 for BOOLERR and 14 for NUMBER.
void putCellHeader(QByteArray& b, quint16 type, quint16 length, quint16 row, quint16 column, quint16 xf)
{
    header(b, type, length);
    putU16(b, row);
    putU16(b, column);
    putU16(b, xf);
}

void putText(QByteArray& cells, TSharedStrings& strings, quint16 row, quint16 column, const QString& text)
{
    // An empty text writes no cell at all, so an empty title or empty string leaves that cell
    // blank.
    if (text.isEmpty()) {
        return;
    }
    putCellHeader(cells, kLabelSst, 10, row, column, kXfDefault);
    // Inside this namespace kMaxCellText is XlsExport's 8221, so a string takes at most 3 + 8221 ×
    // 2 = 16445 bytes and never needs more than one CONTINUE. Texts that are equal after capping
    // share one SST entry.
    putU32(cells, strings.add(ExportCell::capCellText(text, kMaxCellText)));
}

void putValue(QByteArray& cells, TSharedStrings& strings, quint16 row, quint16 column, const ExportCell::Value& v)
{
    using ExportCell::Kind;
    switch (v.kind) {
    case Kind::ckEmpty:
        return;
    case Kind::ckText:
        putText(cells, strings, row, column, v.text);
        return;
    case Kind::ckBoolean:
        putCellHeader(cells, kBoolErr, 8, row, column, kXfDefault);
        putU8(cells, v.boolean ? 1 : 0);
        putU8(cells, 0); // a boolean, not an error code
        return;
    case Kind::ckNumber:
        // Example: 5 goes out as RK (5 << 2) | 2 = 22, while 536870912 or a fractional number goes
        // out as an 8-byte NUMBER.
        if (v.isInteger && v.integer >= kRkMin && v.integer <= kRkMax) {
            putCellHeader(cells, kRk, 10, row, column, kXfDefault);
            putU32(cells, (quint32(qint32(v.integer)) << 2) | 0x2);
        } else {
            putCellHeader(cells, kNumber, 14, row, column, kXfDefault);
            putF64(cells, v.number);
        }
        return;
    case Kind::ckDateTime:
    case Kind::ckDate:
        // A date or date-time is a serial number that only its XF displays as a date.
        putCellHeader(cells, kNumber, 14, row, column, v.kind == Kind::ckDate ? kXfDate : kXfDateTime);
        putF64(cells, v.number);
        return;
    }
}

void setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
}

// Deleter for std::unique_ptr: it drops the reference to a libgsf object that the creating call
// returned.
struct TGObjectUnref
{
    void operator()(gpointer object) const
    {
        if (object) {
            g_object_unref(object);
        }
    }
};

} // namespace

bool workbookStream(const TExportTable& table, QByteArray* stream, QString* error)
{
    const qsizetype columns = table.titles.size();
    if (columns > kMaxColumns) {
        setError(error,
                 QStringLiteral("数据有 %1 列，.xls 文件最多只能保存 %2 列，请导出为 .xlsx 文件。")
                     .arg(columns)
                     .arg(kMaxColumns));
        return false;
    }
    // The limit is 65535 rows because row 0 holds the titles, which also keeps quint16(r + 1)
    // below in range.
    if (table.rows.size() > kMaxRows - 1) {
        setError(error,
                 QStringLiteral("数据有 %1 行，.xls 文件最多只能保存 %2 行，请导出为 .xlsx 文件。")
                     .arg(table.rows.size())
                     .arg(kMaxRows - 1));
        return false;
    }

    // Cells first: they fill the string table and the column widths.
    TSharedStrings strings;
    // The SST must come before the sheet in the stream, but only the cells fill it. So cells are
    // built in their own buffer and appended after the sheet's BOF, COLINFO and DIMENSIONS.
    QList<int> widths(columns, 0);
    QByteArray cells;
    cells.reserve(table.rows.size() * columns * 12 + columns * 12);
    for (qsizetype c = 0; c < columns; ++c) {
        putText(cells, strings, 0, quint16(c), table.titles.at(c));
        widths[c] = ExportCell::textWidth(table.titles.at(c));
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QVariantList& row = table.rows.at(r);
        // Values beyond the last title are dropped, and a short row simply writes fewer cells.
        const qsizetype n = std::min(row.size(), columns);
        for (qsizetype c = 0; c < n; ++c) {
            const ExportCell::Value v = ExportCell::classify(row.at(c));
            putValue(cells, strings, quint16(r + 1), quint16(c), v);
            widths[c] = std::max(widths[c], ExportCell::displayWidth(v));
        }
    }

    QByteArray& b = *stream;
    b.clear();
    putBof(b, 0x0005);
    {
        QByteArray codePage;
        putU16(codePage, kCodePageUtf16);
        record(b, kCodePage, codePage);
    }
    {
        QByteArray window;
        putU16(window, 0);
        putU16(window, 0);
        putU16(window, 0x25BC);
        putU16(window, 0x1572);
        putU16(window, 0x0038);
        putU16(window, 0); // active sheet
        putU16(window, 0); // first visible tab
        putU16(window, 1); // selected sheets
        putU16(window, 0x0258);
        record(b, kWindow1, window);
    }
    // A zero DATEMODE selects the 1900 date system that toExcelSerial counts in.
    record(b, kDateMode, QByteArray(2, '\0')); // 1900 date system
    putFonts(b);
    putFormat(b, kFormatDateTime, ExportCell::kDateTimeFormat);
    putFormat(b, kFormatDate, ExportCell::kDateFormat);
    putXfs(b);
    {
        QByteArray style;
        putU16(style, 0x8000); // built-in style on XF 0
        putU8(style, 0); // "Normal"
        putU8(style, 0xFF);
        record(b, kStyle, style);
    }
    qsizetype sheetOffsetAt = 0;
    {
        QByteArray sheet;
        putU32(sheet, 0); // patched below
        putU8(sheet, 0); // visible
        putU8(sheet, 0); // worksheet
        putShortUnicodeString(sheet, ExportCell::sheetName(table.sheetName));
        // BOUNDSHEET holds the stream offset of the sheet's BOF, which is unknown until the
        // globals end. sheetOffsetAt marks that field, which follows the 4-byte record header.
        sheetOffsetAt = b.size() + 4;
        record(b, kBoundSheet, sheet);
    }
    strings.write(b);
    header(b, kEof, 0);

    // The worksheet's BOF starts at this point, and b starts the stream, so the current size is
    // its offset.
    patchU32(b, sheetOffsetAt, quint32(b.size()));
    putBof(b, 0x0010);
    for (qsizetype c = 0; c < columns; ++c) {
        const int width = ExportCell::columnWidth(widths[c]);
        putU16(b, kColInfo);
        putU16(b, 12);
        putU16(b, quint16(c));
        putU16(b, quint16(c));
        // Widths are in 1/256 of a character, so a 20-character column gets 5120.
        putU16(b, quint16(width * 256));
        putU16(b, kXfDefault);
        putU16(b, 0);
        putU16(b, 0);
    }
    {
        QByteArray dims;
        putU32(dims, 0);
        // Both ends are one past the last used index. Example: 3 data rows and 2 columns use rows
        // 0 to 3 and columns 0 to 1, so the record holds 4 and 2.
        putU32(dims, quint32(table.rows.size() + 1));
        putU16(dims, 0);
        putU16(dims, quint16(columns));
        putU16(dims, 0);
        record(b, kDimensions, dims);
    }
    b.append(cells);
    {
        QByteArray window;
        putU16(window, 0x06B6); // grid, headers, zeros, selected, active
        putU16(window, 0);
        putU16(window, 0);
        putU32(window, 64); // default grid colour
        putU16(window, 0);
        putU16(window, 0);
        putU32(window, 0);
        record(b, kWindow2, window);
    }
    header(b, kEof, 0);
    return true;
}

bool fileBytes(const TExportTable& table, QByteArray* bytes, QString* error)
{
    QByteArray stream;
    if (!workbookStream(table, &stream, error)) {
        return false;
    }

    // Keep the stream out of the compound document's small-block area, as
    // Excel's own files do; readers ignore what follows the last EOF.
    if (stream.size() < kMinStreamSize) {
        stream.append(QByteArray(kMinStreamSize - stream.size(), '\0'));
    }

    static std::once_flag gsfReady;
    // gsf_init runs only once per process, even when several threads export.
    std::call_once(gsfReady, [] { gsf_init(); });

    // sink collects the compound document in memory and ole writes into it. ole is declared later,
    // so it is released before sink.
    std::unique_ptr<GsfOutput, TGObjectUnref> sink(gsf_output_memory_new());
    std::unique_ptr<GsfOutfile, TGObjectUnref> ole(gsf_outfile_msole_new(sink.get()));
    if (!ole) {
        setError(error, QStringLiteral("无法创建 .xls 文件结构。"));
        return false;
    }
    bool ok;
    {
        std::unique_ptr<GsfOutput, TGObjectUnref> workbook(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
        // A close is tried even after a failed write, because it comes before ok in each &&; only
        // a null child stream skips it.
        ok = workbook
            && gsf_output_write(workbook.get(), size_t(stream.size()),
                                reinterpret_cast<const guint8*>(stream.constData()));
        ok = workbook && gsf_output_close(workbook.get()) && ok;
    }
    ok = gsf_output_close(GSF_OUTPUT(ole.get())) && ok;
    // Closing ole may already have closed sink, and sink is closed here only if it is still open.
    if (!gsf_output_is_closed(sink.get())) {
        ok = gsf_output_close(sink.get()) && ok;
    }
    if (!ok) {
        setError(error, QStringLiteral("无法创建 .xls 文件结构。"));
        return false;
    }
    *bytes = QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()))),
                        qsizetype(gsf_output_size(sink.get())));
    // The bytes were copied out while sink still owned them; sink and ole are released only on
    // return.
    return true;
}

} // namespace XlsExport
