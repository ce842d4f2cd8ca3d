// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TCandidateStore.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

class TLotteryDatabase;

// The candidates of one list as a grid model that never holds the whole
// list: the row count comes from COUNT(*), rows are fetched in pages on the
// (Group_ID, ID) index as the view asks for them. Rows are in insertion (ID)
// order, or sorted by any column in SQL with ID breaking ties (number and
// zone on their indexes, remark and picture file by a sort of the list).
class TCandidateTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum TColumn {
        colNumber,
        colMemo,
        colPicture,
        colImageFile,
        colZoneNo,
        colCount, // the stored columns
        colSignIn = colCount, // "签到时间", read-only, shown after them
    };
    // Which candidates the grid shows by their sign-in.
    enum class TPresence {
        prAll,
        prSignedIn,
        prNotSignedIn,
    };

    static constexpr int kPageSize = 256;

    TCandidateTableModel(const TLotteryDatabase& db, QObject* parent = nullptr);

    void setGroup(int groupId);
    int groupId() const { return m_groupId; }
    void setPresence(TPresence presence);
    TPresence presence() const { return m_presence; }
    // Counts and re-reads everything (after changes made behind the model).
    void reload();

    // Stored candidates of the list (a pending new row not counted).
    int storedCount() const { return m_count; }
    // Hands each stored number of the list (the text the draw shows) to
    // visit, without paging the whole list into memory; false with the
    // database's words when it could not be read.
    bool visitNumbers(const std::function<void(const QString&)>& visit, QString* error) const;
    bool hasPendingRow() const { return m_pending; }
    // Adds an empty row at the end; it is stored once its number is set.
    void appendPendingRow();
    void cancelPendingRow();
    bool isPendingRow(int row) const { return m_pending && row == m_count; }

    // The candidate on a row (ID 0 for the pending row).
    TCandidate candidateAt(int row) const;
    // Row of a candidate in the current order, or -1.
    int rowOfId(qint64 id) const;
    // ID of the n-th candidate (0-based) in insertion order, or 0.
    qint64 idAtInsertionRow(int n) const;
    // First candidate whose number starts with key (any letter case), else
    // whose remark does: its row, or -1.
    int locate(const QString& key) const;
    // Every candidate of the list in insertion order, page by page; the
    // callback returns false to stop.
    bool forEachCandidate(const std::function<bool(const TCandidate&, int index)>& visit) const;

    // Writes one field of a stored or pending candidate; false with the
    // message the user sees when the database refuses it.
    bool setField(int row, int column, const QVariant& value, QString* error);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_order; }

Q_SIGNALS:
    // A change the database refused, in the user's words.
    void refused(const QString& message);
    // The stored rows changed (count or contents).
    void changed();

private:
    const QList<TCandidate>* page(int index) const;
    // The stored column the grid is sorted by; empty in insertion order.
    QString sortKey() const;
    QString orderBy(bool reverse = false) const;
    void invalidate();
    // "Group_ID = ?" with the presence filter on the column of the ids.
    QString listWhere(const QString& idColumn = QStringLiteral("ID")) const;

    const TLotteryDatabase& m_db;
    int m_groupId = 0;
    int m_count = 0;
    bool m_pending = false;
    TCandidate m_pendingRow;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    mutable QHash<int, QList<TCandidate>> m_pages;
    TPresence m_presence = TPresence::prAll;
    QHash<qint64, QString> m_signIns; // sign-in time by candidate id
};
