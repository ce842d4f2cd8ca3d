// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TXlsImportSource.h"

#include <QFile>
#include <QStringDecoder>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Record types.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBoolErr = 0x0205;

// Values of the BOF record: its first word is the BIFF version and its second the kind of
// substream, checked in readGlobals and readSheet.
constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kWorkbookGlobals = 0x0005;
constexpr quint16 kWorksheet = 0x0010;

// A BIFF8 sheet has 65536 rows and 256 columns.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// One message serves both a damaged file and one that is not this format, because a structural
// fault cannot tell them apart.
QString damaged()
{
    return QStringLiteral("文件已损坏或不是Excel 97-2003工作簿(.xls)");
}

QString encrypted()
{
    return QStringLiteral("文件受密码保护（已加密），请在Excel中取消密码后再导入");
}

// Built byte by byte as little-endian, so it reads unaligned data on any host: bytes 0x09, 0x08
// give 0x0809.
quint16 u16(const char* p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 u32(const char* p)
{
    return quint32(u16(p)) | (quint32(u16(p + 2)) << 16);
}

// The two little-endian halves form the 64-bit pattern, and memcpy turns it into an IEEE double
// without breaking aliasing rules.
double f64(const char* p)
{
    const quint64 bits = quint64(u32(p)) | (quint64(u32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// With bit 1 set, the upper 30 bits are a signed integer, shifted down keeping the sign; otherwise
// they are the top bits of a double whose lower 32 bits are zero. Bit 0 then divides by 100: (1234
// << 2) | 3 reads as 12.34.
double rkValue(quint32 rk)
{
    double d;
    if (rk & 0x2) {
        d = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 0x1) ? d / 100 : d;
}

// One record: its type and its body inside the stream.
struct TRecord
{
    quint16 type = 0;
    const char* data = nullptr;
    qsizetype size = 0;
    // The body length is a 16-bit field, so a record body holds at most 65535 bytes; longer data
    // goes on in CONTINUE records.
    qsizetype next = 0; // offset of the record after it
};

// Walks the records of the stream from an offset.
class TRecordWalker
{
public:
    // Only a reference to the stream is kept, so the stream must outlive the walker. Each header
    // is four bytes: type, then body length.
    TRecordWalker(const QByteArray& stream, qsizetype from)
        : m_stream(stream)
        , m_pos(from)
    {
    }

    // False at the end of the stream or at a record that runs past it (the
    // tail of many writers' streams is padding).
    bool next(TRecord* r)
    {
        if (m_pos < 0 || m_pos + 4 > m_stream.size()) {
            return false;
        }
        const char* head = m_stream.constData() + m_pos;
        const qsizetype size = u16(head + 2);
        // Example: at offset 100 in a 110-byte stream, a body of 8 bytes would end at 112, so the
        // walk stops there instead of reading past the buffer.
        if (m_pos + 4 + size > m_stream.size()) {
            return false;
        }
        r->type = u16(head);
        r->data = head + 4;
        r->size = size;
        r->next = m_pos + 4 + size;
        m_pos = r->next;
        return true;
    }

    // The record that follows, left unread.
    bool peek(TRecord* r) const
    {
        // A copy walks from the same position, so the walker itself stays put; withContinues uses
        // this to consume a record only when it is a CONTINUE.
        TRecordWalker copy(m_stream, m_pos);
        return copy.next(r);
    }

    qsizetype pos() const { return m_pos; }

private:
    const QByteArray& m_stream;
    qsizetype m_pos;
};

// Reads through a record and the CONTINUE records after it as one run of
// bytes. Where the characters of a string go on in the next record, that
// record starts with the string's flags again: readChars honours it.
class TSegmentReader
{
public:
    void add(const char* data, qsizetype size) { m_segments.append({data, size}); }

    // Segments of zero size count as empty, so only an unread byte in any later segment makes this
    // false.
    bool atEnd() const
    {
        for (qsizetype s = m_segment; s < m_segments.size(); ++s) {
            if ((s == m_segment ? m_offset : 0) < m_segments.at(s).size) {
                return false;
            }
        }
        return true;
    }

    bool u8(quint8* out)
    {
        char c;
        if (!bytes(&c, 1)) {
            return false;
        }
        *out = quint8(c);
        return true;
    }

    bool u16(quint16* out)
    {
        char b[2];
        if (!bytes(b, 2)) {
            return false;
        }
        *out = ::u16(b);
        return true;
    }

    bool u32(quint32* out)
    {
        char b[4];
        if (!bytes(b, 4)) {
            return false;
        }
        *out = ::u32(b);
        return true;
    }

    // Unlike chars, skipping across a segment boundary treats no byte as a flags byte; it fails
    // when the segments end before n bytes are passed.
    bool skip(quint64 n)
    {
        while (n > 0) {
            if (!settle()) {
                return false;
            }
            const qsizetype take = qsizetype(std::min<quint64>(n, quint64(left())));
            m_offset += take;
            n -= quint64(take);
        }
        return true;
    }

    // count characters, one byte each (Latin-1, or the workbook's code
    // page) or UTF-16LE. Where the characters go on in the next record, that
    // record starts with the string's flags again.
    bool chars(qsizetype count, bool wide, QStringDecoder* narrow, QString* out)
    {
        out->clear();
        QByteArray bytes; // one-byte characters in a code page, decoded together
        const auto flush = [&] {
            if (!bytes.isEmpty()) {
                narrow->resetState();
                out->append(narrow->decode(bytes));
                bytes.clear();
            }
        };
        while (count > 0) {
            if (left() == 0) {
                // No further CONTINUE segment means the string claims more characters than the
                // record holds.
                if (m_segment + 1 >= m_segments.size()) {
                    return false;
                }
                ++m_segment;
                m_offset = 0;
                if (left() < 1) {
                    return false;
                }
                wide = m_segments.at(m_segment).data[0] & 0x01;
                m_offset = 1;
            }
            const char* p = m_segments.at(m_segment).data + m_offset;
            const qsizetype width = wide ? 2 : 1;
            const qsizetype take = std::min(count, left() / width);
            if (take == 0) {
                // Half a character at the end of a record.
                return false;
            }
            if (wide) {
                flush();
                QString part(take, Qt::Uninitialized);
                for (qsizetype i = 0; i < take; ++i) {
                    part[i] = QChar(::u16(p + 2 * i));
                }
                out->append(part);
            } else if (narrow) {
                bytes.append(p, take);
            } else {
                out->append(QString::fromLatin1(p, take));
            }
            m_offset += take * width;
            count -= take;
        }
        flush();
        return true;
    }

    // A Unicode string with a 16-bit (long) or 8-bit length. The extended
    // form of the string table may carry rich text runs and phonetic data
    // after the characters: they are skipped.
    bool string(bool longLength, bool extended, QStringDecoder* narrow, QString* out)
    {
        quint16 count = 0;
        if (longLength) {
            if (!u16(&count)) {
                return false;
            }
        } else {
            quint8 c;
            if (!u8(&c)) {
                return false;
            }
            count = c;
        }
        quint8 flags;
        if (!u8(&flags)) {
            return false;
        }
        quint16 runs = 0;
        quint32 phonetic = 0;
        if (extended && (flags & 0x08) && !u16(&runs)) {
            return false;
        }
        if (extended && (flags & 0x04) && !u32(&phonetic)) {
            return false;
        }
        return chars(count, flags & 0x01, narrow, out) && skip(quint64(runs) * 4) && skip(phonetic);
    }

private:
    struct TSegment
    {
        const char* data;
        qsizetype size;
    };

    // Zero once the reader has moved past the last segment.
    qsizetype left() const { return m_segment < m_segments.size() ? m_segments.at(m_segment).size - m_offset : 0; }

    // Moves past exhausted segments; false when no bytes are left.
    bool settle()
    {
        // Empty segments are passed over in one go, so a zero-length CONTINUE does not stop a
        // read.
        while (m_segment < m_segments.size() && m_offset >= m_segments.at(m_segment).size) {
            ++m_segment;
            m_offset = 0;
        }
        return m_segment < m_segments.size();
    }

    // A numeric field may straddle two segments and is copied piecewise: a u32 with one byte left
    // in a segment takes that byte, then three from the next.
    bool bytes(char* out, qsizetype n)
    {
        while (n > 0) {
            if (!settle()) {
                return false;
            }
            const qsizetype take = std::min(n, left());
            std::memcpy(out, m_segments.at(m_segment).data + m_offset, size_t(take));
            out += take;
            m_offset += take;
            n -= take;
        }
        return true;
    }

    QList<TSegment> m_segments;
    qsizetype m_segment = 0;
    qsizetype m_offset = 0;
};

// A record and the CONTINUE records that follow it.
TSegmentReader withContinues(const TRecord& record, TRecordWalker& walker)
{
    TSegmentReader reader;
    reader.add(record.data, record.size);
    TRecord next;
    while (walker.peek(&next) && next.type == kContinue) {
        walker.next(&next);
        reader.add(next.data, next.size);
    }
    return reader;
}

// The decoder for byte strings of a workbook written in a Windows code page;
// null for Latin-1, which is what BIFF8's one-byte strings are otherwise.
std::unique_ptr<QStringDecoder> codePageDecoder(quint16 codePage)
{
    const char* name = nullptr;
    switch (codePage) {
    case 936:
        name = "GB18030";
        break;
    case 950:
        name = "Big5";
        break;
    case 932:
        name = "Shift_JIS";
        break;
    case 949:
        name = "windows-949";
        break;
    case 874:
        name = "windows-874";
        break;
    case 1250:
    case 1251:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        return std::make_unique<QStringDecoder>(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
    default:
        return nullptr;
    }
    auto decoder = std::make_unique<QStringDecoder>(name);
    return decoder->isValid() ? std::move(decoder) : nullptr;
}

// Codes not listed read as "#N/A".
QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// The "Workbook" stream of the compound document, read with libgsf.
bool readWorkbookStream(const QString& path, QByteArray* bytes, QString* error)
{
    static std::once_flag gsfReady;
    std::call_once(gsfReady, [] { gsf_init(); });
    const QByteArray name = QFile::encodeName(path);
    GError* gerror = nullptr;
    GsfInput* input = gsf_input_stdio_new(name.constData(), &gerror);
    if (!input) {
        g_clear_error(&gerror);
        *error = QStringLiteral("文件不存在或无法打开");
        return false;
    }
    GsfInfile* ole = gsf_infile_msole_new(input, &gerror);
    g_object_unref(input);
    g_clear_error(&gerror);
    if (!ole) {
        *error = damaged();
        return false;
    }
    GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook");
    if (!stream) {
        stream = gsf_infile_child_by_name(ole, "Book");
    }
    if (!stream) {
        // An encrypted workbook of a later Excel is a container without one.
        GsfInput* package = gsf_infile_child_by_name(ole, "EncryptedPackage");
        *error = package ? encrypted() : QStringLiteral("文件中没有Excel 97-2003工作簿（.xls）");
        if (package) {
            g_object_unref(package);
        }
        g_object_unref(ole);
        return false;
    }
    const gsf_off_t size = gsf_input_size(stream);
    // The size bound is checked before resize, so a stream that claims an enormous size cannot
    // make the buffer grow; an empty stream counts as damaged.
    bool ok = size > 0 && size < TXlsImportSource::kMaxStreamSize;
    if (ok) {
        bytes->resize(qsizetype(size));
        ok = gsf_input_read(stream, size_t(size), reinterpret_cast<guint8*>(bytes->data())) != nullptr;
    }
    g_object_unref(stream);
    g_object_unref(ole);
    if (!ok) {
        *error = size >= TXlsImportSource::kMaxStreamSize ? QStringLiteral("文件过大") : damaged();
        return false;
    }
    return true;
}

} // namespace

// The stream is read whole into memory and parsed from there; openStream takes bytes directly,
// without any file.
bool TXlsImportSource::open(const QString& path, QString* error)
{
    QByteArray stream;
    return readWorkbookStream(path, &stream, error) && openStream(stream, error);
}

// All parsed state is reset first, so opening a second file leaves nothing from the first. The
// code page stays 1200 until a CODEPAGE record says otherwise, and 1200 gives no decoder.
bool TXlsImportSource::openStream(const QByteArray& stream, QString* error)
{
    m_stream = stream;
    m_sheetNames.clear();
    m_sheetOffsets.clear();
    m_sharedStrings.clear();
    m_xfFormats.clear();
    m_formatKinds.clear();
    m_date1904 = false;
    m_codePage = 1200;
    if (!readGlobals(error)) {
        return false;
    }
    if (m_sheetNames.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    return true;
}

bool TXlsImportSource::readGlobals(QString* error)
{
    TRecordWalker walker(m_stream, 0);
    TRecord r;
    // The size check must come before the two u16 reads of the BOF body.
    if (!walker.next(&r) || r.type != kBof || r.size < 4) {
        *error = damaged();
        return false;
    }
    if (u16(r.data) != kBiff8 || u16(r.data + 2) != kWorkbookGlobals) {
        *error = QStringLiteral(
            "文件是Excel 95或更早版本的工作簿，请在Excel中另存为Excel 97-2003工作簿(.xls)或.xlsx后再导入");
        return false;
    }
    std::unique_ptr<QStringDecoder> narrow;
    bool ended = false;
    // The walk stops at the globals' EOF; a stream that ends first, or stops at a record running
    // past its end, leaves ended false.
    while (walker.next(&r)) {
        switch (r.type) {
        case kEof:
            ended = true;
            break;
        case kFilePass:
            *error = encrypted();
            return false;
        case kCodePage:
            if (r.size >= 2) {
                // Only records after the CODEPAGE record decode their byte strings with it;
                // FORMAT, BOUNDSHEET or SST records before it read as Latin-1.
                m_codePage = u16(r.data);
                narrow = codePageDecoder(m_codePage);
            }
            break;
        case kDateMode:
            m_date1904 = r.size >= 2 && u16(r.data) == 1;
            break;
        case kFormat: {
            TSegmentReader reader;
            reader.add(r.data, r.size);
            quint16 id = 0;
            QString code;
            if (!reader.u16(&id) || !reader.string(true, false, narrow.get(), &code)) {
                *error = damaged();
                return false;
            }
            // The kind is stored by format id, which is what an XF record points to;
            // numberCellText looks it up there before the built-in formats.
            m_formatKinds.insert(id, int(ImportSheets::formatCodeKind(code)));
            break;
        }
        case kXf:
            if (r.size < 4) {
                *error = damaged();
                return false;
            }
            // XF records are appended in order, so an XF's position in this list is the index that
            // cell records carry; its second word is the format id.
            m_xfFormats.append(u16(r.data + 2));
            break;
        case kBoundSheet: {
            if (r.size < 6) {
                *error = damaged();
                return false;
            }
            // The offset is an absolute position in the stream, used as is by readSheet; one that
            // points past the end fails there as damage.
            const quint32 offset = u32(r.data);
            const quint8 kind = quint8(r.data[5]);
            TSegmentReader reader;
            reader.add(r.data + 6, r.size - 6);
            QString name;
            if (!reader.string(false, false, narrow.get(), &name)) {
                *error = damaged();
                return false;
            }
            // Worksheets only: charts, macro and module sheets hold no list.
            if (kind == 0) {
                m_sheetNames.append(name);
                m_sheetOffsets.append(offset);
            }
            break;
        }
        case kSst: {
            TSegmentReader reader = withContinues(r, walker);
            quint32 total = 0;
            quint32 unique = 0;
            if (!reader.u32(&total) || !reader.u32(&unique)) {
                *error = damaged();
                return false;
            }
            // Each string takes three bytes at least: the count claimed
            // cannot make us reserve more than the record holds.
            m_sharedStrings.reserve(qsizetype(std::min<quint64>(unique, quint64(m_stream.size() / 3))));
            // One string that runs past the record and its CONTINUEs fails the whole open: a count
            // of 1000 over a record holding ten strings gives the damaged message.
            for (quint32 i = 0; i < unique; ++i) {
                QString text;
                if (!reader.string(true, true, narrow.get(), &text)) {
                    *error = damaged();
                    return false;
                }
                m_sharedStrings.append(std::move(text));
            }
            break;
        }
        default:
            break;
        }
        if (ended) {
            break;
        }
    }
    // A globals part with no EOF counts as damage even when the sheets were found.
    if (!ended) {
        *error = damaged();
        return false;
    }
    return true;
}

QString TXlsImportSource::numberCellText(double value, quint16 xf) const
{
    // An XF index beyond the table, or a format of plain number kind, gives number text; any other
    // kind reads as a date or time, honouring the 1904 date mode.
    if (xf < m_xfFormats.size()) {
        const quint16 format = m_xfFormats.at(xf);
        const auto it = m_formatKinds.constFind(format);
        const auto kind = it != m_formatKinds.constEnd() ? ImportSheets::TNumberKind(it.value())
                                                         : ImportSheets::builtInFormatKind(format);
        if (kind != ImportSheets::TNumberKind::nkNumber) {
            return ImportSheets::dateText(value, kind, m_date1904);
        }
    }
    return ImportSheets::numberText(value);
}

// The walk starts at the sheet's offset from BOUNDSHEET, and that record must be a BOF of a
// worksheet. The decoder is rebuilt from m_codePage for each read.
bool TXlsImportSource::readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error)
{
    *out = {};
    if (index < 0 || index >= m_sheetNames.size()) {
        *error = QStringLiteral("找不到工作表");
        return false;
    }
    TRecordWalker walker(m_stream, qsizetype(m_sheetOffsets.at(index)));
    TRecord r;
    if (!walker.next(&r) || r.type != kBof || r.size < 4 || u16(r.data + 2) != kWorksheet) {
        *error = damaged();
        return false;
    }
    const std::unique_ptr<QStringDecoder> narrow = codePageDecoder(m_codePage);

    // Cells go straight into the sheet's text table; the slots a row spans
    // are counted as they grow.
    TImportRowsBuilder cells;
    // widths holds each row's span up to its last filled column, and slots their sum plus one per
    // row. Example: the first cell at row 2, column 3 adds 3 for rows 0 to 2, then 4 for its span,
    // so slots is 7; a later cell at row 2, column 1 adds nothing.
    std::vector<quint32> widths;
    qint64 slots = 0;
    bool tooLarge = false;
    const auto put = [&](quint32 row, quint32 column, const QString& text) {
        // Empty text is never stored, so blank cells do not widen a row; once the sheet is too
        // large, every later cell is dropped.
        if (text.isEmpty() || tooLarge) {
            return;
        }
        if (row >= quint32(kMaxRows) || column >= quint32(kMaxColumns)) {
            tooLarge = true;
            return;
        }
        if (row >= quint32(widths.size())) {
            slots += row + 1 - qint64(widths.size());
            widths.resize(row + 1, 0);
        }
        if (column >= widths[row]) {
            slots += column + 1 - widths[row];
            widths[row] = column + 1;
        }
        // The cell that passes kMaxCells is still stored; the loop stops before the next record.
        tooLarge = slots > kMaxCells;
        const quint32 id = cells.addText(text);
        // kFull means the text table has no room left, and it is treated like too many cells.
        if (id == TImportTexts::kFull) {
            tooLarge = true;
            return;
        }
        cells.set(row, column, id);
    };

    // A formula whose result is a string: the STRING record that follows
    // holds it, for this cell.
    qint64 pendingRow = -1;
    quint32 pendingColumn = 0;
    int depth = 0; // charts embedded in the sheet come as their own BOF..EOF
    bool ended = false;
    bool broken = false;
    // Reading stops at the sheet's own EOF, at the first damaged record, once the sheet is too
    // large, or where the stream runs out.
    while (!ended && !broken && !tooLarge && walker.next(&r)) {
        const char* d = r.data;
        // The sheet's own BOF was consumed above, so depth 0 is the sheet level and any deeper
        // records are skipped until their EOF.
        if (r.type == kBof) {
            ++depth;
            continue;
        }
        if (r.type == kEof) {
            if (depth == 0) {
                ended = true;
            } else {
                --depth;
            }
            continue;
        }
        if (depth > 0) {
            continue;
        }
        switch (r.type) {
        case kLabelSst:
            if (r.size < 10) {
                broken = true;
            } else {
                // The body is row, column, XF, then a 32-bit index into the shared strings at
                // offset 6; an index past the table counts as damage.
                const quint32 i = u32(d + 6);
                if (i >= quint32(m_sharedStrings.size())) {
                    broken = true;
                } else {
                    put(u16(d), u16(d + 2), m_sharedStrings.at(qsizetype(i)));
                }
            }
            break;
        case kLabel:
        case kRString: {
            TSegmentReader reader;
            reader.add(d, r.size);
            quint16 row = 0;
            quint16 column = 0;
            quint16 xf = 0;
            QString text;
            // The runs of RSTRING come after the text and are left unread.
            if (!reader.u16(&row) || !reader.u16(&column) || !reader.u16(&xf)
                || !reader.string(true, false, narrow.get(), &text)) {
                broken = true;
            } else {
                put(row, column, std::move(text));
            }
            break;
        }
        case kNumber:
            if (r.size < 14) {
                broken = true;
            } else {
                // Row, column, XF, then an eight-byte double at offset 6: 14 bytes in all.
                put(u16(d), u16(d + 2), numberCellText(f64(d + 6), u16(d + 4)));
            }
            break;
        case kRk:
            if (r.size < 10) {
                broken = true;
            } else {
                // Like NUMBER, but the value is a four-byte RK at offset 6: 10 bytes in all.
                put(u16(d), u16(d + 2), numberCellText(rkValue(u32(d + 6)), u16(d + 4)));
            }
            break;
        case kMulRk: {
            // Row, first column, then six bytes per cell, then the last column.
            if (r.size < 12 || (r.size - 6) % 6 != 0) {
                broken = true;
                break;
            }
            const quint16 row = u16(d);
            const quint16 first = u16(d + 2);
            const qsizetype count = (r.size - 6) / 6;
            for (qsizetype i = 0; i < count; ++i) {
                const char* cell = d + 4 + 6 * i;
                put(row, quint32(first) + quint32(i), numberCellText(rkValue(u32(cell + 2)), u16(cell)));
            }
            break;
        }
        case kFormula: {
            if (r.size < 20) {
                broken = true;
                break;
            }
            const quint16 row = u16(d);
            const quint16 column = u16(d + 2);
            const char* result = d + 6;
            // The eight result bytes start at offset 6. When their last two bytes are 0xFFFF the
            // result is not a double, and its first byte says which kind it is.
            if (u16(result + 6) != 0xFFFF) {
                put(row, column, numberCellText(f64(result), u16(d + 4)));
            } else {
                switch (quint8(result[0])) {
                case 0:
                    pendingRow = row;
                    pendingColumn = column;
                    break;
                case 1:
                    // The boolean or error code sits at the third result byte.
                    put(row, column, result[2] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                    break;
                case 2:
                    put(row, column, errorText(quint8(result[2])));
                    break;
                default:
                    break; // an empty string
                }
            }
            break;
        }
        case kString: {
            // A long result string may spill into CONTINUE records, so they are joined here.
            TSegmentReader reader = withContinues(r, walker);
            QString text;
            if (!reader.string(true, false, narrow.get(), &text)) {
                broken = true;
            } else if (pendingRow >= 0) {
                put(quint32(pendingRow), pendingColumn, std::move(text));
            }
            // The wait ends even when the read failed, so a STRING can only fill the formula just
            // before it.
            pendingRow = -1;
            break;
        }
        case kBoolErr:
            if (r.size < 8) {
                broken = true;
            } else if (d[7] == 0) {
                put(u16(d), u16(d + 2), d[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else {
                put(u16(d), u16(d + 2), errorText(quint8(d[6])));
            }
            break;
        default:
            break;
        }
    }
    // Size is checked before damage, so a sheet that is too big says so even though the read
    // stopped early.
    if (tooLarge) {
        *error = QStringLiteral("工作表过大，无法导入");
        return false;
    }
    // !ended here means the stream ran out before the sheet's EOF.
    if (broken || !ended) {
        *error = damaged();
        return false;
    }
    // firstRowHeader is applied only here, once all cells are in.
    ImportSheets::fromRows(cells.take(), firstRowHeader, out);
    return true;
}
