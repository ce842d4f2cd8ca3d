// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ui/TCandidateTableModel.h"

#include "core/db/DbSupport.h"
#include "core/db/TLotteryDatabase.h"
#include "signin/TSignInStore.h"

#include <QColor>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Keeps a few thousand rows around the place the user looks at.
constexpr int kMaxPages = 48;

// Columns are read by position in the order kColumns lists them. A NULL ZoneNo leaves the optional
// empty.
TCandidate readCandidate(const QSqlQuery& q)
{
    TCandidate c;
    c.ID = q.value(0).toLongLong();
    c.Number = q.value(1).toString();
    c.Memo = q.value(2).toString();
    c.ImageFile = q.value(3).toString();
    c.Group_ID = q.value(4).toInt();
    if (!q.value(5).isNull()) {
        c.ZoneNo = q.value(5).toInt();
    }
    return c;
}

// The trailing space lets a WHERE clause be appended directly.
const char* const kColumns = "SELECT ID, Number, Memo, ImageFile, Group_ID, ZoneNo FROM users ";

// The last text a prefix can be followed by, for an index range in place of LIKE.
QString prefixEnd(const QString& key)
{
    // Number >= key AND Number < this bound matches the numbers that begin with key. For example,
    // "123" lies between "12" and "12" followed by U+10FFFF.
    return key + QString::fromUcs4(U"\U0010FFFF");
}

} // namespace

TCandidateTableModel::TCandidateTableModel(const TLotteryDatabase& db, QObject* parent)
    : QAbstractTableModel(parent)
    , m_db(db)
{
}

// Dropping the pending flag needs no row-removal signals because reload resets the whole model.
void TCandidateTableModel::setGroup(int groupId)
{
    m_groupId = groupId;
    m_pending = false;
    reload();
}

// Only the page cache is dropped. Callers send the view signals themselves, inside a reset or with
// dataChanged.
void TCandidateTableModel::invalidate()
{
    m_pages.clear();
}

void TCandidateTableModel::setPresence(TPresence presence)
{
    m_presence = presence;
    reload();
}

QString TCandidateTableModel::listWhere(const QString& idColumn) const
{
    // A qualified column keeps its table alias for the group test. For example, "u.ID" with
    // prSignedIn gives "u.Group_ID = ? AND u.ID IN (SELECT UserID FROM signins)". The clause
    // always has exactly one placeholder, the group id.
    const QString group = idColumn.contains(u'.') ? idColumn.section(u'.', 0, 0) + QStringLiteral(".Group_ID = ?")
                                                  : QStringLiteral("Group_ID = ?");
    switch (m_presence) {
    case TPresence::prSignedIn:
        return group + QStringLiteral(" AND %1 IN (SELECT UserID FROM signins)").arg(idColumn);
    case TPresence::prNotSignedIn:
        return group + QStringLiteral(" AND %1 NOT IN (SELECT UserID FROM signins)").arg(idColumn);
    case TPresence::prAll:
        break;
    }
    return group;
}

void TCandidateTableModel::reload()
{
    // The count follows the presence filter. A failed count leaves the grid with zero rows.
    beginResetModel();
    invalidate();
    m_count = 0;
    QSqlQuery q(m_db.connection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM users WHERE ") + listWhere());
    q.addBindValue(m_groupId);
    if (q.exec() && q.next()) {
        m_count = q.value(0).toInt();
    }
    TDbError signInError;
    // If the sign-in times cannot be read, the sign-in column shows nothing instead of stale
    // times.
    if (!TSignInStore(m_db).signInTimes(m_groupId, &m_signIns, &signInError)) {
        m_signIns.clear();
    }
    endResetModel();
    Q_EMIT changed();
}

// Visits every number of the group, ignoring the presence filter and the sort order.
bool TCandidateTableModel::visitNumbers(const std::function<void(const QString&)>& visit, QString* error) const
{
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT Number FROM users WHERE Group_ID = ?"));
    q.addBindValue(m_groupId);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        visit(q.value(0).toString());
    }
    return true;
}

