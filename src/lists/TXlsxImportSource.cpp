// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TXlsxImportSource.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// minizip reads the workbook from a byte array through these callbacks.
struct TMemoryZip
{
    // The archive the callbacks read from. It is not owned, so the array must stay alive and
    // unchanged while the TZipReader that points at it is in use.
    const QByteArray* bytes = nullptr;
    // Read position in bytes from the start of the array. memOpen resets it, and memRead and
    // memSeek move it.
    ZPOS64_T pos = 0;
};

// Ignores the file name, since TZipReader passes an empty one. It returns the TMemoryZip itself as
// the stream handle, which every other callback casts back.
voidpf ZCALLBACK memOpen(voidpf opaque, const void*, int)
{
    auto* z = static_cast<TMemoryZip*>(opaque);
    z->pos = 0;
    return z;
}

// Copies at most size bytes from pos, and fewer near the end. For example, with a 100-byte array,
// pos 90 and size 64, it copies 10. Once pos reaches the end it returns 0, which minizip takes as
// the end of the data.
uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* z = static_cast<TMemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    if (z->pos >= total) {
        return 0;
    }
    const uLong n = static_cast<uLong>(qMin<ZPOS64_T>(size, total - z->pos));
    std::memcpy(buf, z->bytes->constData() + z->pos, n);
    z->pos += n;
    return n;
}

// The array is read-only, so every write reports zero bytes written.
uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return static_cast<TMemoryZip*>(stream)->pos;
}

// Moves pos from the start, the current position or the end. An unknown origin, or a target past
// the end, returns -1 and leaves pos unchanged. Testing offset > total first keeps base + offset
// from wrapping in unsigned arithmetic. Example: with total 100 and pos 90, SEEK_CUR 20 fails,
// while SEEK_END 0 gives pos 100.
long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* z = static_cast<TMemoryZip*>(stream);
    const auto total = static_cast<ZPOS64_T>(z->bytes->size());
    ZPOS64_T base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = z->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = total;
        break;
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    default:
        return -1;
    }
    if (offset > total || base + offset > total) {
        return -1;
    }
    z->pos = base + offset;
    return 0;
}

// Nothing is owned by the callbacks, so closing has nothing to release and the error query always
// reports none.
int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

// Reads parts of a zip held in memory, through the callbacks above. It owns the unzFile and closes
// it once in the destructor. Copying is deleted, which also leaves it without moves, so the
// address of m_mem handed to minizip as opaque stays valid.
class TZipReader
{
public:
    // The outcome of one part: fully read, absent from the archive, unreadable or inconsistent, or
    // refused by the size checks before anything was inflated.
    enum class TPart {
        ptRead,
        ptMissing,
        ptDamaged,
        ptTooLarge,
    };

    // Only a pointer to bytes is kept, so the caller's array must outlive the reader. If minizip
    // cannot open the archive, m_zip stays null.
    explicit TZipReader(const QByteArray& bytes)
    {
        m_mem.bytes = &bytes;
        zlib_filefunc64_def f{};
        f.zopen64_file = memOpen;
        f.zread_file = memRead;
        f.zwrite_file = memWrite;
        f.ztell64_file = memTell;
        f.zseek64_file = memSeek;
        f.zclose_file = memClose;
        f.zerror_file = memError;
        f.opaque = &m_mem;
        // The name is never used, because memOpen ignores it.
        m_zip = unzOpen2_64("", &f);
    }
    ~TZipReader()
    {
        if (m_zip) {
            unzClose(m_zip);
        }
    }
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // Must be checked before stream or read, since both use m_zip without testing it.
    bool isOpen() const { return m_zip != nullptr; }

    // Hands the part's inflated bytes to sink chunk by chunk, so that a big
    // sheet is never held whole. The sizes the zip declares are checked
    // before anything is inflated: a zip bomb is refused at once, and a part
    // that inflates past its declared size is damaged. sink returns false to
    // stop (its own error).
    template <typename Sink> TPart stream(const QString& name, qint64 limit, Sink&& sink)
    {
        // In minizip, a case-sensitivity argument of 2 matches the part name without regard to
        // case.
        if (unzLocateFile(m_zip, name.toUtf8().constData(), 2) != UNZ_OK) {
            return TPart::ptMissing;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            return TPart::ptDamaged;
        }
        // A declared compressed size larger than the whole archive cannot be true, so the entry is
        // treated as damaged.
        if (info.compressed_size > static_cast<ZPOS64_T>(m_mem.bytes->size())) {
            return TPart::ptDamaged;
        }
        // The declared inflated size is clamped to INT64_MAX before the signed cast, so a huge
        // unsigned value stays in range for the check.
        if (!TXlsxImportSource::declaredSizeAcceptable(
                static_cast<qint64>(qMin<ZPOS64_T>(info.uncompressed_size, INT64_MAX)),
                static_cast<qint64>(info.compressed_size), limit)) {
            return TPart::ptTooLarge;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            return TPart::ptDamaged;
        }
        // One 256 KiB buffer is reused for every chunk and every part, so memory does not grow
        // with the part's size.
        m_buffer.resize(256 * 1024);
        TPart result = TPart::ptRead;
        ZPOS64_T total = 0;
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, m_buffer.data(), unsigned(m_buffer.size()));
            if (n < 0) {
                result = TPart::ptDamaged;
                break;
            }
            if (n == 0) {
                break;
            }
            total += ZPOS64_T(n);
            // The running total is compared with the declared size after every chunk. A header
            // that understates the size therefore stops here, and the declared size has already
            // been held to limit.
            if (total > info.uncompressed_size) {
                result = TPart::ptDamaged;
                break;
            }
            // A sink refusal is reported as damaged here. streamPart looks at the handler's own
            // error before this result, so the real reason is not lost.
            if (!sink(m_buffer.data(), n)) {
                result = TPart::ptDamaged;
                break;
            }
        }
        // A wrong CRC shows up only at close.
        if (unzCloseCurrentFile(m_zip) != UNZ_OK && result == TPart::ptRead) {
            // Only a clean read is downgraded at close, so an earlier failure keeps its own
            // result. The close runs in every case and releases the open entry.
            result = TPart::ptDamaged;
        }
        return result;
    }

    // Collects a whole part into out, for parts small enough to hold at once. out is cleared
    // first, so after a failure it may hold a partial prefix.
    TPart read(const QString& name, QByteArray* out, qint64 limit)
    {
        out->clear();
        return stream(name, limit, [out](const char* data, int n) {
            out->append(data, n);
            return true;
        });
    }

