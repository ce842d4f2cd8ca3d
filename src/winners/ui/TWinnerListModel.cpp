// SPDX-License-Identifier: GPL-3.0-or-later
#include "winners/ui/TWinnerListModel.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"
#include "core/export/TExportTable.h"
#include "winners/TWinnerListLogic.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Keeps a few thousand rows around the place the user looks at.
constexpr int kMaxPages = 48;

// Screen widths and header titles of the winner grid, indexed by TWinnerListModel::TColumn. Each
// array has exactly colCount (nine) entries, so a column added to the enum needs an entry in both
// arrays.
const int kWinnerWidths[] = {90, 80, 150, 100, 29, 38, 115, 30, 30};
const char* const kWinnerTitles[] = {"奖项名称", "奖品", "中奖者", "备注", "图片", "批次", "中奖时间", "领奖", "作废"};

// The same pair for the not-won grid: four entries, one for each TNotWonModel::TColumn before
// colCount.
const int kNotWonWidths[] = {188, 234, 134, 32};
const char* const kNotWonTitles[] = {"抽奖号码(姓名)", "备注", "所属名单", "图片"};

// The count, the paged rows and the export all share this one FROM/WHERE part, so they agree on
// who has not won. A user drops out as soon as any winners row carries their Number, invalidated
// rows included. B is LEFT JOINed, so a user with no matching list still appears, with an empty
// list name.
const QString kNotWonSource =
    QStringLiteral("FROM users A LEFT JOIN [Group] B ON A.Group_ID = B.Group_ID "
                   "WHERE NOT EXISTS (SELECT ID FROM winners WHERE winners.Number = A.Number)");

} // namespace

int TWinnerListModel::columnWidth(int column)
{
    // An out-of-range column gets width 0 instead of a read past the array.
    return column >= 0 && column < colCount ? kWinnerWidths[column] : 0;
}

TWinnerListModel::TWinnerListModel(TLotteryDatabase& db, QObject* parent)
    : QAbstractItemModel(parent)
    , m_db(db)
{
}

void TWinnerListModel::setFilter(const TWinnerListFilter& filter, bool grouped)
{
    m_filter = filter;
    m_grouped = grouped;
    // reload resets the model, so every index and cached page from before this call is gone.
    reload();
}

QString TWinnerListModel::where(QVariantList* values) const
{
    // With "1=1" in place, each filter can append " AND ..." without checking whether it is the
    // first condition. With no filter set, the clause matches every winner.
    QString sql = QStringLiteral(" WHERE 1=1");
    if (m_filter.HideInvalid) {
        sql += QStringLiteral(" AND NOT A.Invalid");
    }
    if (m_filter.HideReceived) {
        sql += QStringLiteral(" AND NOT A.Receive");
    }
    if (m_filter.Prize) {
        // Each value is appended to values in the same order as its "?" appears in the text.
        // Callers bind these before any placeholders they add later, so these blocks and the binds
        // must stay in the same order.
        sql += QStringLiteral(" AND A.Prize = ?");
        *values << *m_filter.Prize;
    }
    if (m_filter.BatchNo) {
        sql += QStringLiteral(" AND A.BatchNo = ?");
        *values << *m_filter.BatchNo;
    }
    return sql;
}

void TWinnerListModel::reload()
{
    beginResetModel();
    // Only the group counts are read here; rows arrive later, page by page, through rowPtr.
    m_pages.clear();
    m_groups.clear();
    m_total = 0;
    QVariantList values;
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    // One row per PrizeID with its count, in the same PrizeID order the page query sorts by. That
    // shared order is what makes the offsets match row positions.
    q.prepare(QStringLiteral("SELECT A.PrizeID, COUNT(*) FROM winners A") + where(&values)
              + QStringLiteral(" GROUP BY A.PrizeID ORDER BY A.PrizeID"));
    for (const QVariant& v : values) {
        q.addBindValue(v);
    }
    if (q.exec()) {
        while (q.next()) {
            TGroup g;
            g.PrizeID = q.value(0).toInt();
            g.Count = q.value(1).toInt();
            // Offset is the running total before this group. Counts 3, 5 and 2 give offsets 0, 3
            // and 8 and a total of 10.
            g.Offset = m_total;
            m_total += g.Count;
            m_groups.append(g);
        }
    } else {
        // On failure the model stays empty (no groups, total 0), and the message goes out through
        // refused.
        Q_EMIT refused(QStringLiteral("读取中奖名单失败：%1").arg(q.lastError().text()));
    }
    endResetModel();
}