// Picture and image-file share a key. An empty key means sorting by ID, which is insertion order.
QString TCandidateTableModel::sortKey() const
{
    switch (m_sortColumn) {
    case colNumber:
        return QStringLiteral("Number");
    case colMemo:
        return QStringLiteral("Memo");
    case colPicture:
    case colImageFile:
        return QStringLiteral("ImageFile");
    case colZoneNo:
        return QStringLiteral("ZoneNo");
    default:
        return {};
    }
}

QString TCandidateTableModel::orderBy(bool reverse) const
{
    // reverse flips the grid's direction. page() uses it to read a page from the far end.
    const bool desc = (m_order == Qt::DescendingOrder) != reverse;
    const QString key = sortKey();
    // ID breaks ties, so equal values keep one order from page to page.
    if (!key.isEmpty()) {
        return desc ? QStringLiteral("ORDER BY %1 DESC, ID DESC").arg(key) : QStringLiteral("ORDER BY %1, ID").arg(key);
    }
    return desc ? QStringLiteral("ORDER BY ID DESC") : QStringLiteral("ORDER BY ID");
}

// Pages of kPageSize rows are cached by index. When kMaxPages are held, the whole cache is dropped
// before a new page is read. The returned pointer is only used until the cache changes again, so
// callers such as candidateAt copy from it at once.
const QList<TCandidate>* TCandidateTableModel::page(int index) const
{
    const auto it = m_pages.constFind(index);
    if (it != m_pages.constEnd()) {
        return &it.value();
    }
    if (m_pages.size() >= kMaxPages) {
        m_pages.clear();
    }
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    const auto prev = m_pages.constFind(index - 1);
    const bool desc = m_order == Qt::DescendingOrder;
    const QString key = sortKey();
    const qint64 offset = qint64(index) * kPageSize;
    // Past the middle of the list a page is read from the other end, so the
    // last pages cost no more than the first.
    const bool keyset = prev != m_pages.constEnd() && !prev->isEmpty() && (key.isEmpty() || m_sortColumn == colNumber);
    // Example: with 1000 rows, a page at offset 900 reads the last rows in reversed order. It
    // takes min(kPageSize, 100) rows and skips 1000 - 900 - take rows, then flips them back below.
    const bool fromEnd = !keyset && offset > m_count / 2;
    if (keyset) {
        // Walking down the list: continue after the page above on the
        // index, no OFFSET. Numbers are never null, so the pair compares.
        const TCandidate& last = prev->last();
        // The comparison follows the grid's direction, so a descending list continues with smaller
        // keys.
        const QString cmp = desc ? QStringLiteral("<") : QStringLiteral(">");
        q.prepare(QString::fromLatin1(kColumns)
                  + (key.isEmpty() ? QStringLiteral("WHERE %2 AND ID %1 ? ").arg(cmp, listWhere())
                                   : QStringLiteral("WHERE %2 AND (Number, ID) %1 (?, ?) ").arg(cmp, listWhere()))
                  + orderBy() + QStringLiteral(" LIMIT ?"));
        q.addBindValue(m_groupId);
        if (!key.isEmpty()) {
            q.addBindValue(last.Number);
        }
        q.addBindValue(last.ID);
        q.addBindValue(kPageSize);
    } else if (fromEnd) {
        // If the count is stale and offset has passed it, take goes negative. The clamps below
        // then bind zero.
        const qint64 take = std::min<qint64>(kPageSize, m_count - offset);
        q.prepare(QString::fromLatin1(kColumns) + QStringLiteral("WHERE ") + listWhere() + u' ' + orderBy(true)
                  + QStringLiteral(" LIMIT ? OFFSET ?"));
        q.addBindValue(m_groupId);
        q.addBindValue(std::max<qint64>(take, 0));
        q.addBindValue(std::max<qint64>(m_count - offset - take, 0));
    } else {
        q.prepare(QString::fromLatin1(kColumns) + QStringLiteral("WHERE ") + listWhere() + u' ' + orderBy()
                  + QStringLiteral(" LIMIT ? OFFSET ?"));
        q.addBindValue(m_groupId);
        q.addBindValue(kPageSize);
        q.addBindValue(offset);
    }
    QList<TCandidate> rows;
    // A failed query still caches an empty page. Its rows then read as default candidates until
    // the cache is dropped.
    if (q.exec()) {
        rows.reserve(kPageSize);
        while (q.next()) {
            rows.append(readCandidate(q));
        }
    }
    // Rows read from the far end arrive last-first and are put back into the grid's order.
    if (fromEnd) {
        std::reverse(rows.begin(), rows.end());
    }
    return &m_pages.insert(index, rows).value();
}