private:
    TMemoryZip m_mem;
    unzFile m_zip = nullptr;
    std::vector<char> m_buffer;
};

QString damaged()
{
    return QStringLiteral("文件已损坏或不是Excel 2007工作簿(.xlsx)");
}

QString tooLarge(const QString& part)
{
    return QStringLiteral("工作簿中的“%1”解压后过大或压缩比异常（可能是恶意文件），已拒绝导入").arg(part);
}

QString sheetTooLarge()
{
    return QStringLiteral("工作表过大，无法导入");
}

// "B12" -> column 1 (0-based), row 11; false when it is no cell reference.
bool parseCellRef(const char* ref, qint64* column, qint64* row)
{
    // Column letters count in bijective base 26, with A=1 through Z=26 and AA=27. `& ~0x20` folds
    // lower case to upper. Example "AB3": A gives 1, then B gives 1*26+2 = 28, so the result is
    // column 27 and row 2. The caps of 16384 columns and 1048576 rows are Excel's sheet limits,
    // and checking them on each digit keeps c and r from overflowing.
    qint64 c = 0;
    const char* p = ref;
    for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
        c = c * 26 + ((*p & ~0x20) - 'A' + 1);
        if (c > 16384) {
            return false;
        }
    }
    // At least one letter followed by something is required, so "12" and "B" are both rejected.
    if (p == ref || *p == '\0') {
        return false;
    }
    qint64 r = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        r = r * 10 + (*p - '0');
        if (r > 1048576) {
            return false;
        }
    }
    // Trailing characters, or row 0 as in "A0", reject the reference.
    if (*p != '\0' || r < 1) {
        return false;
    }
    *column = c - 1;
    *row = r - 1;
    return true;
}

// A decimal integer attribute such as a row's r; false when it is none.
bool parseInteger(const char* text, qint64 max, qint64* out)
{
    // Only unsigned digits are accepted. An empty text, a sign, or anything after the digits gives
    // false. max is checked on each digit, so v cannot overflow.
    qint64 v = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > max) {
            return false;
        }
    }
    if (p == text || *p != '\0') {
        return false;
    }
    *out = v;
    return true;
}

// Targets in workbook.xml.rels are resolved against xl/. A leading slash means the package root,
// so only the slash is dropped. Each leading "../" is removed and the xl base dropped with it.
// Examples: "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "/xl/a.xml" gives
// "xl/a.xml", and "../a.xml" gives "a.xml".
QString relationTarget(const QString& target)
{
    if (target.startsWith(u'/')) {
        return target.mid(1);
    }
    QString t = target;
    QString base = QStringLiteral("xl");
    while (t.startsWith(QLatin1String("../"))) {
        t = t.mid(3);
        base.clear();
    }
    return base.isEmpty() ? t : base + u'/' + t;
}

// "2024-01-31T08:05:00" as the other readers show dates: "2024-01-31",
// "08:05:00" or "2024-01-31 08:05:00".
QString isoDateText(const QString& value)
{
    // Traces: "2024-01-31T00:00:00" drops the midnight time and gives "2024-01-31".
    // "2024-01-31T08:05:00.5Z" is cut to eight time characters and gives "2024-01-31 08:05:00".
    // "08:05:00" has no T, but its colon marks it as a time, so it stays "08:05:00". A bare
    // "T00:00:00" keeps its time, because the day is empty.
    const qsizetype t = value.indexOf(u'T');
    QString day = t < 0 ? value : value.left(t);
    QString time = t < 0 ? QString() : value.mid(t + 1).left(8);
    if (day.contains(u':')) {
        time = day.left(8);
        day.clear();
    }
    if (time == u"00:00:00" && !day.isEmpty()) {
        time.clear();
    }
    return day.isEmpty() ? time : time.isEmpty() ? day : day + u' ' + time;
}

// Strips bytes at or below 0x20, spaces and control characters, from both ends. The result views
// s, so s must not change or go away while the view is used.
std::string_view trimmedView(const std::string& s)
{
    std::string_view v(s);
    while (!v.empty() && static_cast<unsigned char>(v.front()) <= 0x20) {
        v.remove_prefix(1);
    }
    while (!v.empty() && static_cast<unsigned char>(v.back()) <= 0x20) {
        v.remove_suffix(1);
    }
    return v;
}