const TWinnerListRow* TWinnerListModel::rowPtr(int n) const
{
    // n is the winner's position in prize order across all groups, as winnerNumber returns it.
    if (n < 0 || n >= m_total) {
        return nullptr;
    }
    // A page holds kPageSize (256) winners. Example: n = 600 falls in page 2, which is read with
    // OFFSET 512, and sits at place 88 in that page.
    const int pageIndex = n / kPageSize;
    auto it = m_pages.constFind(pageIndex);
    if (it == m_pages.constEnd()) {
        // The cache is capped at kMaxPages by dropping every page at once. A pointer returned
        // earlier dangles after this, so callers must use the result before calling rowPtr again.
        if (m_pages.size() >= kMaxPages) {
            m_pages.clear();
        }
        QVariantList values;
        QSqlQuery q(m_db.connection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT A.ID, A.PrizeID, A.Prize, A.PrizeName, A.Number, A.Added, A.Invalid, "
                                 "A.Receive, B.Memo, B.ImageFile, A.DateTime, A.BatchNo "
                                 "FROM winners A LEFT JOIN users B ON A.Number = B.Number")
                  + where(&values) + QStringLiteral(" ORDER BY A.PrizeID, A.ID LIMIT ? OFFSET ?"));
        for (const QVariant& v : values) {
            q.addBindValue(v);
        }
        q.addBindValue(kPageSize);
        // The offset is computed in 64 bits from the page index.
        q.addBindValue(qint64(pageIndex) * kPageSize);
        QList<TWinnerListRow> rows;
        // A failed query still caches an empty page, so that page's positions give nullptr until
        // the cache is dropped.
        if (q.exec()) {
            rows.reserve(kPageSize);
            while (q.next()) {
                TWinnerListRow r;
                r.ID = q.value(0).toLongLong();
                r.PrizeID = DbSupport::integer(q, 1);
                r.Prize = DbSupport::text(q, 2);
                r.PrizeName = DbSupport::text(q, 3);
                // PlainNumber keeps the bare number; Number below adds the display suffix.
                r.PlainNumber = DbSupport::text(q, 4);
                const bool added = DbSupport::boolean(q, 5);
                r.Invalid = DbSupport::boolean(q, 6);
                r.Receive = DbSupport::boolean(q, 7);
                r.Memo = DbSupport::text(q, 8);
                r.ImageFile = DbSupport::text(q, 9);
                r.DateTime = DbSupport::dateTime(q, 10);
                r.BatchNo = DbSupport::integer(q, 11);
                // An invalidated supplementary winner shows as invalidated.
                r.Number = r.PlainNumber
                    + (r.Invalid   ? QStringLiteral("(作废)")
                           : added ? QStringLiteral("(补抽)")
                                   : QString());
                rows.append(r);
            }
        }
        it = m_pages.insert(pageIndex, rows);
    }
    const int i = n % kPageSize;
    // If fewer rows came back than the count promised, positions past the end of the page give
    // nullptr.
    return i < it->size() ? &it->at(i) : nullptr;
}

