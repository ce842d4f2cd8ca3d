// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TImportSource.h"

#include "lists/TMdbImportSource.h"
#include "lists/TXlsImportSource.h"
#include "lists/TXlsxImportSource.h"
#include "storage/TextCodec.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

TImportTexts::TImportTexts()
{
    // The span {0, 0} makes index 0 the empty text, so a cell id of 0 reads as empty without any
    // stored characters.
    m_spans.push_back({0, 0});
}

char16_t* TImportTexts::grow(qsizetype size)
{
    const qsizetype used = m_chars.size();
    // Refuses when the characters would pass kFull or the span count has reached it, so every
    // offset and length fits in quint32 and no returned index equals kFull.
    if (size > qsizetype(kFull) - used || m_spans.size() >= size_t(kFull)) {
        return nullptr;
    }
    const qsizetype needed = used + size;
    // With capacity 10000 and 10001 needed, the reserve is max(10001, 10000 + 5000 + 4096) =
    // 19096, so the next appends fit without a copy.
    if (needed > m_chars.capacity()) {
        // Half again each time: a million small appends must not each copy.
        m_chars.reserve(qMax(needed, m_chars.capacity() + m_chars.capacity() / 2 + 4096));
    }
    // The room handed out may be larger than what is written; commit() cuts the buffer back to the
    // real length.
    m_chars.resize(needed);
    return reinterpret_cast<char16_t*>(m_chars.data()) + used;
}

quint32 TImportTexts::commit(qsizetype offset, qsizetype length)
{
    // Drops whatever part of grow()'s room the caller did not fill, so the next text starts right
    // after this one.
    m_chars.resize(offset + length);
    m_spans.push_back({quint32(offset), quint32(length)});
    // The new text's index is its span's position; since span 0 is the empty text, the first
    // appended text gets 1.
    return quint32(m_spans.size() - 1);
}

quint32 TImportTexts::append(QStringView text)
{
    const qsizetype offset = m_chars.size();
    char16_t* out = grow(text.size());
    if (!out) {
        return kFull;
    }
    std::copy(text.utf16(), text.utf16() + text.size(), out);
    return commit(offset, text.size());
}

quint32 TImportTexts::appendLatin1(const char* data, qsizetype size)
{
    const qsizetype offset = m_chars.size();
    char16_t* out = grow(size);
    if (!out) {
        return kFull;
    }
    // Each byte becomes the code point of the same value, as in ISO-8859-1.
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = char16_t(static_cast<unsigned char>(data[i]));
    }
    return commit(offset, size);
}

quint32 TImportTexts::appendUtf8(const char* data, qsizetype size)
{
    qsizetype i = 0;
    // ASCII bytes are the same code units in UTF-16, so a text that is all ASCII takes the plain
    // byte copy and skips the decoder.
    while (i < size && static_cast<unsigned char>(data[i]) < 0x80) {
        ++i;
    }
    if (i == size) {
        return appendLatin1(data, size);
    }
    // Stateless and keeping a leading BOM: each text decodes as
    // QString::fromUtf8 would decode it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype offset = m_chars.size();
    // requiredSpace() is an upper bound for the decoded length; commit() later trims the room to
    // what the decoder wrote.
    char16_t* out = grow(decoder.requiredSpace(size));
    if (!out) {
        return kFull;
    }
    QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(data, size));
    // The difference of the two pointers is the number of UTF-16 units decoded, which can be fewer
    // than the bytes.
    return commit(offset, end - reinterpret_cast<QChar*>(out));
}

void TImportTexts::squeeze()
{
    m_chars.squeeze();
    m_spans.shrink_to_fit();
}

// The single start 0 is the end sentinel of zero rows: size() is one less than the number of
// starts.
TImportRows::TImportRows()
    : m_rowStart{0}
{
}

TImportRows::TImportRows(std::initializer_list<QStringList> rows)
    : TImportRows(QList<QStringList>(rows))
{
}

TImportRows::TImportRows(const QList<QStringList>& rows)
{
    // Every cell goes through the builder as a text of this table's own; an empty cell gets id 0
    // without storing anything.
    TImportRowsBuilder builder;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            builder.set(r, c, builder.addText(row.at(c)));
        }
    }
    *this = builder.take(rows.size());
}