// The large parts (worksheets, shared strings) are scanned as they inflate
// by a small pull scanner made for them: no document is built, no text is
// copied that no cell needs, and names and attributes are cut in place in
// the scanner's own buffer. It checks what a reader relies on (tags close in
// order, one root, known entities, bounded tags and depth) and refuses a
// document type declaration, so no entity is ever expanded.
template <typename Handler> class TXmlScanner
{
public:
    // Handler supplies start(local, attrs), end(local), text(data, length), refuse(reason) and an
    // error field, as in TXmlHandler. It must outlive the scanner.
    explicit TXmlScanner(Handler* handler)
        : m_handler(handler)
    {
    }

    // False on an error: the handler's own (handler->error) or the markup's
    // (errorString()).
    bool feed(const char* data, int size, bool last)
    {
        // Consumed bytes are dropped before the new piece is appended, so the buffer holds only an
        // unfinished token plus fresh data. Pointers given to the handler in earlier calls are no
        // longer valid after this.
        if (m_pos > 0) {
            m_buffer.erase(0, m_pos);
            m_pos = 0;
        }
        m_buffer.append(data, size_t(size));
        return scan(last);
    }
    QString errorString() const { return m_error; }

private:
    // kMaxTag bounds how far an unfinished token may grow while waiting for more data. kMaxDepth
    // bounds how many elements may be open at once.
    static constexpr size_t kMaxTag = 1024 * 1024;
    static constexpr size_t kMaxDepth = 1024;

    enum class TStep {
        stDone,
        stMore,
        stFailed,
    };

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Only the first markup error is kept; later ones are ignored.
    bool fail(const char* reason)
    {
        if (m_error.isEmpty()) {
            m_error = QString::fromLatin1(reason);
        }
        return false;
    }

    // Takes one token per step. The handler's error is checked before every step, so a refusal
    // stops the scan at once. stMore keeps the rest for the next feed, but on the last feed an
    // unfinished token is an error. After the last feed, a root element must have been seen and
    // all elements closed.
    bool scan(bool last)
    {
        while (m_pos < m_buffer.size()) {
            if (!m_handler->error.isEmpty()) {
                return false;
            }
            TStep step = m_buffer[m_pos] == '<' ? markup() : text(last);
            if (step == TStep::stFailed) {
                return false;
            }
            if (step == TStep::stMore) {
                if (last) {
                    return fail("unclosed token");
                }
                if (m_buffer.size() - m_pos > kMaxTag) {
                    return fail("token too long");
                }
                return true;
            }
        }
        if (!m_handler->error.isEmpty()) {
            return false;
        }
        if (last && (!m_rootSeen || !m_open.empty())) {
            return fail(m_rootSeen ? "unclosed element" : "no element found");
        }
        return true;
    }

    // Decodes entities and line ends in place (never longer than before);
    // the new end, or null on an unknown entity.
    static char* decode(char* p, char* end)
    {
        // Writing trails reading, because every entity is at least as long as its output: "&lt;"
        // is 4 bytes for 1, and "&#x10FFFF;" is 10 bytes for 4 UTF-8 bytes. CR LF and a lone CR
        // both become LF.
        char* out = p;
        while (p < end) {
            const char c = *p;
            if (c == '\r') {
                *out++ = '\n';
                p += p + 1 < end && p[1] == '\n' ? 2 : 1;
                continue;
            }
            if (c != '&') {
                *out++ = c;
                ++p;
                continue;
            }
            // An '&' with no ';' before the end counts as an unknown entity.
            char* semi = static_cast<char*>(std::memchr(p, ';', size_t(end - p)));
            if (!semi) {
                return nullptr;
            }
            const std::string_view name(p + 1, size_t(semi - p - 1));
            if (name == "lt") {
                *out++ = '<';
            } else if (name == "gt") {
                *out++ = '>';
            } else if (name == "amp") {
                *out++ = '&';
            } else if (name == "quot") {
                *out++ = '"';
            } else if (name == "apos") {
                *out++ = '\'';
            } else if (name.size() >= 2 && name[0] == '#') {
                // Character references are decimal or 'x' hexadecimal. Zero, surrogates and values
                // beyond U+10FFFF are refused, and the rest are written as UTF-8. Example:
                // "&#233;" is 0xE9, which gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
                const bool hex = name[1] == 'x';
                const std::string_view digits = name.substr(hex ? 2 : 1);
                quint32 code = 0;
                const auto [ptr, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || code == 0
                    || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                    return nullptr;
                }
                if (code < 0x80) {
                    *out++ = char(code);
                } else if (code < 0x800) {
                    *out++ = char(0xC0 | (code >> 6));
                    *out++ = char(0x80 | (code & 0x3F));
                } else if (code < 0x10000) {
                    *out++ = char(0xE0 | (code >> 12));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                } else {
                    *out++ = char(0xF0 | (code >> 18));
                    *out++ = char(0x80 | ((code >> 12) & 0x3F));
                    *out++ = char(0x80 | ((code >> 6) & 0x3F));
                    *out++ = char(0x80 | (code & 0x3F));
                }
            } else {
                return nullptr;
            }
            p = semi + 1;
        }
        return out;
    }

    // Text outside the root is dropped without a check. Decoding runs in place, and only when the
    // run holds an '&' or a CR.
    bool deliver(char* p, size_t n)
    {
        if (m_open.empty() || n == 0) {
            return true; // blanks around the root
        }
        char* end = p + n;
        if (std::memchr(p, '&', n) || std::memchr(p, '\r', n)) {
            end = decode(p, end);
            if (!end) {
                return fail("undefined entity");
            }
        }
        m_handler->text(p, int(end - p));
        return true;
    }

    // A run goes up to the next '<'. If the piece ends without one and more data will follow, a
    // trailing '&' with no ';' in the last 12 bytes is held back, and so is a trailing CR. An
    // entity or CR LF split across pieces is then decoded whole. Example: "a&am" delivers "a" and
    // keeps "&am". One text node may therefore reach the handler in several calls, and each
    // handler appends them.
    TStep text(bool last)
    {
        char* p = m_buffer.data() + m_pos;
        const size_t avail = m_buffer.size() - m_pos;
        const char* lt = static_cast<const char*>(std::memchr(p, '<', avail));
        size_t n = lt ? size_t(lt - p) : avail;
        if (!lt && !last) {
            // An entity or a CR LF may go on in the next piece: hold its start back.
            for (size_t i = n; i > 0 && n - i < 12; --i) {
                if (p[i - 1] == '&') {
                    if (!std::memchr(p + i - 1, ';', n - i + 1)) {
                        n = i - 1;
                    }
                    break;
                }
            }
            if (n > 0 && p[n - 1] == '\r') {
                --n;
            }
            if (n == 0) {
                return TStep::stMore;
            }
        }
        if (!deliver(p, n)) {
            return TStep::stFailed;
        }
        m_pos += n;
        return TStep::stDone;
    }

    // The avail checks wait until enough bytes have arrived to tell the forms apart. Processing
    // instructions, including the XML declaration, and comments are skipped. CDATA is passed on
    // raw, without decoding. DOCTYPE is refused through the handler, so its message becomes the
    // error. Any other "<!" is bad markup.
    TStep markup()
    {
        char* p = m_buffer.data() + m_pos;
        const size_t avail = m_buffer.size() - m_pos;
        const std::string_view view(p, avail);
        if (avail < 2) {
            return TStep::stMore;
        }
        if (p[1] == '/') {
            return endTag(p, avail);
        }
        if (p[1] == '?') {
            const size_t close = view.find("?>", 2);
            if (close == std::string_view::npos) {
                return TStep::stMore;
            }
            m_pos += close + 2;
            return TStep::stDone;
        }
        if (p[1] != '!') {
            return startTag(p, avail);
        }
        if (avail < 4) {
            return TStep::stMore;
        }
        if (view.starts_with("<!--")) {
            const size_t close = view.find("-->", 4);
            if (close == std::string_view::npos) {
                return TStep::stMore;
            }
            m_pos += close + 3;
            return TStep::stDone;
        }
        if (avail < 9) {
            return TStep::stMore;
        }
        if (view.starts_with("<![CDATA[")) {
            const size_t close = view.find("]]>", 9);
            if (close == std::string_view::npos) {
                return TStep::stMore;
            }
            // CDATA outside the root, or empty CDATA, is dropped.
            if (!m_open.empty() && close > 9) {
                m_handler->text(p + 9, int(close - 9));
            }
            m_pos += close + 3;
            return TStep::stDone;
        }
        if (view.starts_with("<!DOCTYPE")) {
            m_handler->refuse(QStringLiteral("文件已损坏：含有文档类型声明"));
            return TStep::stFailed;
        }
        fail("bad markup");
        return TStep::stFailed;
    }

    // Returns the part after the last colon, so "x:row" and "row" reach the handler alike.
    // Prefixes are never resolved to namespaces.
    static const char* localOf(const char* name, const char* end)
    {
        for (const char* q = end; q > name; --q) {
            if (q[-1] == ':') {
                return q;
            }
        }
        return name;
    }

    // Only blanks may follow the name. The name must equal the innermost open name exactly, prefix
    // included. The NUL written at nameEnd replaces a blank or the '>', which has already been
    // consumed.
    TStep endTag(char* p, size_t avail)
    {
        char* close = static_cast<char*>(std::memchr(p, '>', avail));
        if (!close) {
            return TStep::stMore;
        }
        char* name = p + 2;
        char* nameEnd = name;
        while (nameEnd < close && !isBlank(*nameEnd)) {
            ++nameEnd;
        }
        for (char* q = nameEnd; q < close; ++q) {
            if (!isBlank(*q)) {
                fail("bad end tag");
                return TStep::stFailed;
            }
        }
        const std::string_view qname(name, size_t(nameEnd - name));
        if (m_open.empty() || std::string_view(m_names).substr(m_open.back()) != qname) {
            fail("mismatched tag");
            return TStep::stFailed;
        }
        m_names.resize(m_open.back());
        m_open.pop_back();
        *nameEnd = '\0';
        m_pos += size_t(close - p) + 1;
        m_handler->end(localOf(name, nameEnd));
        return TStep::stDone;
    }

    // The name and attributes are scanned without changing the buffer. Any unfinished part returns
    // stMore, and the next feed rescans the whole tag from '<'. This is why NULs and decoding wait
    // until the tag is whole: a rescan must see the original bytes.
    TStep startTag(char* p, size_t avail)
    {
        char* end = p + avail;
        char* q = p + 1;
        char* name = q;
        while (q < end && !isBlank(*q) && *q != '>' && *q != '/') {
            ++q;
        }
        if (q == end) {
            return TStep::stMore;
        }
        char* nameEnd = q;
        if (nameEnd == name) {
            fail("bad start tag");
            return TStep::stFailed;
        }
        // Where each attribute's name and value end, cut only once the tag
        // is whole.
        m_marks.clear();
        bool empty = false;
        for (;;) {
            while (q < end && isBlank(*q)) {
                ++q;
            }
            if (q == end) {
                return TStep::stMore;
            }
            if (*q == '>') {
                break;
            }
            if (*q == '/') {
                if (q + 1 == end) {
                    return TStep::stMore;
                }
                if (q[1] != '>') {
                    fail("bad start tag");
                    return TStep::stFailed;
                }
                empty = true;
                ++q;
                break;
            }
            char* attr = q;
            while (q < end && *q != '=' && !isBlank(*q) && *q != '>' && *q != '/') {
                ++q;
            }
            char* attrEnd = q;
            while (q < end && isBlank(*q)) {
                ++q;
            }
            if (q == end) {
                return TStep::stMore;
            }
            if (*q != '=' || attrEnd == attr) {
                fail("bad attribute");
                return TStep::stFailed;
            }
            ++q;
            while (q < end && isBlank(*q)) {
                ++q;
            }
            if (q == end) {
                return TStep::stMore;
            }
            const char quote = *q;
            if (quote != '"' && quote != '\'') {
                fail("bad attribute");
                return TStep::stFailed;
            }
            char* value = ++q;
            // The closing quote is searched for, so a value may contain '>' and '/'.
            char* valueEnd = static_cast<char*>(std::memchr(q, quote, size_t(end - q)));
            if (!valueEnd) {
                return TStep::stMore;
            }
            q = valueEnd + 1;
            m_marks.push_back({attr, attrEnd, value, valueEnd});
        }
        // The tag is whole.
        if (m_open.empty() && m_rootSeen) {
            fail("junk after document element");
            return TStep::stFailed;
        }
        if (m_open.size() >= kMaxDepth) {
            fail("too deeply nested");
            return TStep::stFailed;
        }
        // Laid out flat as name, value, name, value, ... and a final nullptr. Handlers walk it two
        // at a time until the null.
        m_attrs.clear();
        for (TMark& m : m_marks) {
            *m.nameEnd = '\0';
            char* valueEnd = m.valueEnd;
            if (std::memchr(m.value, '&', size_t(valueEnd - m.value))) {
                valueEnd = decode(m.value, valueEnd);
                if (!valueEnd) {
                    fail("undefined entity");
                    return TStep::stFailed;
                }
            }
            *valueEnd = '\0';
            m_attrs.push_back(m.name);
            m_attrs.push_back(m.value);
        }
        m_attrs.push_back(nullptr);
        m_rootSeen = true;
        // This includes the '>' at q.
        const size_t consumed = size_t(q - p) + 1;
        // The full name with its prefix is copied into m_names, so the end tag can be matched
        // exactly. The handler sees only the local name.
        const std::string_view qname(name, size_t(nameEnd - name));
        const char* local = localOf(name, nameEnd);
        *nameEnd = '\0';
        m_pos += consumed;
        m_handler->start(local, m_attrs.data());
        // A self-closing tag gets end at once and is never pushed as open.
        if (empty) {
            m_handler->end(local);
        } else {
            m_open.push_back(m_names.size());
            m_names.append(qname);
        }
        return TStep::stDone;
    }

    struct TMark
    {
        char* name;
        char* nameEnd;
        char* value;
        char* valueEnd;
    };

    Handler* m_handler;
    std::string m_buffer;
    // Index in m_buffer of the first byte not yet consumed.
    size_t m_pos = 0;
    // The open elements' names, one after another, and where each begins.
    std::string m_names;
    std::vector<size_t> m_open;
    // Reused for each tag, so attribute marks need no new allocation per tag.
    std::vector<TMark> m_marks;
    std::vector<const char*> m_attrs;
    bool m_rootSeen = false;
    QString m_error;
};

