// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/ui/TGridReport.h"

#include "winners/report/TReportEngine.h"
#include "winners/report/TReportExpression.h"
#include "winners/ui/TWinnerListModel.h"

#include <QAbstractItemView>
#include <QHash>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <cmath>

// The data set holds only the row count, the column list and a function that reads a cell. Every
// value is fetched through that function when it is asked for.
TGridDataSet::TGridDataSet(int rows, QList<TGridColumn> columns, TValue value)
    : m_rows(rows)
    , m_columns(std::move(columns))
    , m_value(std::move(value))
{
}

// Field names are "F" followed by a position in the column list: "F3" is 3 when there are more
// than three columns. Anything else, such as "Fx" or "Prize", gives -1.
int TGridDataSet::fieldIndex(const QString& name) const
{
    if (!name.startsWith(u'F')) {
        return -1;
    }
    bool ok = false;
    const int i = name.mid(1).toInt(&ok);
    return ok && i >= 0 && i < m_columns.size() ? i : -1;
}

// The list position is mapped to a model column through ModelColumn. The row goes to the value
// function unchecked.
QVariant TGridDataSet::value(int row, int field) const
{
    if (field < 0 || field >= m_columns.size()) {
        return {};
    }
    return m_value(row, m_columns.at(field).ModelColumn);
}

namespace {

// A check-state value makes a column boolean. Int, Short and Double are numbers; strings and empty
// values are text; every other type, such as a date or a LongLong, is other.
TGridColumn::TKind kindOf(const QVariant& sample, const QVariant& check)
{
    if (check.isValid()) {
        return TGridColumn::ckBoolean;
    }
    switch (sample.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Double:
        return TGridColumn::ckNumber;
    case QMetaType::QString:
    case QMetaType::UnknownType:
        return TGridColumn::ckText;
    default:
        return TGridColumn::ckOther;
    }
}

// Checkable cells become bools, so formatValue prints a mark or nothing. A checkable item with no
// check state counts as unchecked.
QVariant cellValue(const QModelIndex& index)
{
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        return check.toInt() == Qt::Checked;
    }
    if (index.flags() & Qt::ItemIsUserCheckable) {
        return false;
    }
    return index.data(Qt::DisplayRole);
}

} // namespace

// For a TWinnerListModel, the row count and indexes come from winnerCount and indexOfWinner
// instead of the model's own rows. The value function holds the model pointer, so the data set
// must not outlive the model.
TGridDataSet TGridDataSet::fromView(const QAbstractItemView* view)
{
    QAbstractItemModel* model = view->model();
    auto* winners = qobject_cast<TWinnerListModel*>(model);
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const auto* table = qobject_cast<const QTableView*>(view);
    TValue value;
    int rows = 0;
    if (winners) {
        rows = winners->winnerCount();
        value = [winners](int row, int column) { return cellValue(winners->indexOfWinner(row, column)); };
    } else {
        rows = model->rowCount();
        value = [model](int row, int column) { return cellValue(model->index(row, column)); };
    }
    QList<TGridColumn> columns;
    const int sampleRow = 0;
    // Every model column gets an entry, hidden ones included but marked not printable, so here a
    // column's position in the list equals its model column.
    for (int c = 0; c < model->columnCount(); ++c) {
        TGridColumn col;
        col.Caption = model->headerData(c, Qt::Horizontal).toString();
        col.ModelColumn = c;
        const bool hidden = tree ? tree->isColumnHidden(c) : table ? table->isColumnHidden(c) : false;
        // Widths come from a tree or table view; any other view gives 100 per column.
        col.Width = tree ? tree->columnWidth(c) : table ? table->columnWidth(c) : 100;
        // Picture columns show thumbnails, which a table report cannot print.
        col.Printable = !hidden && !model->headerData(c, Qt::Horizontal, Qt::UserRole).toBool();
        // The kind is judged from row 0 only. With no rows it stays at TGridColumn's default.
        if (rows > 0) {
            const QModelIndex i = winners ? winners->indexOfWinner(sampleRow, c) : model->index(sampleRow, c);
            col.Kind = (i.flags() & Qt::ItemIsUserCheckable) ? TGridColumn::ckBoolean
                                                             : kindOf(i.data(), i.data(Qt::CheckStateRole));
        }
        // The invalid column of the winner model is always boolean, whatever row 0 holds.
        if (c == TWinnerListModel::colInvalid && winners) {
            col.Kind = TGridColumn::ckBoolean;
        }
        columns.append(col);
    }
    return TGridDataSet(rows, columns, value);
}