QStringList TImportRows::at(qsizetype row) const
{
    QStringList out;
    // A row outside the table gives an empty list.
    const qsizetype n = row >= 0 && row < size() ? width(row) : 0;
    out.reserve(n);
    for (qsizetype c = 0; c < n; ++c) {
        out.append(view(row, c).toString());
    }
    return out;
}

void TImportRows::keepRange(qsizetype first, qsizetype end, qsizetype skip)
{
    // Clamps both bounds so that 0 <= first <= end <= size(); a reversed range keeps no rows.
    first = qBound<qsizetype>(0, first, size());
    end = qBound(first, end, size());
    std::vector<qsizetype> starts;
    starts.reserve(size_t(end - first + 1));
    qsizetype count = 0;
    // A first pass counts at most the cells that stay, so the cell vector is reserved once.
    for (qsizetype r = first; r < end; ++r) {
        count += qMax<qsizetype>(0, width(r) - skip);
    }
    std::vector<quint32> cells;
    cells.reserve(size_t(count));
    for (qsizetype r = first; r < end; ++r) {
        starts.push_back(qsizetype(cells.size()));
        const qsizetype base = m_rowStart[size_t(r)];
        qsizetype w = width(r);
        // Trailing empty cells are dropped, but never below skip, so w - skip cannot go negative.
        while (w > skip && text(m_cells[size_t(base + w - 1)]).isEmpty()) {
            --w;
        }
        for (qsizetype c = skip; c < w; ++c) {
            cells.push_back(m_cells[size_t(base + c)]);
        }
    }
    // The closing start lets width() of the last kept row read its end.
    starts.push_back(qsizetype(cells.size()));
    cells.shrink_to_fit();
    m_rowStart = std::move(starts);
    m_cells = std::move(cells);
}

void TImportRows::squeeze()
{
    m_rowStart.shrink_to_fit();
    m_cells.shrink_to_fit();
}

// Own ids come after all shared ones, so one id space covers both tables; the shared size is fixed
// here.
TImportRowsBuilder::TImportRowsBuilder(std::shared_ptr<const TImportTexts> shared)
    : m_sharedSize(shared ? shared->size() : 0)
{
    m_rows.m_shared = std::move(shared);
    m_rows.m_own = std::make_shared<TImportTexts>();
    // While building, the starts hold one entry per opened row and no end sentinel; take() adds
    // the sentinel.
    m_rows.m_rowStart.clear();
}

quint32 TImportRowsBuilder::ownId(quint32 index) const
{
    // An own index is shifted by the shared size: with 10 shared texts own index 3 becomes id 13;
    // kFull comes back when the own table is full or the shifted id would reach kFull.
    if (index == TImportTexts::kFull || qsizetype(index) > qsizetype(TImportTexts::kFull) - 1 - m_sharedSize) {
        return TImportTexts::kFull;
    }
    return quint32(m_sharedSize + qsizetype(index));
}

quint32 TImportRowsBuilder::addText(QStringView text)
{
    // Index 0 is the empty text in either table, so an empty text takes id 0 and stores nothing.
    return text.isEmpty() ? 0 : ownId(m_rows.m_own->append(text));
}

quint32 TImportRowsBuilder::addLatin1(const char* data, qsizetype size)
{
    return size == 0 ? 0 : ownId(m_rows.m_own->appendLatin1(data, size));
}

quint32 TImportRowsBuilder::addUtf8(const char* data, qsizetype size)
{
    return size == 0 ? 0 : ownId(m_rows.m_own->appendUtf8(data, size));
}