// What every handler shares: the reason it stopped the scan.
struct TXmlHandler
{
    // The first refusal. A non-empty value stops the scanner at its next step.
    QString error;

    void refuse(const QString& reason)
    {
        if (error.isEmpty()) {
            error = reason;
        }
    }
};

// The shared string table: the text of each <si>, its <t> runs joined,
// phonetic runs left out.
struct TSharedStringsHandler : TXmlHandler
{
    // The destination table, and the most strings it may hold.
    TImportTexts* strings = nullptr;
    qint64 limit = 0;
    std::string item;
    // Nesting depth of phonetic runs. A <t> inside one is not collected.
    int phonetic = 0;
    bool inItem = false;
    bool inText = false;

    void start(const char* local, const char**)
    {
        // Each <si> starts a fresh item. Direct <t> text and the <t> of rich-text runs are
        // appended alike.
        if (std::strcmp(local, "si") == 0) {
            inItem = true;
            item.clear();
        } else if (std::strcmp(local, "rPh") == 0) {
            ++phonetic;
        } else if (inItem && phonetic == 0 && std::strcmp(local, "t") == 0) {
            inText = true;
        }
    }
    void end(const char* local)
    {
        if (std::strcmp(local, "t") == 0) {
            inText = false;
        } else if (std::strcmp(local, "rPh") == 0) {
            --phonetic;
        } else if (std::strcmp(local, "si") == 0 && inItem) {
            inItem = false;
            // Index 0 of the table is its empty text: string n is at n + 1.
            if (strings->size() > limit) {
                refuse(QStringLiteral("工作簿的共享字符串过多，无法导入"));
                return;
            }
            // A full table refuses too, even below limit.
            if (strings->appendUtf8(item.data(), qsizetype(item.size())) == TImportTexts::kFull) {
                refuse(QStringLiteral("工作簿的共享字符串过多，无法导入"));
            }
        }
    }
    // Text outside <t>, or inside phonetic runs, is ignored.
    void text(const char* data, int length)
    {
        if (inText) {
            item.append(data, size_t(length));
        }
    }
};

