// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

// Texts in one UTF-16 buffer, each found by its index; index 0 is the empty
// text. A million cells as separate QStrings cost four times their characters.
class TImportTexts
{
public:
    TImportTexts();

    qsizetype size() const { return qsizetype(m_spans.size()); }
    QStringView at(qsizetype index) const
    {
        const TSpan& s = m_spans[size_t(index)];
        return QStringView(m_chars.constData() + s.offset, qsizetype(s.length));
    }

    // The index of the appended text (0 for an empty one), or kFull once the
    // table holds four billion characters or texts.
    static constexpr quint32 kFull = 0xFFFFFFFFu;
    quint32 append(QStringView text);
    quint32 appendLatin1(const char* data, qsizetype size);
    // Decodes UTF-8 straight into the buffer (invalid bytes as U+FFFD).
    quint32 appendUtf8(const char* data, qsizetype size);
    // Gives back the spare room the buffers kept for growth.
    void squeeze();

private:
    struct TSpan
    {
        quint32 offset;
        quint32 length;
    };
    // Room for size more characters at the end; null when the table is full.
    char16_t* grow(qsizetype size);
    quint32 commit(qsizetype offset, qsizetype length);

    QString m_chars;
    std::vector<TSpan> m_spans;
};

// The rows of a sheet, each cell an index into a text table. Cells showing
// the same text (an .xlsx shared string, a repeated date) share it. Reads
// like a list of string lists.
class TImportRows
{
public:
    TImportRows();
    TImportRows(std::initializer_list<QStringList> rows);
    TImportRows(const QList<QStringList>& rows); // NOLINT: a list of rows is rows

    qsizetype size() const { return qsizetype(m_rowStart.size()) - 1; }
    bool isEmpty() const { return size() == 0; }
    // The cells of a row up to its last stored one.
    qsizetype width(qsizetype row) const { return m_rowStart[size_t(row + 1)] - m_rowStart[size_t(row)]; }
    // Empty outside the stored cells.
    QStringView view(qsizetype row, qsizetype column) const
    {
        if (row < 0 || row >= size() || column < 0 || column >= width(row)) {
            return {};
        }
        return text(m_cells[size_t(m_rowStart[size_t(row)] + column)]);
    }
    QStringList at(qsizetype row) const;

    // Keeps the rows from first to before end, each without its first
    // `skip` cells and without empty cells at its end.
    void keepRange(qsizetype first, qsizetype end, qsizetype skip);
    // Gives back the spare room the buffers kept for growth.
    void squeeze();

private:
    friend class TImportRowsBuilder;

    QStringView text(quint32 id) const
    {
        const qsizetype shared = m_shared ? m_shared->size() : 0;
        return qsizetype(id) < shared ? m_shared->at(id) : m_own->at(qsizetype(id) - shared);
    }

    // Texts of the workbook that many sheets share, and the sheet's own.
    std::shared_ptr<const TImportTexts> m_shared;
    std::shared_ptr<TImportTexts> m_own;
    std::vector<qsizetype> m_rowStart;
    std::vector<quint32> m_cells;
};

// Collects the cells of a sheet as a reader meets them: in row order they go
// straight into place; a cell of an earlier row waits and is placed at the end.
class TImportRowsBuilder
{
public:
    explicit TImportRowsBuilder(std::shared_ptr<const TImportTexts> shared = {});

    // The id of a text for set(); kFull when the table is full.
    quint32 sharedText(qsizetype index) const { return quint32(index); }
    quint32 addText(QStringView text);
    quint32 addLatin1(const char* data, qsizetype size);
    quint32 addUtf8(const char* data, qsizetype size);
    bool isSharedIndex(qsizetype index) const { return index >= 0 && index < m_sharedSize; }

    // A later cell at the same place replaces an earlier one.
    void set(qsizetype row, qsizetype column, quint32 id);

    // The rows, at least minRows of them (empty ones at the end).
    TImportRows take(qsizetype minRows = 0);

private:
    quint32 ownId(quint32 index) const;
    void placeLate();

    struct TLate
    {
        qsizetype row;
        qsizetype column;
        quint32 id;
    };
    TImportRows m_rows;
    qsizetype m_sharedSize = 0;
    qsizetype m_lastRow = -1;
    std::vector<TLate> m_late;
};

// One sheet (or table) of an import file as texts: every cell is the text the
// user sees, numbers without a trailing ".0", empty cells keep their column.
struct TImportSheet
{
    QStringList columnNames;
    TImportRows rows; // a row may be shorter than columnNames: the rest is empty

    qsizetype rowCount() const { return rows.size(); }
    qsizetype columnCount() const { return columnNames.size(); }
    QString cell(qsizetype row, qsizetype column) const;
    // The same without a copy, valid as long as the sheet.
    QStringView cellView(qsizetype row, qsizetype column) const { return rows.view(row, column); }
};

// A workbook or database to import from. Readers never crash on a hostile
// file: a damaged, truncated or protected file is an error naming the reason.
class TImportSource
{
public:
    virtual ~TImportSource();

    // Workbooks have a header option; database tables always name their columns.
    virtual bool isWorkbook() const = 0;
    virtual QStringList sheetNames() const = 0;
    // Reads one sheet. firstRowHeader follows "第一行包含列标题": the first
    // row gives the column names (an empty title becomes F + its position),
    // otherwise every row is data and the columns are F1, F2, ...
    virtual bool readSheet(int index, bool firstRowHeader, TImportSheet* out, QString* error) = 0;

    // The reader for the file's extension (.xls, .xlsx, .mdb), opened; null
    // with the reason (naming the file) when it cannot be read.
    static std::unique_ptr<TImportSource> open(const QString& path, QString* error);

    // A read running on another thread stops early once *stop is set, and
    // fails with stoppedText(); readers that are quick anyway may finish.
    void setStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    static QString stoppedText();

protected:
    const std::atomic<bool>* stopFlag() const { return m_stop; }

private:
    const std::atomic<bool>* m_stop = nullptr;
};

namespace ImportSheets {

// Raw cell rows of a worksheet into a sheet: leading empty rows and columns
// and trailing empty rows are dropped (the used range), then the header rule.
void fromCells(QList<QStringList> cells, bool firstRowHeader, TImportSheet* out);
void fromRows(TImportRows rows, bool firstRowHeader, TImportSheet* out);

// Numbers as a workbook shows them in a text cell: integers without ".0".
QString numberText(double value);

// How a cell's number format shows its number.
enum class TNumberKind { nkNumber, nkDate, nkTime, nkDateTime };

// The kind of a built-in Excel number format: 14-17 and 22 are dates, 18-21
// and 45-47 times, and the ids Excel keeps for the Chinese dates (27-36,
// 50-58) are dates or times as Chinese Excel shows them.
TNumberKind builtInFormatKind(int id);
// The kind of a format code ("yyyy-mm-dd", "h:mm", "0.00", "[$-804]yyyy\"年\"m\"月\"");
// quoted text, escapes, colours and locale tags do not count.
TNumberKind formatCodeKind(QStringView code);
// A date serial as text: "2024-01-31", "08:05:00" or "2024-01-31 08:05:00";
// a serial outside Excel's dates gives the plain number.
QString dateText(double serial, TNumberKind kind, bool date1904);

// Length of a text in the bytes of the Windows code page (GBK: a Chinese
// character counts two).
int ansiLength(QStringView text);

// The greatest ansiLength of each column's values; 0 for an empty column.
QList<int> columnWidths(const TImportSheet& sheet);

} // namespace ImportSheets