void TImportRowsBuilder::set(qsizetype row, qsizetype column, quint32 id)
{
    // A cell of the open row (row == m_lastRow) is written in place; only an earlier row waits in
    // the late list.
    if (row < m_lastRow) {
        m_late.push_back({row, column, id});
        // Placing the waiting cells every 65536 keeps the list from growing with the file.
        if (m_late.size() >= 65536) {
            placeLate();
        }
        return;
    }
    std::vector<qsizetype>& starts = m_rows.m_rowStart;
    std::vector<quint32>& cells = m_rows.m_cells;
    // Each row skipped on the way gets the current end as its start, so it has width 0 and reads
    // as empty.
    while (m_lastRow < row) {
        ++m_lastRow;
        starts.push_back(qsizetype(cells.size()));
    }
    const qsizetype start = starts.back();
    // The open row is the last one, so widening it only extends the cell vector; the new cells are
    // 0 and read empty.
    if (column >= qsizetype(cells.size()) - start) {
        cells.resize(size_t(start + column + 1), 0);
    }
    cells[size_t(start + column)] = id;
}

void TImportRowsBuilder::placeLate()
{
    // Late cells belong to rows before the open one: those rows are closed,
    // and a row widens only by rebuilding the cells after it.
    std::vector<qsizetype>& starts = m_rows.m_rowStart;
    std::vector<quint32>& cells = m_rows.m_cells;
    // Without a sentinel, the last opened row runs to the end of the cell vector.
    const auto widthOf = [&](qsizetype r) {
        const qsizetype next = r + 1 < qsizetype(starts.size()) ? starts[size_t(r + 1)] : qsizetype(cells.size());
        return next - starts[size_t(r)];
    };
    // The rebuild is needed only when some waiting cell lies beyond its row's stored width;
    // otherwise the cells are written in place below.
    bool widen = false;
    for (const TLate& l : m_late) {
        widen = widen || l.column >= widthOf(l.row);
    }
    if (widen) {
        std::vector<qsizetype> widths(starts.size());
        for (qsizetype r = 0; r < qsizetype(starts.size()); ++r) {
            widths[size_t(r)] = widthOf(r);
        }
        for (const TLate& l : m_late) {
            widths[size_t(l.row)] = qMax(widths[size_t(l.row)], l.column + 1);
        }
        // New starts are the running sum of the widened widths; the cells added by widening stay
        // 0.
        std::vector<qsizetype> newStarts(starts.size());
        qsizetype total = 0;
        for (size_t r = 0; r < starts.size(); ++r) {
            newStarts[r] = total;
            total += widths[r];
        }
        std::vector<quint32> newCells(size_t(total), 0);
        for (qsizetype r = 0; r < qsizetype(starts.size()); ++r) {
            const qsizetype w = widthOf(r);
            std::copy_n(cells.begin() + starts[size_t(r)], w, newCells.begin() + newStarts[size_t(r)]);
        }
        starts = std::move(newStarts);
        cells = std::move(newCells);
    }
    // Waiting cells are written in the order they came, so a later one at the same place
    // overwrites an earlier one.
    for (const TLate& l : m_late) {
        cells[size_t(starts[size_t(l.row)] + l.column)] = l.id;
    }
    m_late.clear();
}

TImportRows TImportRowsBuilder::take(qsizetype minRows)
{
    std::vector<qsizetype>& starts = m_rows.m_rowStart;
    // Rows up to minRows open empty, so take(5) after cells only in row 2 gives 5 rows.
    while (m_lastRow + 1 < minRows) {
        ++m_lastRow;
        starts.push_back(qsizetype(m_rows.m_cells.size()));
    }
    // Must run before the sentinel is pushed: placeLate() treats every start as a row and the last
    // row as running to the end of the cells.
    if (!m_late.empty()) {
        placeLate();
    }
    starts.push_back(qsizetype(m_rows.m_cells.size()));
    m_rows.m_own->squeeze();
    TImportRows out = std::move(m_rows);
    // The builder starts again with no rows and a fresh own table, so it can collect another
    // sheet.
    m_rows = TImportRows();
    m_rows.m_rowStart.clear();
    m_rows.m_own = std::make_shared<TImportTexts>();
    m_lastRow = -1;
    return out;
}

QString TImportSheet::cell(qsizetype row, qsizetype column) const
{
    return rows.view(row, column).toString();
}

TImportSource::~TImportSource() = default;

QString TImportSource::stoppedText()
{
    return QStringLiteral("已取消读取文件");
}