// The cells of a worksheet, row by row, as the texts the user sees.
struct TSheetHandler : TXmlHandler
{
    // Taken from a cell's t attribute. "s" is a shared string index, "inlineStr" is inline text,
    // "b" is a boolean, "str" and "e" are formula text and errors, and "d" is an ISO date.
    // Anything else, or no t at all, is a number.
    enum class TType {
        tyNumber,
        tyShared,
        tyInline,
        tyBool,
        tyText,
        tyIsoDate,
    };

    // Where the cells are written, the shared table that "s" indexes, and each style's number kind
    // indexed by s.
    TImportRowsBuilder* rows = nullptr;
    const TImportTexts* shared = nullptr;
    const QList<ImportSheets::TNumberKind>* xfKinds = nullptr;
    bool date1904 = false;
    qint64 maxCells = 0;
    // rowsSeen and widest only grow. Their product is the area held against maxCells.
    qint64 rowsSeen = 0; // rows up to the farthest cell so far
    qint64 widest = 0; // columns of the widest row so far

    // nextRow and nextColumn place a <row> or <c> that has no r. row is -1 until the first row or
    // cell.
    qint64 nextRow = 0;
    qint64 row = -1;
    qint64 nextColumn = 0;

    bool inCell = false;
    TType type = TType::tyNumber;
    qint64 style = 0;
    qint64 column = 0;
    qint64 cellRow = 0;
    // Set by <v> or <is>. A cell with neither, such as one carrying only a style, is not stored.
    bool hasValue = false;
    bool inValue = false;
    bool inInline = false;
    bool inInlineText = false;
    int phonetic = 0;
    std::string value;
    std::string inlineText;

    // Dates repeat down a column (a hiring date, a birthday): each distinct
    // one is formatted and stored once.
    struct TDateKey
    {
        // Serials are compared by their bits. 0.0 and -0.0 are therefore different keys, and a NaN
        // key finds itself.
        double serial;
        ImportSheets::TNumberKind kind;
        bool operator==(const TDateKey& o) const
        {
            return std::memcmp(&serial, &o.serial, sizeof serial) == 0 && kind == o.kind;
        }
    };
    struct TDateHash
    {
        size_t operator()(const TDateKey& k) const
        {
            quint64 bits = 0;
            std::memcpy(&bits, &k.serial, sizeof bits);
            // The kind is mixed into the top bits, so one serial under two kinds tends to hash
            // apart. Equality still decides the match.
            return std::hash<quint64>()(bits ^ (quint64(k.kind) << 61));
        }
    };
    // Maps a serial and kind to the id of its formatted text. numberCell stops adding entries at
    // 65536.
    std::unordered_map<TDateKey, quint32, TDateHash> dates;

