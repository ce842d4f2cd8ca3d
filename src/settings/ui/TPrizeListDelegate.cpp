// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TPrizeListDelegate.h"

#include "settings/TPrizeRows.h"

TPrizeListDelegate::TPrizeListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QString TPrizeListDelegate::cellText(const QModelIndex& index) const
{
    // The model keeps the stored value; only the painted text changes, so what is saved is never
    // the shown text.
    const QString stored = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    // Builds a row of colCount empty strings with only the accumulated and total columns filled,
    // so DrawnText finds them at their usual columns; the invalidated count is 0 when kInvalidRole
    // was never set.
    case PrizeRows::colAccumul: {
        QStringList row(PrizeRows::colCount);
        row[PrizeRows::colAccumul] = stored;
        row[PrizeRows::colTotal] = index.siblingAtColumn(PrizeRows::colTotal).data(Qt::DisplayRole).toString();
        return PrizeRows::DrawnText(row, index.data(kInvalidRole).toInt());
    }
    case PrizeRows::colGroupId:
        // The stored group id is turned into the list's name through the names given by
        // setListNames.
        return PrizeRows::ListText(stored, m_listNames);
    default:
        return stored;
    }
}

void TPrizeListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only these two columns get their text replaced; every other cell keeps what the base class
    // filled in.
    if (index.column() == PrizeRows::colAccumul || index.column() == PrizeRows::colGroupId) {
        option->text = cellText(index);
    }
}