TCandidate TCandidateTableModel::candidateAt(int row) const
{
    // The pending row sits after the stored rows, at row m_count, where appendPendingRow inserts
    // it.
    if (isPendingRow(row)) {
        return m_pendingRow;
    }
    if (row < 0 || row >= m_count) {
        return {};
    }
    const QList<TCandidate>* p = page(row / kPageSize);
    const int i = row % kPageSize;
    // A page shorter than expected, for example after rows were deleted since the count, yields an
    // empty candidate with ID 0.
    return i < p->size() ? p->at(i) : TCandidate();
}

// The row of an id is the number of listed rows that sort before it. The result is -1 when the
// query fails.
int TCandidateTableModel::rowOfId(qint64 id) const
{
    QSqlQuery q(m_db.connection());
    const bool asc = m_order == Qt::AscendingOrder;
    const QString cmp = asc ? QStringLiteral("<") : QStringLiteral(">");
    const QString key = sortKey();
    if (key.isEmpty()) {
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM users WHERE %2 AND ID %1 ?").arg(cmp, listWhere()));
        q.addBindValue(m_groupId);
        q.addBindValue(id);
    } else {
        // The rows before it in the grid's order: smaller values, equal
        // values with a smaller ID, and nulls, which sort first.
        const QString nulls = asc ? QStringLiteral("u.%1 IS NULL AND c.%1 IS NOT NULL")
                                  : QStringLiteral("u.%1 IS NOT NULL AND c.%1 IS NULL");
        // Number uses a row-value comparison, which fits because numbers are never null. Other
        // keys spell out the tie on ID and the placement of nulls.
        const QString before = m_sortColumn == colNumber
            ? QStringLiteral("(u.Number, u.ID) %1 (c.Number, c.ID)").arg(cmp)
            : QStringLiteral("u.%1 %2 c.%1 OR (u.%1 IS c.%1 AND u.ID %2 c.ID) OR (%3)").arg(key, cmp, nulls.arg(key));
        // The self-join fixes c as the target row while u runs over the listed rows. The bind
        // order follows the placeholders in the text: c.ID first, then the group id from
        // listWhere.
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM users u, users c WHERE c.ID = ? AND %2 AND (%1)")
                      .arg(before, listWhere(QStringLiteral("u.ID"))));
        q.addBindValue(id);
        q.addBindValue(m_groupId);
    }
    if (!q.exec() || !q.next()) {
        return -1;
    }
    return q.value(0).toInt();
}

// Returns the n-th ID of the group in ID order, ignoring the filter and the sort, or 0 when n is
// past the end.
qint64 TCandidateTableModel::idAtInsertionRow(int n) const
{
    QSqlQuery q(m_db.connection());
    q.prepare(QStringLiteral("SELECT ID FROM users WHERE Group_ID = ? ORDER BY ID LIMIT 1 OFFSET ?"));
    q.addBindValue(m_groupId);
    q.addBindValue(n);
    return q.exec() && q.next() ? q.value(0).toLongLong() : 0;
}