    void start(const char* local, const char** attrs)
    {
        // Inside a cell, only v, is, rPh and t matter. Nested c or row tags are ignored until the
        // cell closes.
        if (inCell) {
            if (std::strcmp(local, "v") == 0) {
                inValue = true;
                hasValue = true;
                value.clear();
            } else if (std::strcmp(local, "is") == 0) {
                inInline = true;
                hasValue = true;
                inlineText.clear();
            } else if (std::strcmp(local, "rPh") == 0) {
                ++phonetic;
            } else if (inInline && phonetic == 0 && std::strcmp(local, "t") == 0) {
                inInlineText = true;
            }
            return;
        }
        if (std::strcmp(local, "c") == 0) {
            startCell(attrs);
        } else if (std::strcmp(local, "row") == 0) {
            startRow(attrs);
        }
    }

    // r is 1-based. A missing or invalid r places the row right after the previous one. Example:
    // <row r="5"> then <row> gives 0-based rows 4 and 5. Each row starts its cells again at column
    // 0.
    void startRow(const char** attrs)
    {
        qint64 r = 0;
        bool ok = false;
        for (const char** a = attrs; *a; a += 2) {
            if (std::strcmp(a[0], "r") == 0) {
                ok = parseInteger(a[1], 1048576, &r) && r >= 1;
            }
        }
        row = ok ? r - 1 : nextRow;
        // parseInteger caps an explicit r at 1048576, so this refusal comes from rows without r
        // that count past the last row.
        if (row >= 1048576) {
            refuse(QStringLiteral("工作表行数超出Excel的上限"));
            return;
        }
        nextRow = row + 1;
        nextColumn = 0;
    }

    // A cell defaults to a number with style 0, placed after the previous cell. An s that is not a
    // number up to 1 << 20 falls back to 0. A non-empty r that is not a cell reference makes the
    // file damaged. An empty r keeps the position by order.
    void startCell(const char** attrs)
    {
        type = TType::tyNumber;
        style = 0;
        column = nextColumn;
        cellRow = row < 0 ? 0 : row;
        for (const char** a = attrs; *a; a += 2) {
            const char* key = a[0];
            const char* v = a[1];
            // Only one-letter attribute names are looked at; longer ones are skipped.
            if (key[0] == '\0' || key[1] != '\0') {
                continue;
            }
            if (key[0] == 't') {
                type = std::strcmp(v, "s") == 0                              ? TType::tyShared
                    : std::strcmp(v, "inlineStr") == 0                       ? TType::tyInline
                    : std::strcmp(v, "b") == 0                               ? TType::tyBool
                    : std::strcmp(v, "str") == 0 || std::strcmp(v, "e") == 0 ? TType::tyText
                    : std::strcmp(v, "d") == 0                               ? TType::tyIsoDate
                                                                             : TType::tyNumber;
            } else if (key[0] == 's') {
                if (!parseInteger(v, 1 << 20, &style)) {
                    style = 0;
                }
            } else if (key[0] == 'r' && v[0] != '\0' && !parseCellRef(v, &column, &cellRow)) {
                refuse(damaged());
                return;
            }
        }
        // A <c> before any <row> takes its row from its own reference.
        if (row < 0) {
            row = cellRow;
            nextRow = row + 1;
        }
        // The next cell without r goes to the right of this one. Example: <c r="C2"> then <c>
        // places the second cell at D2.
        nextColumn = column + 1;
        inCell = true;
        hasValue = false;
        phonetic = 0;
    }

    // Closing tags matter only inside a cell. </c> stores the cell if it had a <v> or <is>.
    void end(const char* local)
    {
        if (!inCell) {
            return;
        }
        if (std::strcmp(local, "v") == 0) {
            inValue = false;
        } else if (std::strcmp(local, "t") == 0) {
            inInlineText = false;
        } else if (std::strcmp(local, "rPh") == 0) {
            --phonetic;
        } else if (std::strcmp(local, "is") == 0) {
            inInline = false;
            inInlineText = false;
        } else if (std::strcmp(local, "c") == 0) {
            inCell = false;
            inValue = false;
            inInline = false;
            if (hasValue) {
                finishCell();
            }
        }
    }

    void text(const char* data, int length)
    {
        if (inValue) {
            value.append(data, size_t(length));
        } else if (inInlineText) {
            inlineText.append(data, size_t(length));
        }
    }

    // The style's kind is looked up, and an unknown style counts as a plain number. Plain integers
    // of up to 15 digits with no leading zero are stored as written, so "42" stays "42". "042",
    // "1.5" and "1E3" are parsed instead. Text that does not parse is kept as raw untrimmed text.
    // Numbers go through numberText, and dates through the dates cache and dateText.
    quint32 numberCell()
    {
        const std::string_view v = trimmedView(value);
        const ImportSheets::TNumberKind kind = xfKinds->value(style, ImportSheets::TNumberKind::nkNumber);
        // Most cells are plain integers, already written as the user sees them.
        if (kind == ImportSheets::TNumberKind::nkNumber && !v.empty() && v.size() <= 15
            && (v[0] != '0' || v.size() == 1)
            && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return rows->addLatin1(v.data(), qsizetype(v.size()));
        }
        std::string_view digits = v;
        // from_chars rejects a leading '+', so it is dropped first. "+5" then parses as 5.
        if (!digits.empty() && digits.front() == '+') {
            digits.remove_prefix(1);
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
            return rows->addUtf8(value.data(), qsizetype(value.size()));
        }
        if (kind == ImportSheets::TNumberKind::nkNumber) {
            return rows->addText(ImportSheets::numberText(d));
        }
        const TDateKey key{d, kind};
        const auto known = dates.find(key);
        if (known != dates.end()) {
            return known->second;
        }
        const quint32 id = rows->addText(ImportSheets::dateText(d, kind, date1904));
        // A sheet of distinct times would only fill the map.
        if (dates.size() < 65536) {
            dates.emplace(key, id);
        }
        return id;
    }