int TWinnerListModel::winnerNumber(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return -1;
    }
    // In flat mode the top-level row is the winner's position itself.
    if (!m_grouped) {
        return index.row();
    }
    // A child carries its group as internalId g+1, while 0 marks a top-level row. The position is
    // that group's Offset plus the row: with offsets 0 and 3, row 1 under internalId 2 is winner
    // 4.
    const quintptr group = index.internalId();
    if (group == 0 || int(group) > m_groups.size()) {
        return -1;
    }
    return m_groups.at(int(group) - 1).Offset + index.row();
}

bool TWinnerListModel::isGroupRow(const QModelIndex& index) const
{
    // In grouped mode, internalId 0 marks the top-level group rows. In flat mode no row is a group
    // row.
    return m_grouped && index.isValid() && index.internalId() == 0;
}

TWinnerListRow TWinnerListModel::winnerAt(const QModelIndex& index) const
{
    const TWinnerListRow* r = rowPtr(winnerNumber(index));
    // Group rows and unknown positions give a default row, whose ID 0 callers test for.
    return r ? *r : TWinnerListRow();
}

QModelIndex TWinnerListModel::indexOfWinner(int n, int column) const
{
    if (n < 0 || n >= m_total) {
        return {};
    }
    if (!m_grouped) {
        return index(n, column);
    }
    // Searches the groups in order for the first whose range holds n. With counts 3 and 5, n = 4
    // is below 3+5, so it maps to row 1 of the second group, with internalId 2.
    for (int g = 0; g < m_groups.size(); ++g) {
        const TGroup& group = m_groups.at(g);
        if (n < group.Offset + group.Count) {
            return createIndex(n - group.Offset, column, quintptr(g + 1));
        }
    }
    return {};
}

void TWinnerListModel::forEachWinner(const std::function<bool(const TWinnerListRow&, int)>& visit) const
{
    // Pages are read as the loop goes, so the whole list is visited without being held at once.
    // The loop stops at a missing row as well as when visit returns false.
    for (int n = 0; n < m_total; ++n) {
        const TWinnerListRow* r = rowPtr(n);
        if (!r || !visit(*r, n)) {
            return;
        }
    }
}

void TWinnerListModel::refreshRow(const QModelIndex& index)
{
    const int n = winnerNumber(index);
    // Drops only the cached page that holds this winner, so the next read fetches it fresh from
    // the database. The row is then repainted across all its columns.
    m_pages.remove(n / kPageSize);
    Q_EMIT dataChanged(this->index(index.row(), 0, index.parent()),
                       this->index(index.row(), colCount - 1, index.parent()));
}

