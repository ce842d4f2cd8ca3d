// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QStyledItemDelegate>

// Draws the options dialog's prize rows: the cells keep the stored values
// (they are what is saved), the "已抽取" cell shows the valid winners when
// some were invalidated and the "抽奖名单" cell the list's name.
class TPrizeListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // On a row's "已抽取" cell: the prize's invalidated winners, fixed when
    // the rows are loaded so that it travels with the row when it moves.
    static constexpr int kInvalidRole = Qt::UserRole + 1;

    explicit TPrizeListDelegate(QObject* parent = nullptr);

    void setListNames(const QHash<int, QString>& names) { m_listNames = names; }
    // The text a cell shows.
    QString cellText(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QHash<int, QString> m_listNames;
};