// An empty key finds the first row. Otherwise the lowest-ID match is searched by number prefix,
// then by remark prefix, and its row in the current order is returned.
int TCandidateTableModel::locate(const QString& key) const
{
    if (key.isEmpty()) {
        return m_count > 0 ? 0 : -1;
    }
    QSqlQuery q(m_db.connection());
    // The number index (without letter case) serves the prefix as a range.
    q.prepare(QStringLiteral("SELECT ID FROM users WHERE %1 AND Number >= ? AND Number < ? ORDER BY ID LIMIT 1")
                  .arg(listWhere()));
    q.addBindValue(m_groupId);
    q.addBindValue(key);
    q.addBindValue(prefixEnd(key));
    qint64 id = 0;
    if (q.exec() && q.next()) {
        id = q.value(0).toLongLong();
    } else {
        // The backslash is escaped first so the escapes added for % and _ are not doubled. For
        // example, "a_1%" becomes "a\_1\%", and then "%" is appended.
        QString escaped = key;
        escaped.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        q.prepare(QStringLiteral("SELECT ID FROM users WHERE %1 AND Memo LIKE ? ESCAPE '\\' ORDER BY ID LIMIT 1")
                      .arg(listWhere()));
        q.addBindValue(m_groupId);
        q.addBindValue(QString(escaped + u'%'));
        if (q.exec() && q.next()) {
            id = q.value(0).toLongLong();
        }
    }
    return id > 0 ? rowOfId(id) : -1;
}

// Walks the whole group in ID order, one page at a time, keyed on the last ID, regardless of the
// filter and the sort. It returns false when a query fails or visit returns false, and true after
// the last row.
bool TCandidateTableModel::forEachCandidate(const std::function<bool(const TCandidate&, int)>& visit) const
{
    qint64 last = 0;
    int index = 0;
    for (;;) {
        QList<TCandidate> rows;
        {
            QSqlQuery q(m_db.connection());
            q.setForwardOnly(true);
            q.prepare(QString::fromLatin1(kColumns)
                      + QStringLiteral("WHERE Group_ID = ? AND ID > ? ORDER BY ID LIMIT ?"));
            q.addBindValue(m_groupId);
            q.addBindValue(last);
            q.addBindValue(kPageSize);
            if (!q.exec()) {
                return false;
            }
            while (q.next()) {
                rows.append(readCandidate(q));
            }
        }
        if (rows.isEmpty()) {
            return true;
        }
        for (const TCandidate& c : rows) {
            if (!visit(c, index++)) {
                return false;
            }
        }
        last = rows.last().ID;
    }
}

void TCandidateTableModel::appendPendingRow()
{
    if (m_pending) {
        return;
    }
    // The row goes after the stored rows. A second call while one is pending does nothing.
    beginInsertRows({}, m_count, m_count);
    m_pending = true;
    m_pendingRow = TCandidate();
    m_pendingRow.Group_ID = m_groupId;
    endInsertRows();
}

void TCandidateTableModel::cancelPendingRow()
{
    if (!m_pending) {
        return;
    }
    beginRemoveRows({}, m_count, m_count);
    m_pending = false;
    endRemoveRows();
}

bool TCandidateTableModel::setField(int row, int column, const QVariant& value, QString* error)
{
    TCandidate c = candidateAt(row);
    switch (column) {
    case colNumber:
        // Only the number is trimmed. The remark and the image file are stored as typed.
        c.Number = value.toString().trimmed();
        break;
    case colMemo:
        c.Memo = value.toString();
        break;
    case colImageFile:
        c.ImageFile = value.toString();
        break;
    case colZoneNo: {
        // An empty zone clears the field. Text that is not an integer is refused with a message.
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            c.ZoneNo.reset();
        } else {
            bool ok = false;
            const int zone = text.toInt(&ok);
            if (!ok) {
                *error = QStringLiteral("“%1”不是有效的区号，区号应为整数！").arg(text);
                return false;
            }
            c.ZoneNo = zone;
        }
        break;
    }
    // The picture and sign-in columns, and anything unknown, cannot be set.
    default:
        return false;
    }

    TCandidateStore store(m_db);
    TDbError dbError;
    if (isPendingRow(row)) {
        // A pending row without a number stays in memory only. Clearing its number column is
        // refused, while other columns are kept.
        if (c.Number.isEmpty()) {
            // Kept until the number is typed in.
            m_pendingRow = c;
            if (column == colNumber) {
                *error = QStringLiteral("抽奖号码或姓名不能为空！");
                return false;
            }
            Q_EMIT dataChanged(index(row, 0), index(row, colCount - 1));
            return true;
        }
        if (!store.addCandidate(&c, &dbError)) {
            *error = dbError.message;
            if (dbError.code == TDbError::DuplicateNumber) {
                // The refused row is dropped, as the original grid cancels it.
                cancelPendingRow();
            }
            return false;
        }
        // A reset, not a row insertion, because the new row's place in the sorted list is unknown.
        // The count now includes it, so the pending slot is gone.
        m_pending = false;
        beginResetModel();
        ++m_count;
        invalidate();
        endResetModel();
        Q_EMIT changed();
        return true;
    }
    // ID 0 marks a row that could not be read, so there is nothing to update.
    if (c.ID == 0) {
        return false;
    }
    if (!store.updateCandidate(c, &dbError)) {
        *error = dbError.message;
        return false;
    }
    // The cache is dropped so later reads come from the database.
    invalidate();
    Q_EMIT dataChanged(index(row, 0), index(row, colCount - 1));
    Q_EMIT changed();
    return true;
}