bool TWinnerListModel::setInvalid(const QModelIndex& index, bool invalid, QString* error)
{
    const TWinnerListRow row = winnerAt(index);
    // ID 0 means a group row or a position with no loaded winner. Nothing is written and no error
    // text is set.
    if (row.ID == 0) {
        return false;
    }
    TDbError dbError;
    if (!TWinnerStore(m_db).setWinnerInvalid(row.ID, invalid, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    refreshRow(index);
    return true;
}

bool TWinnerListModel::setReceive(const QModelIndex& index, bool receive, QString* error)
{
    const TWinnerListRow row = winnerAt(index);
    // Same guard as in setInvalid: a group row or missing winner returns false with no error text.
    if (row.ID == 0) {
        return false;
    }
    TDbError dbError;
    if (!TWinnerStore(m_db).setWinnerReceive(row.ID, receive, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    refreshRow(index);
    return true;
}

QModelIndex TWinnerListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= colCount) {
        return {};
    }
    if (!parent.isValid()) {
        // Top-level rows use internalId 0. In grouped mode these are the group rows; in flat mode
        // they are the winners.
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    }
    // Only a group row can be a parent, and the child row must lie within that group's count.
    if (!isGroupRow(parent) || parent.row() >= m_groups.size() || row >= m_groups.at(parent.row()).Count) {
        return {};
    }
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TWinnerListModel::parent(const QModelIndex& child) const
{
    if (!m_grouped || !child.isValid() || child.internalId() == 0) {
        return {};
    }
    // The parent is the group row at internalId-1, always named at column 0.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int TWinnerListModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid()) {
        return m_grouped ? int(m_groups.size()) : m_total;
    }
    // Only column 0 of a group row has children, which matches parent() always returning column 0.
    if (isGroupRow(parent) && parent.column() == 0 && parent.row() < m_groups.size()) {
        return m_groups.at(parent.row()).Count;
    }
    return 0;
}

int TWinnerListModel::columnCount(const QModelIndex&) const
{
    return colCount;
}

QVariant TWinnerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (isGroupRow(index)) {
        if (role == Qt::DisplayRole && index.column() == 0 && index.row() < m_groups.size()) {
            // GroupCaption gets an empty TPrizes when setPrizes has not been called.
            return TWinnerListLogic::GroupCaption(m_groups.at(index.row()).PrizeID, m_prizes ? *m_prizes : TPrizes());
        }
        return {};
    }
    const TWinnerListRow* r = rowPtr(winnerNumber(index));
    if (!r) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colPrize:
            return r->Prize;
        case colPrizeName:
            return r->PrizeName;
        case colNumber:
            return r->Number;
        case colMemo:
            return r->Memo;
        case colBatch:
            return r->BatchNo;
        case colDateTime:
            // A null date shows as an empty cell.
            return r->DateTime.isValid() ? r->DateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
        default:
            return {};
        }
    case Qt::EditRole:
        // The image column gives its file path only under EditRole and shows no display text.
        // Other columns edit exactly as they display.
        return index.column() == colImage ? QVariant(r->ImageFile) : data(index, Qt::DisplayRole);
    case Qt::CheckStateRole:
        // The receive column shows a box on every winner, checked or unchecked.
        if (index.column() == colReceive) {
            return r->Receive ? Qt::Checked : Qt::Unchecked;
        }
        // A valid winner shows an empty cell, not an unchecked box.
        if (index.column() == colInvalid && r->Invalid) {
            return Qt::Checked;
        }
        return {};
    case Qt::BackgroundRole:
        // Invalid wins over received for both colours: an invalidated winner is yellow with black
        // text whether received or not.
        if (r->Invalid) {
            return QColor(Qt::yellow);
        }
        if (r->Receive) {
            return QGuiApplication::palette().color(QPalette::ToolTipBase);
        }
        return {};
    case Qt::ForegroundRole:
        if (r->Invalid) {
            return QColor(Qt::black);
        }
        if (r->Receive) {
            return QColor(Qt::red);
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == colBatch) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

QVariant TWinnerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colCount) {
        // The titles are UTF-8 byte strings, so they are converted with fromUtf8.
        return QString::fromUtf8(kWinnerTitles[section]);
    }
    // Marks the thumbnail column, which prints as nothing.
    if (orientation == Qt::Horizontal && role == Qt::UserRole) {
        // Views read this under UserRole to leave the thumbnail column out.
        return section == colImage;
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        // Vertical headers count rows from 1.
        return section + 1;
    }
    return {};
}

Qt::ItemFlags TWinnerListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the receive column is user-checkable. The invalid column shows its check mark, but only
    // setInvalid changes it.
    if (!isGroupRow(index) && index.column() == colReceive) {
        f |= Qt::ItemIsUserCheckable;
    }
    if (!isGroupRow(index)) {
        f |= Qt::ItemNeverHasChildren;
    }
    return f;
}

bool TWinnerListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a tick on the receive column of a winner row is written; every other edit is refused.
    if (role != Qt::CheckStateRole || index.column() != colReceive || isGroupRow(index)) {
        return false;
    }
    QString error;
    if (!setReceive(index, value.toInt() == Qt::Checked, &error)) {
        // A refusal with no text, from a group row or a missing winner, is not reported.
        if (!error.isEmpty()) {
            Q_EMIT refused(error);
        }
        return false;
    }
    return true;
}