std::unique_ptr<TImportSource> TImportSource::open(const QString& path, QString* error)
{
    // The file check comes first, so a missing path reports that it does not exist whatever its
    // extension; the extension is compared in lower case.
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    std::unique_ptr<TImportSource> source;
    QString reason;
    if (!info.isFile()) {
        reason = QStringLiteral("文件不存在");
    } else if (ext == u"xlsx") {
        auto s = std::make_unique<TXlsxImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else if (ext == u"xls") {
        auto s = std::make_unique<TXlsImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else if (ext == u"mdb") {
        auto s = std::make_unique<TMdbImportSource>();
        if (s->open(path, &reason)) {
            source = std::move(s);
        }
    } else {
        reason = QStringLiteral("不支持的文件类型");
    }
    // Each reader's open() gives the reason on failure; the message names the path with the
    // platform's separators.
    if (!source && error) {
        *error = QStringLiteral("无法读取文件“%1”：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return source;
}

namespace ImportSheets {

void fromCells(QList<QStringList> cells, bool firstRowHeader, TImportSheet* out)
{
    fromRows(TImportRows(cells), firstRowHeader, out);
}

void fromRows(TImportRows rows, bool firstRowHeader, TImportSheet* out)
{
    // A row's used width leaves out its trailing empty cells; a row with only empty cells has
    // width 0.
    const auto usedWidth = [&rows](qsizetype r) {
        qsizetype w = rows.width(r);
        while (w > 0 && rows.view(r, w - 1).isEmpty()) {
            --w;
        }
        return w;
    };
    qsizetype first = 0;
    qsizetype end = rows.size();
    // Empty rows at the start and end are cut; rows between them stay even when empty.
    while (first < end && usedWidth(first) == 0) {
        ++first;
    }
    while (end > first && usedWidth(end - 1) == 0) {
        --end;
    }

    qsizetype firstColumn = -1;
    qsizetype columns = 0;
    for (qsizetype r = first; r < end; ++r) {
        const qsizetype w = usedWidth(r);
        // Only columns left of the best found so far are scanned: if one row starts at column 2
        // and a later one at column 1, firstColumn ends at 1.
        for (qsizetype c = 0; c < w && (firstColumn < 0 || c < firstColumn); ++c) {
            if (!rows.view(r, c).isEmpty()) {
                firstColumn = c;
                break;
            }
        }
        columns = qMax(columns, w);
    }
    // When no cell holds text, firstColumn stays -1 and nothing is skipped.
    const qsizetype skip = qMax<qsizetype>(firstColumn, 0);
    columns -= skip;

    out->columnNames.clear();
    // Header titles are trimmed; an empty one becomes F plus its position, so an empty third title
    // is F3; the header row then leaves the data.
    if (firstRowHeader && first < end) {
        for (qsizetype c = 0; c < columns; ++c) {
            const QString title = rows.view(first, c + skip).toString().trimmed();
            out->columnNames.append(title.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : title);
        }
        ++first;
    } else {
        for (qsizetype c = 0; c < columns; ++c) {
            out->columnNames.append(QStringLiteral("F%1").arg(c + 1));
        }
    }
    // The rows keep only the used range, each shifted left by skip and without trailing empty
    // cells.
    rows.keepRange(first, end, skip);
    out->rows = std::move(rows);
}

QString numberText(double value)
{
    // Whole numbers below 1e15 go through qint64, so 1234567.0 gives "1234567"; anything else uses
    // 15 significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 15);
}

TNumberKind builtInFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || id == 27 || id == 28 || id == 29 || id == 30 || id == 31 || id == 36
        || (id >= 50 && id <= 54) || id == 57 || id == 58) {
        return TNumberKind::nkDate;
    }
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56) {
        return TNumberKind::nkTime;
    }
    // Only id 22 is a date with a time; every id not listed above is a plain number.
    return id == 22 ? TNumberKind::nkDateTime : TNumberKind::nkNumber;
}

TNumberKind formatCodeKind(QStringView code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // Each character is lowered, so "YYYY" and "yyyy" count alike.
        const char16_t c = QChar::toLower(code[i].unicode());
        if (c == u';') {
            break; // the first section decides
        }
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // Quoted text is skipped up to its closing quote; an unclosed quote ends the scan.
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, a padding or a fill character
        } else if (c == u'[') {
            // Elapsed time ([h], [mm], [ss]) is a time; colours, conditions
            // and locale tags are not.
            const qsizetype end = code.indexOf(u']', i + 1);
            const QStringView inner = code.sliced(i + 1, (end < 0 ? code.size() : end) - i - 1);
            // A bracket holding only h, m or s letters, such as [h] or [mm], is an elapsed time;
            // [Red] or [$-804] sets nothing.
            if (!inner.isEmpty() && std::all_of(inner.begin(), inner.end(), [](QChar ch) {
                    const char16_t l = QChar::toLower(ch.unicode());
                    return l == u'h' || l == u'm' || l == u's';
                })) {
                time = true;
            }
            i = end < 0 ? code.size() : end;
        } else if (c == u'g' && code.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
            // Skips the rest of "general" so its letters are not read as format codes.
            i += 6;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            // Whether "m" is the month is decided after the scan.
            month = true;
        } else if (c == u'a' && (code.sliced(i).startsWith(u"am/pm", Qt::CaseInsensitive))) {
            time = true;
            // Skips the rest of "am/pm".
            i += 4;
        } else if (c == u'0' || c == u'#' || c == u'?' || c == u'@') {
            // A digit placeholder or text: a number format, whatever follows.
            if (!date && !time && !month) {
                // A placeholder decides only before any date or time letter: "0.00" is a number at
                // once, while "yyyy 0" goes on scanning.
                return TNumberKind::nkNumber;
            }
        }
    }
    // "m" is the month unless hours or seconds stand next to it.
    date = date || (month && !time);
    // "h:mm" sets time and month, so it stays a time; "yyyy-mm-dd" is a date; "m/d/yy h:mm" sets
    // date and time and becomes a date with a time.
    if (date && time) {
        return TNumberKind::nkDateTime;
    }
    return date ? TNumberKind::nkDate : time ? TNumberKind::nkTime : TNumberKind::nkNumber;
}

