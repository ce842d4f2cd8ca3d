// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TWinnerStore.h"
#include "core/prizes/TPrize.h"

#include <QAbstractItemModel>
#include <QHash>

class TLotteryDatabase;

// The winners as a grid model over SQL that never holds the whole list: the
// counts come from COUNT(*), rows are read in pages on the (PrizeID, ID)
// index as the view asks for them. Grouped, the top level holds one row per
// prize and the winners sit below it; flat, the winners are the top level.
class TWinnerListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum TColumn {
        colPrize,
        colPrizeName,
        colNumber,
        colMemo,
        colImage,
        colBatch,
        colDateTime,
        colReceive,
        colInvalid,
        colCount
    };
    static constexpr int kPageSize = 256;
    static int columnWidth(int column);

    TWinnerListModel(TLotteryDatabase& db, QObject* parent = nullptr);

    // The prizes give the group captions; kept by reference.
    void setPrizes(const TPrizes* prizes) { m_prizes = prizes; }
    // Runs the query again with the filter; grouped by prize when asked.
    void setFilter(const TWinnerListFilter& filter, bool grouped);
    const TWinnerListFilter& filter() const { return m_filter; }
    bool grouped() const { return m_grouped; }
    void reload();

    // All winners the filter lets through.
    int winnerCount() const { return m_total; }
    bool isGroupRow(const QModelIndex& index) const;
    // The winner on a data row; ID 0 for group rows and invalid indexes.
    TWinnerListRow winnerAt(const QModelIndex& index) const;
    // The data row of the n-th winner in prize order.
    QModelIndex indexOfWinner(int n, int column = 0) const;
    // Every winner in prize order, page by page; false from the callback stops.
    void forEachWinner(const std::function<bool(const TWinnerListRow&, int)>& visit) const;

    // Each is one statement that commits before it returns; the row shows
    // the new state at once.
    bool setInvalid(const QModelIndex& index, bool invalid, QString* error);
    bool setReceive(const QModelIndex& index, bool receive, QString* error);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void refused(const QString& message);

private:
    struct TGroup
    {
        int PrizeID = 0;
        int Count = 0;
        int Offset = 0; // winners before this group
    };
    // The position of a winner in prize order, from an index.
    int winnerNumber(const QModelIndex& index) const;
    const TWinnerListRow* rowPtr(int n) const;
    QString where(QVariantList* values) const;
    void refreshRow(const QModelIndex& index);

    TLotteryDatabase& m_db;
    const TPrizes* m_prizes = nullptr;
    TWinnerListFilter m_filter;
    bool m_grouped = false;
    int m_total = 0;
    QList<TGroup> m_groups;
    mutable QHash<int, QList<TWinnerListRow>> m_pages;
};

// Candidates of every list who have not won: a flat grid over SQL read in
// pages. A candidate whose place was invalidated has still won.
class TNotWonModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn { colNumber, colMemo, colGroup, colImage, colCount };
    static constexpr int kPageSize = 256;
    static int columnWidth(int column);

    TNotWonModel(const TLotteryDatabase& db, QObject* parent = nullptr);
    void reload();

    struct TRow
    {
        qint64 ID = 0;
        QString Number;
        QString Memo;
        QString ImageFile;
        QString GroupName;
    };
    TRow rowAt(int row) const;
    // The export of the view: number, remark and list.
    static bool exportTable(const TLotteryDatabase& db, struct TExportTable* out, QString* error);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TLotteryDatabase& m_db;
    int m_count = 0;
    mutable QHash<int, QList<TRow>> m_pages;
};