// --- not yet won -------------------------------------------------------------

int TNotWonModel::columnWidth(int column)
{
    return column >= 0 && column < colCount ? kNotWonWidths[column] : 0;
}

TNotWonModel::TNotWonModel(const TLotteryDatabase& db, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

void TNotWonModel::reload()
{
    beginResetModel();
    m_pages.clear();
    m_count = 0;
    QSqlQuery q(m_db.connection());
    // The count is taken once here, and rowCount reports it until the next reload. A failed query
    // leaves the count at 0.
    if (q.exec(QStringLiteral("SELECT COUNT(*) ") + kNotWonSource) && q.next()) {
        m_count = q.value(0).toInt();
    }
    endResetModel();
}

TNotWonModel::TRow TNotWonModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count) {
        return {};
    }
    // Paging works as in the winner list: row 600 falls in page 2, at place 88.
    const int pageIndex = row / kPageSize;
    auto it = m_pages.constFind(pageIndex);
    if (it == m_pages.constEnd()) {
        // The whole cache is dropped at the cap. Rows are returned by value here, so nothing a
        // caller holds is affected.
        if (m_pages.size() >= kMaxPages) {
            m_pages.clear();
        }
        QSqlQuery q(m_db.connection());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT A.ID, A.Number, A.Memo, A.ImageFile, B.GroupName ") + kNotWonSource
                  + QStringLiteral(" ORDER BY A.ID LIMIT ? OFFSET ?"));
        q.addBindValue(kPageSize);
        q.addBindValue(qint64(pageIndex) * kPageSize);
        QList<TRow> rows;
        if (q.exec()) {
            while (q.next()) {
                rows.append({q.value(0).toLongLong(), DbSupport::text(q, 1), DbSupport::text(q, 2),
                             DbSupport::text(q, 3), DbSupport::text(q, 4)});
            }
        }
        it = m_pages.insert(pageIndex, rows);
    }
    const int i = row % kPageSize;
    // A position past the end of a short page gives an empty TRow.
    return i < it->size() ? it->at(i) : TRow();
}

bool TNotWonModel::exportTable(const TLotteryDatabase& db, TExportTable* out, QString* error)
{
    // Static and independent of any model instance, the export reads the whole list in one query,
    // without paging, and leaves out the image column.
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT A.Number, A.Memo, B.GroupName ") + kNotWonSource
                + QStringLiteral(" ORDER BY A.ID"))) {
        if (error) {
            *error = QStringLiteral("读取未中奖名单失败：%1").arg(q.lastError().text());
        }
        return false;
    }
    out->sheetName = QStringLiteral("未中奖名单");
    out->titles = {QStringLiteral("抽奖号码(姓名)"), QStringLiteral("备注"), QStringLiteral("所属名单")};
    // out is changed only after the query has succeeded, so a failure leaves it as it was.
    out->rows.clear();
    while (q.next()) {
        out->rows.append({DbSupport::text(q, 0), DbSupport::text(q, 1), DbSupport::text(q, 2)});
    }
    return true;
}

int TNotWonModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TNotWonModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colCount;
}

QVariant TNotWonModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const TRow r = rowAt(index.row());
        switch (index.column()) {
        case colNumber:
            return r.Number;
        case colMemo:
            return r.Memo;
        case colGroup:
            return r.GroupName;
        case colImage:
            // As in the winner grid, the image path is given only for EditRole; the display text
            // is empty.
            return role == Qt::EditRole ? QVariant(r.ImageFile) : QVariant();
        default:
            return {};
        }
    }
    return {};
}

QVariant TNotWonModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colCount) {
        return QString::fromUtf8(kNotWonTitles[section]);
    }
    if (orientation == Qt::Horizontal && role == Qt::UserRole) {
        // The same thumbnail marker as the winner model, so one print path serves both grids.
        return section == colImage;
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        return section + 1;
    }
    return {};
}
