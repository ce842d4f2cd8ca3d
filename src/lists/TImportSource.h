// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// One sheet (or table) of an import file as texts: every cell is the text the
// user sees, numbers without a trailing ".0", empty cells keep their column.
struct TImportSheet
{
    QStringList columnNames;
    QList<QStringList> rows; // a row may be shorter than columnNames: the rest is empty

    qsizetype rowCount() const { return rows.size(); }
    qsizetype columnCount() const { return columnNames.size(); }
    QString cell(qsizetype row, qsizetype column) const;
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
int ansiLength(const QString& text);

// The greatest ansiLength of each column's values; 0 for an empty column.
QList<int> columnWidths(const TImportSheet& sheet);

} // namespace ImportSheets