    // Builds the cell's text id from its type. kFull means the builder is full and refuses the
    // sheet. An id of 0 leaves the cell empty, so it neither gets stored nor enlarges the area.
    void finishCell()
    {
        quint32 id = 0;
        switch (type) {
        case TType::tyShared: {
            qint64 i = 0;
            const std::string_view v = trimmedView(value);
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
            // The table's text n is at n + 1, after its empty text.
            if (v.empty() || ec != std::errc() || end != v.data() + v.size() || i < 0 || i + 1 >= shared->size()) {
                refuse(damaged());
                return;
            }
            // Empty shared text leaves the cell empty. Any other entry takes the builder's id for
            // table entry i + 1.
            id = shared->at(i + 1).isEmpty() ? 0 : rows->sharedText(i + 1);
            break;
        }
        case TType::tyInline:
            id = rows->addUtf8(inlineText.data(), qsizetype(inlineText.size()));
            break;
        case TType::tyBool:
            // Only "1" is TRUE; any other value gives FALSE.
            id = trimmedView(value) == "1" ? rows->addLatin1("TRUE", 4) : rows->addLatin1("FALSE", 5);
            break;
        case TType::tyText:
            id = rows->addUtf8(value.data(), qsizetype(value.size()));
            break;
        case TType::tyIsoDate: {
            const std::string_view v = trimmedView(value);
            id = rows->addText(isoDateText(QString::fromUtf8(v.data(), qsizetype(v.size()))));
            break;
        }
        case TType::tyNumber:
            id = numberCell();
            break;
        }
        if (id == TImportTexts::kFull) {
            refuse(sheetTooLarge());
            return;
        }
        if (id == 0) {
            return;
        }
        // Every row is read across the widest row, so the rectangle from A1
        // to the farthest cell is what an import costs: one cell named
        // XFC1000000 would stand for sixteen billion.
        const qint64 rowsNow = qMax<qint64>(rowsSeen, cellRow + 1);
        const qint64 columns = qMax(widest, column + 1);
        // Worked example with maxCells 8,000,000: one cell at 0-based column 99 and row 80,000
        // gives 80,001 * 100 = 8,000,100, so the sheet is refused. Rows are at most 1048576 and
        // columns at most 16384, so the product cannot overflow.
        if (rowsNow * columns > maxCells) {
            refuse(sheetTooLarge());
            return;
        }
        rowsSeen = rowsNow;
        widest = columns;
        rows->set(cellRow, column, id);
    }
};

// Streams one part through a handler. False with the error: the handler's
// own reason, the parser's, or the zip's.
template <typename Handler>
bool streamPart(TZipReader& zip, const QString& part, qint64 limit, Handler* handler, QString* error,
                const std::atomic<bool>* stop, bool optional = false)
{
    // Feeds each inflated chunk to the scanner. The stop flag is read once per chunk. The closing
    // feed with last set runs only after a full read with no error, and it checks that the
    // document ended properly. Errors are reported in order: the handler's, the markup's, then the
    // zip's. An absent optional part returns true and leaves the handler untouched.
    TXmlScanner<Handler> xml(handler);
    bool parsed = true;
    const TZipReader::TPart rc = zip.stream(part, limit, [&](const char* data, int n) {
        // A relaxed load is enough, since only the flag itself is read and no other data depends
        // on it.
        if (stop && stop->load(std::memory_order_relaxed)) {
            handler->error = TImportSource::stoppedText();
            return false;
        }
        parsed = xml.feed(data, n, false);
        return parsed;
    });
    if (rc == TZipReader::TPart::ptRead && parsed) {
        parsed = xml.feed(nullptr, 0, true);
    }
    if (!handler->error.isEmpty()) {
        *error = handler->error;
        return false;
    }
    if (!parsed) {
        *error = QStringLiteral("文件已损坏：%1").arg(xml.errorString());
        return false;
    }
    switch (rc) {
    case TZipReader::TPart::ptRead:
        return true;
    case TZipReader::TPart::ptMissing:
        if (optional) {
            return true;
        }
        *error = damaged();
        return false;
    case TZipReader::TPart::ptTooLarge:
        *error = tooLarge(part);
        return false;
    default:
        *error = QStringLiteral("文件已损坏（%1）").arg(part);
        return false;
    }
}

} // namespace

// A negative size, or one over limit, is refused. Parts up to kRatioFloor always pass, so small,
// highly compressible parts are not refused. Beyond that, the integer ratio of inflated to
// compressed size must not exceed kMaxRatio. A compressed size of 0 counts as 1, which avoids
// dividing by zero.
bool TXlsxImportSource::declaredSizeAcceptable(qint64 uncompressed, qint64 compressed, qint64 limit)
{
    if (uncompressed < 0 || uncompressed > limit) {
        return false;
    }
    // Deflate packs even the plainest sheet about 10 to 30 to 1; a bomb
    // packs a thousand to one.
    return uncompressed <= kRatioFloor || uncompressed / qMax<qint64>(compressed, 1) <= kMaxRatio;
}

// One pass collects every numFmt, wherever it appears, and the numFmtId of each xf inside cellXfs
// in order. The xf at index i is then the one that s="i" names. Each xf's format is looked up
// among the custom ones first, then among the built-in ones. A missing or non-numeric numFmtId
// reads as 0. The results are appended to m_xfKinds, which openBytes has cleared.
bool TXlsxImportSource::readStyles(const QByteArray& styles, QString* error)
{
    // Custom number formats first, then each cell format's number format.
    QHash<int, ImportSheets::TNumberKind> custom;
    QList<int> xfFormats;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == u"numFmt") {
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              ImportSheets::formatCodeKind(a.value(QLatin1String("formatCode"))));
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                // More than 65536 cell formats make the file damaged.
                if (xfFormats.size() >= 65536) {
                    *error = damaged();
                    return false;
                }
                xfFormats.append(a.value(QLatin1String("numFmtId")).toInt());
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    if (xml.hasError()) {
        *error = damaged();
        return false;
    }
    for (const int id : std::as_const(xfFormats)) {
        const auto it = custom.constFind(id);
        m_xfKinds.append(it != custom.constEnd() ? it.value() : ImportSheets::builtInFormatKind(id));
    }
    return true;
}

