// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winners/report/IReportDataSet.h"
#include "winners/report/TReportLayout.h"

#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;

// A column of a grid as the print wizard offers it.
struct TGridColumn
{
    enum TKind { ckText, ckNumber, ckBoolean, ckOther };
    QString Caption;
    int Width = 0; // on screen
    int ModelColumn = 0;
    bool Printable = true; // hidden and picture columns are not
    TKind Kind = ckText;
};

// The rows of a grid in its model's order (groups are not reproduced);
// field i is the i-th column.
class TGridDataSet : public IReportDataSet
{
public:
    using TValue = std::function<QVariant(int row, int column)>;
    TGridDataSet(int rows, QList<TGridColumn> columns, TValue value);
    // The grid of the winner list manager or any table view.
    static TGridDataSet fromView(const QAbstractItemView* view);

    const QList<TGridColumn>& columns() const { return m_columns; }
    int rowCount() const override { return m_rows; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int row, int field) const override;

private:
    int m_rows = 0;
    QList<TGridColumn> m_columns;
    TValue m_value;
};

struct TGridReportOptions
{
    QString Title;
    bool Sequence = true;
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    TReportFont Font;
    int RowHeight = 10;
    // Printed in every page's footer when given (the winners list's 校验码).
    QString Footer;
};

// What a column's content needs: its one-line width and the narrowest it may
// become by wrapping (two lines for text, nothing for numbers and dates).
struct TColumnNeed
{
    qreal Natural = 0;
    qreal Minimum = 0;
};

namespace TGridReport {

constexpr int kLeft = 40;
constexpr int kSequenceWidth = 30;

// The page width in report units.
int PageWidth(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation);
// Report widths of the chosen columns: each its share of the screen widths
// of the page less the margins (and less the sequence column).
QList<int> ColumnWidths(const QList<int>& screenWidths, int pageWidth, bool sequence);
// Report widths that fit the columns' content into the available width:
// every column its one-line width and the spare room shared by the screen
// widths; when the page is too narrow, text columns wrap down to two lines
// first, and only then everything narrows in proportion (cells then wrap to
// more lines, never cut: rows grow).
QList<qreal> ContentWidths(const QList<TColumnNeed>& needs, const QList<int>& screenWidths, qreal available);
// The table report of the chosen columns (indexes into data's columns).
TReportLayout Build(const TGridDataSet& data, const QList<int>& chosen, const TGridReportOptions& options);

} // namespace TGridReport