QString dateText(double serial, TNumberKind kind, bool date1904)
{
    // Excel's dates run from 1900-01-01 (1904-01-01) to 9999-12-31.
    if (kind == TNumberKind::nkNumber || !std::isfinite(serial) || serial < 0 || serial >= 2958466) {
        return numberText(serial);
    }
    // Rounding to whole seconds happens before the split, so 0.5 gives day 0 at 12:00:00 and
    // 1.9999999 rounds up to day 2 at 00:00:00.
    qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    seconds %= 86400;
    QDate date;
    // In the 1904 system day 0 is 1904-01-01; in the 1900 system day 1 is 1900-01-01, and from day
    // 61 on the base moves back a day, so day 61 is 1900-03-01.
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // Excel counts 1900 as a leap year: day 60 is its 29 February.
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    }
    // Seconds are below 86400 here, so the hours run 00 to 23, each part padded to two digits.
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QChar(u'0'))
                             .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                             .arg(seconds % 60, 2, 10, QChar(u'0'));
    // QDate has no 1900-02-29, so day 60 is written out by hand.
    const QString day = !date1904 && days == 60 ? QStringLiteral("1900-02-29") : date.toString(u"yyyy-MM-dd");
    switch (kind) {
    case TNumberKind::nkTime:
        return time;
    case TNumberKind::nkDate:
        return day;
    default:
        // Any other kind is a date with a time.
        return day + u' ' + time;
    }
}

int ansiLength(QStringView text)
{
    int n = 0;
    // "张三A" counts 2 + 2 + 1 = 5.
    for (const QChar ch : text) {
        // Every non-ASCII character the Windows code page holds takes two
        // bytes; surrogate pairs (outside it) are counted per half.
        n += ch.unicode() < 0x80 ? 1 : 2;
    }
    return n;
}

QList<int> columnWidths(const TImportSheet& sheet)
{
    // One width per named column; cells past the last column are not measured, and a row shorter
    // than the columns leaves the rest as they are.
    QList<int> widths(sheet.columnCount(), 0);
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        for (qsizetype c = 0; c < sheet.rows.width(r) && c < widths.size(); ++c) {
            widths[c] = qMax(widths[c], ansiLength(sheet.rows.view(r, c)));
        }
    }
    return widths;
}

} // namespace ImportSheets