namespace TGridReport {

// A4 portrait gives 761, rounded from about 760.8.
int PageWidth(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    return qRound(TReportUnits::pageSize(paper, orientation).width());
}

// Each screen width gets its share of the page width, less 2·kLeft and the sequence column. Widths
// 100 and 300 get a quarter and three quarters, each rounded, so the sum can be off by one. A
// total of zero gives all zeros.
QList<int> ColumnWidths(const QList<int>& screenWidths, int pageWidth, bool sequence)
{
    const int p = sequence ? pageWidth - kSequenceWidth : pageWidth;
    qint64 total = 0;
    for (int w : screenWidths) {
        total += w;
    }
    QList<int> out;
    for (int w : screenWidths) {
        out << (total > 0 ? int(std::lround(double(w) / double(total) * (p - 2 * kLeft))) : 0);
    }
    return out;
}

// Example with naturals 100 and 200. With 360 available and screen widths 1 and 3, the spare 60 is
// split 15/45, giving 115 and 245. With minima 100 and 120 and 260 available, part is 40/80,
// giving 100 and 160. With 110 available, the minima are scaled to 50 and 60.
QList<qreal> ContentWidths(const QList<TColumnNeed>& needs, const QList<int>& screenWidths, qreal available)
{
    qreal natural = 0;
    qreal minimum = 0;
    qint64 screen = 0;
    for (qsizetype i = 0; i < needs.size(); ++i) {
        natural += needs.at(i).Natural;
        minimum += std::min(needs.at(i).Minimum, needs.at(i).Natural);
        // Negative or missing screen widths count as zero.
        screen += i < screenWidths.size() ? std::max(screenWidths.at(i), 0) : 0;
    }
    QList<qreal> out;
    if (needs.isEmpty()) {
        return out;
    }
    if (natural <= available) {
        const qreal spare = available - natural;
        for (qsizetype i = 0; i < needs.size(); ++i) {
            const qreal share =
                screen > 0 ? qreal(std::max(screenWidths.value(i), 0)) / qreal(screen) : 1.0 / qreal(needs.size());
            out << needs.at(i).Natural + spare * share;
        }
    } else if (minimum <= available) {
        // Narrow every wrapping column by the same part of what it can give.
        const qreal give = natural - minimum;
        const qreal part = give > 0 ? (natural - available) / give : 0;
        for (const TColumnNeed& n : needs) {
            const qreal floor = std::min(n.Minimum, n.Natural);
            out << n.Natural - (n.Natural - floor) * part;
        }
    } else {
        for (const TColumnNeed& n : needs) {
            out << std::min(n.Minimum, n.Natural) * available / minimum;
        }
    }
    return out;
}

TReportLayout Build(const TGridDataSet& data, const QList<int>& chosen, const TGridReportOptions& options)
{
    TReportLayout layout;
    layout.Page.Paper = options.Paper;
    layout.Page.Orientation = options.Orientation;
    const int pageWidth = PageWidth(options.Paper, options.Orientation);
    // A row must hold a line of the body font.
    const int h = std::max(options.RowHeight, int(std::ceil(options.Font.Size * TReportUnits::kPerPoint)) + 6);
    // There are no left or right margins; the table is placed from kLeft instead.
    layout.Page.Margins = QMarginsF(0, 20, 0, 40);

    TReportBand header;
    header.Kind = TReportBandKind::btPageHeader;
    header.Top = 20;
    // With h = 18 the header spans 20 to 131, its heading row sits at 113 to 131, and the data
    // band starts at 141, ten units below it.
    header.Height = 93 + h;
    header.Stretched = true;

    TReportObject title;
    // The title spans the full page width and is centred in it.
    title.Bounds = QRectF(0, 50, pageWidth, 45);
    title.Text = TReportExpression::quote(options.Title);
    title.Font.Name = QStringLiteral("宋体");
    title.Font.Size = 20;
    title.Font.Bold = true;
    title.Alignment = Qt::AlignHCenter | Qt::AlignTop;
    title.WordWrap = false;
    header.Objects << title;

    TReportObject date;
    // The right edge is at pageWidth − 50. With AutoWidth and right alignment the text grows
    // leftwards from that edge.
    date.Bounds = QRectF(pageWidth - 250, 95, 200, h);
    date.Text = QStringLiteral("打印日期：[DATE]  第[PAGE#]页");
    date.Font = options.Font;
    date.Font.Size = 9;
    date.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    date.AutoWidth = true;
    date.WordWrap = false;
    header.Objects << date;

    TReportBand band;
    band.Kind = TReportBandKind::btMasterData;
    band.Top = 123 + h;
    band.Height = h;
    band.Stretched = true;

    // Cells wrap and their row grows rather than cutting a text off.
    auto cell = [&](qreal x, qreal top, qreal w, const QString& text, Qt::Alignment align) {
        TReportObject o;
        o.Bounds = QRectF(x, top, w, h);
        o.Text = text;
        o.Font = options.Font;
        o.Alignment = align | Qt::AlignVCenter;
        o.FrameLines = flAll;
        o.FrameWidth = 0.5;
        o.GapY = 2;
        o.HideZeros = true;
        o.WordWrap = true;
        o.Stretched = true;
        return o;
    };
    // The default GapX of 2 on both sides plus 1 makes 5 units added to every measured text.
    const qreal gaps = 2 * TReportObject().GapX + 1;
    auto width = [&options](const QString& text) { return TReportEngine::textWidth(options.Font, text); };

    const qreal headTop = 113;
    qreal x = kLeft;
    qreal available = pageWidth - 2 * kLeft;
    if (options.Sequence) {
        // Wide enough for the last line number too.
        const qreal w = std::max<qreal>(kSequenceWidth, width(QString::number(std::max(data.rowCount(), 1))) + gaps);
        header.Objects << cell(x, headTop, w, QStringLiteral("序号"), Qt::AlignHCenter);
        band.Objects << cell(x, band.Top, w, QStringLiteral("[LINE#]"), Qt::AlignHCenter);
        x += w;
        available -= w;
    }
    QList<int> screen;
    QList<TColumnNeed> needs;
    for (int i : chosen) {
        const TGridColumn& col = data.columns().at(i);
        screen << col.Width;
        const qreal heading = width(col.Caption) + gaps;
        qreal widest = 0;
        // Each distinct text is measured once; every row is still formatted.
        QHash<QString, bool> seen;
        for (int row = 0; row < data.rowCount(); ++row) {
            // Formatting uses hideZeros just as the cells do, so zeros that print as nothing do
            // not widen a column.
            const QString text = TReportExpression::formatValue(data.value(row, i), true);
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text, true);
                widest = std::max(widest, width(text) + gaps);
            }
        }
        TColumnNeed need;
        need.Natural = std::max(heading, widest);
        // Text may take two lines; numbers, dates and marks stay whole.
        need.Minimum = col.Kind == TGridColumn::ckText ? std::max(heading, std::ceil(widest / 2) + gaps) : need.Natural;
        needs << need;
    }
    // The widths come back in the order of chosen, which the loop below relies on.
    const QList<qreal> widths = ContentWidths(needs, screen, available);
    for (int k = 0; k < chosen.size(); ++k) {
        const TGridColumn& col = data.columns().at(chosen.at(k));
        const qreal w = widths.at(k);
        header.Objects << cell(x, headTop, w, TReportExpression::quote(col.Caption), Qt::AlignHCenter);
        // Text is left-aligned, numbers right-aligned, and booleans and other kinds centred.
        const Qt::Alignment align = col.Kind == TGridColumn::ckText ? Qt::AlignLeft
            : col.Kind == TGridColumn::ckNumber                     ? Qt::AlignRight
                                                                    : Qt::AlignHCenter;
        // "[F<i>]" uses the position in data.columns(), which is what fieldIndex decodes.
        band.Objects << cell(x, band.Top, w, QStringLiteral("[F%1]").arg(chosen.at(k)), align);
        x += w;
    }

    TReportBand footer;
    footer.Kind = TReportBandKind::btPageFooter;
    // The footer's Top stays at its default of zero, so its line is placed at 10 within it.
    footer.Height = 60;
    if (!options.Footer.isEmpty()) {
        TReportObject line;
        // The footer line spans the table's width between the kLeft edges and wraps if it is
        // longer.
        line.Bounds = QRectF(kLeft, footer.Top + 10, pageWidth - 2 * kLeft, h);
        line.Text = TReportExpression::quote(options.Footer);
        line.Font = options.Font;
        line.Font.Size = 9;
        line.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
        line.WordWrap = true;
        footer.Objects << line;
    }
    layout.Bands = {header, band, footer};
    return layout;
}

} // namespace TGridReport