int TCandidateTableModel::rowCount(const QModelIndex& parent) const
{
    // The pending row adds one row after the stored ones.
    return parent.isValid() ? 0 : m_count + (m_pending ? 1 : 0);
}

int TCandidateTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colSignIn + 1;
}

QVariant TCandidateTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::BackgroundRole && role != Qt::ForegroundRole) {
        return {};
    }
    // Each call fetches its row through the page cache.
    const TCandidate c = candidateAt(index.row());
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        // Numbers made unique during an import stand out.
        if (c.Number.contains(QStringLiteral("(重复"))) {
            return role == Qt::BackgroundRole ? QColor(0xFF, 0xFF, 0xE1) : QColor(Qt::black);
        }
        return {};
    }
    switch (index.column()) {
    case colNumber:
        return c.Number;
    case colMemo:
        return c.Memo;
    case colImageFile:
        return c.ImageFile;
    case colZoneNo:
        return c.ZoneNo ? QVariant(*c.ZoneNo) : QVariant(QString());
    case colSignIn:
        // A candidate without a sign-in time gets an invalid variant, which shows as an empty
        // cell.
        return m_signIns.value(c.ID);
    default:
        return {};
    }
}

QVariant TCandidateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (orientation == Qt::Vertical) {
        // The pending row is marked "*"; other rows are numbered from 1.
        return isPendingRow(section) ? QStringLiteral("*") : QString::number(section + 1);
    }
    switch (section) {
    case colNumber:
        return QStringLiteral("抽奖号码(姓名)");
    case colMemo:
        return QStringLiteral("备注");
    case colPicture:
        return QStringLiteral("图片");
    case colImageFile:
        return QStringLiteral("图片文件");
    case colZoneNo:
        return QStringLiteral("区号");
    case colSignIn:
        return QStringLiteral("签到时间");
    default:
        return {};
    }
}

Qt::ItemFlags TCandidateTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != colPicture && index.column() != colSignIn) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TCandidateTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    // An unchanged value on a stored row is accepted without a write. Pending rows always go
    // through, so their fields are kept.
    if (value == data(index, Qt::EditRole) && !isPendingRow(index.row())) {
        return true;
    }
    QString error;
    if (!setField(index.row(), index.column(), value, &error)) {
        // A refusal without a message, such as an unreadable row or a column that cannot be set,
        // fails silently.
        if (!error.isEmpty()) {
            Q_EMIT refused(error);
        }
        return false;
    }
    return true;
}

void TCandidateTableModel::sort(int column, Qt::SortOrder order)
{
    // A column out of range (-1) is insertion order.
    beginResetModel();
    // Any column outside the range resets to insertion order, always ascending.
    m_sortColumn = column >= 0 && column < colCount ? column : -1;
    m_order = m_sortColumn < 0 ? Qt::AscendingOrder : order;
    invalidate();
    endResetModel();
}