// The whole file is read into memory. A size over kMaxPartSize is refused before anything is read.
bool TXlsxImportSource::open(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxPartSize) {
        *error = QStringLiteral("文件过大");
        return false;
    }
    return openBytes(file.readAll(), error);
}

// Resets all state, then reads the relationships, the workbook, the optional styles and the
// optional shared strings, in that order. The bytes are kept so that readSheet can reopen the zip
// for each sheet.
bool TXlsxImportSource::openBytes(const QByteArray& bytes, QString* error)
{
    m_bytes = bytes;
    m_sheetNames.clear();
    m_sheetParts.clear();
    m_sharedStrings = std::make_shared<TImportTexts>();
    m_xfKinds.clear();
    m_date1904 = false;
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        // A password-protected .xlsx is an OLE2 container holding the
        // encrypted package.
        *error = QStringLiteral("文件受密码保护（已加密），请在Excel中取消密码后再导入");
        return false;
    }
    TZipReader zip(m_bytes);
    if (!zip.isOpen()) {
        *error = damaged();
        return false;
    }

    // Reads a whole part held to kMaxPartSize. Anything but a full read sets the error, and an
    // absent part counts as damaged. The styles caller lets an absent part through.
    const auto readSmallPart = [&zip, error](const QString& name, QByteArray* out) {
        const TZipReader::TPart rc = zip.read(name, out, kMaxPartSize);
        if (rc != TZipReader::TPart::ptRead) {
            *error = rc == TZipReader::TPart::ptTooLarge ? tooLarge(name) : damaged();
        }
        return rc;
    };
    QByteArray rels;
    if (readSmallPart(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels) != TZipReader::TPart::ptRead) {
        return false;
    }
    QHash<QString, QString> worksheetTargets;
    {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
                const auto a = xml.attributes();
                // Only worksheet relationships are kept, keyed by their Id. Other targets never
                // become sheets.
                if (a.value(QLatin1String("Type")).endsWith(u"/worksheet")) {
                    worksheetTargets.insert(a.value(QLatin1String("Id")).toString(),
                                            relationTarget(a.value(QLatin1String("Target")).toString()));
                }
            }
        }
        if (xml.hasError()) {
            *error = damaged();
            return false;
        }
    }

    QByteArray workbook;
    if (readSmallPart(QStringLiteral("xl/workbook.xml"), &workbook) != TZipReader::TPart::ptRead) {
        return false;
    }
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"workbookPr") {
                // "1" or "true" selects the 1904 date system, which dateText uses for date cells.
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                m_date1904 = v == u"1" || v == u"true";
            } else if (xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                QString id;
                // The relationship id is matched by its local name "id", whatever its prefix.
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == u"id") {
                        id = a.value().toString();
                    }
                }
                const auto it = worksheetTargets.constFind(id);
                // A sheet whose id names no worksheet relationship is skipped. m_sheetNames and
                // m_sheetParts therefore stay in step, and a readSheet index selects the same
                // entry in both.
                if (it != worksheetTargets.constEnd()) {
                    m_sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
                    m_sheetParts.append(it.value());
                }
            }
        }
        if (xml.hasError()) {
            *error = damaged();
            return false;
        }
    }
    if (m_sheetNames.isEmpty()) {
        *error = QStringLiteral("工作簿中没有工作表");
        return false;
    }

    // Without styles every number is a plain number.
    QByteArray styles;
    const TZipReader::TPart stylesRead = readSmallPart(QStringLiteral("xl/styles.xml"), &styles);
    if (stylesRead == TZipReader::TPart::ptRead) {
        if (!readStyles(styles, error)) {
            *error = damaged();
            return false;
        }
    } else if (stylesRead != TZipReader::TPart::ptMissing) {
        return false;
    }

    // Strings are built into a new table, which is swapped in only on success. On failure,
    // m_sharedStrings stays the empty table set at the start.
    auto strings = std::make_shared<TImportTexts>();
    TSharedStringsHandler handler;
    handler.strings = strings.get();
    handler.limit = kMaxCells;
    // A workbook of numbers only has no shared strings.
    if (!streamPart(zip, QStringLiteral("xl/sharedStrings.xml"), kMaxPartSize, &handler, error, stopFlag(), true)) {
        return false;
    }
    strings->squeeze();
    m_sharedStrings = std::move(strings);
    return true;
}

// Opens a fresh zip reader over the kept bytes on each call. The row builder shares the string
// table, and fromRows applies firstRowHeader at the end. Without a successful openBytes,
// m_sheetParts is empty and every index is reported as not found.
bool TXlsxImportSource::readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error)
{
    *out = {};
    if (index < 0 || index >= m_sheetParts.size()) {
        *error = QStringLiteral("找不到工作表");
        return false;
    }
    TZipReader zip(m_bytes);
    if (!zip.isOpen()) {
        *error = damaged();
        return false;
    }
    TImportRowsBuilder rows(m_sharedStrings);
    TSheetHandler handler;
    handler.rows = &rows;
    handler.shared = m_sharedStrings.get();
    handler.xfKinds = &m_xfKinds;
    handler.date1904 = m_date1904;
    handler.maxCells = kMaxCells;
    if (!streamPart(zip, m_sheetParts.at(index), kMaxPartSize, &handler, error, stopFlag())) {
        return false;
    }
    ImportSheets::fromRows(rows.take(), firstRowHeader, out);
    return true;
}
