// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/migrate/TMdbMigrationSource.h"

#include <QDateTime>
#include <QFile>
#include <QHash>

#include <limits>

namespace {

// A column's position by name, without regard to case; -1 when absent.
int columnIndex(const QStringList& columns, const QString& name)
{
    // This is a linear scan where the first matching name wins. The case of the column names does
    // not matter.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return int(i);
        }
    }
    return -1;
}

QString cell(const QStringList& row, int index)
{
    // A negative index, such as a column that is absent, or a short row gives an empty string.
    // That is how optional columns read as empty.
    return index >= 0 && index < row.size() ? row.at(index) : QString();
}

bool yes(const QString& text)
{
    const QString t = text.trimmed().toLower();
    // The text is trimmed and lowercased before comparing. Empty or any other text is false, so a
    // missing Added, Invalid or Receive column reads as false.
    return t == u"1" || t == u"-1" || t == u"true" || t == u"yes";
}

// For example, "12" gives 12 directly, "12.0" gives 12 through the floating-point branch, and
// "12.5", "abc" or "" give no value.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok) {
        return value;
    }
    // Some builds print integers of a float column with a fraction.
    const double d = text.trimmed().toDouble(&ok);
    if (ok && d == double(qint64(d))) {
        return qint64(d);
    }
    return std::nullopt;
}

// Values outside the int range count as unreadable, just like text. For example, "3000000000"
// gives no value, so a PrizeID that large makes the row unreadable.
std::optional<int> optionalInt(const QString& text)
{
    const std::optional<qint64> v = wholeNumber(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return int(*v);
}

// The formats are tried in order and the first that parses wins. The result is rewritten as
// "yyyy-MM-dd HH:mm:ss", so a date-only value gains "00:00:00". Text that matches no format is
// kept trimmed, and blank text becomes empty.
QString normalDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return {};
    }
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("MM/dd/yy HH:mm:ss"), QStringLiteral("MM/dd/yyyy HH:mm:ss")}) {
        const QDateTime when = QDateTime::fromString(t, format);
        if (when.isValid()) {
            return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
    }
    return t;
}

} // namespace

// error is written without a null check, so callers must pass one. The missing-file test comes
// first so that case gets its own message. Any other open fault maps to one of three messages.
bool TMdbMigrationSource::open(const QString& path, QString* error)
{
    if (!QFile::exists(path)) {
        *error = QStringLiteral("找不到数据库文件%1").arg(path);
        return false;
    }
    TMdbFile::OpenFault fault = TMdbFile::OpenFault::None;
    if (!m_file.open(path, &fault)) {
        switch (fault) {
        case TMdbFile::OpenFault::NotMdb:
            *error = QStringLiteral("数据库文件%1已损坏或不是Access数据库(.mdb)").arg(path);
            break;
        case TMdbFile::OpenFault::Truncated:
            *error = QStringLiteral("数据库文件%1不完整（可能在复制或下载时被截断），已损坏").arg(path);
            break;
        default:
            *error = QStringLiteral("无法读取数据库%1的表目录，文件可能已损坏").arg(path);
        }
        return false;
    }
    return true;
}

bool TMdbMigrationSource::ReadTables(TLegacyTables* out, QString* error)
{
    *out = {};
    // The table name is returned in the file's own spelling, which readTable needs.
    const auto find = [&](const QString& wanted) {
        for (const QString& table : m_file.tableNames()) {
            if (table.compare(wanted, Qt::CaseInsensitive) == 0) {
                return table;
            }
        }
        return QString();
    };
    const QString groupTable = find(QStringLiteral("Group"));
    const QString userTable = find(QStringLiteral("users"));
    const QString winnerTable = find(QStringLiteral("winners"));
    QStringList missing;
    if (groupTable.isEmpty()) {
        missing << QStringLiteral("[Group]");
    }
    if (userTable.isEmpty()) {
        missing << QStringLiteral("users");
    }
    if (winnerTable.isEmpty()) {
        missing << QStringLiteral("winners");
    }
    // All missing tables are named together in one message instead of stopping at the first.
    if (!missing.isEmpty()) {
        *error = QStringLiteral("数据库中没有抽奖数据表%1，不是本软件旧版的抽奖数据库").arg(missing.join(u'、'));
        return false;
    }

    QStringList columns;
    QList<QStringList> rows;
    // The lambda checks the columns most recently read into the shared buffer, so it must run
    // right after readTable for that table.
    const auto require = [&](const QString& table, const QStringList& names) {
        for (const QString& column : names) {
            if (columnIndex(columns, column) < 0) {
                *error = QStringLiteral("数据表%1缺少列%2").arg(table, column);
                return false;
            }
        }
        return true;
    };

    // The three tables reuse the same columns and rows buffers. Each readTable call overwrites
    // what the previous table left.
    if (!readTable(groupTable, &columns, &rows, error)
        || !require(QStringLiteral("[Group]"), {QStringLiteral("Group_ID"), QStringLiteral("GroupName")})) {
        return false;
    }
    {
        const int id = columnIndex(columns, QStringLiteral("Group_ID"));
        const int groupName = columnIndex(columns, QStringLiteral("GroupName"));
        for (const QStringList& row : std::as_const(rows)) {
            const std::optional<qint64> groupId = wholeNumber(cell(row, id));
            // A group whose id is not a whole number is noted with its name and left out. The
            // other groups are still read.
            if (!groupId) {
                out->unreadableRows
                    << QStringLiteral("名单“%1”：编号“%2”不是数字").arg(cell(row, groupName), cell(row, id));
                continue;
            }
            out->groups.append({*groupId, cell(row, groupName)});
        }
    }

    if (!readTable(userTable, &columns, &rows, error)
        || !require(QStringLiteral("users"),
                    {QStringLiteral("ID"), QStringLiteral("Number"), QStringLiteral("Group_ID")})) {
        return false;
    }
    {
        const int id = columnIndex(columns, QStringLiteral("ID"));
        const int number = columnIndex(columns, QStringLiteral("Number"));
        const int memo = columnIndex(columns, QStringLiteral("Memo"));
        const int image = columnIndex(columns, QStringLiteral("ImageFile"));
        const int group = columnIndex(columns, QStringLiteral("Group_ID"));
        const int zone = columnIndex(columns, QStringLiteral("ZoneNo"));
        // A missing ZoneNo column is noted once. Every user's zone then reads as empty, which
        // gives no value.
        if (zone < 0) {
            out->missingColumns << QStringLiteral("users.ZoneNo");
        }
        out->users.reserve(rows.size());
        for (const QStringList& row : std::as_const(rows)) {
            const std::optional<qint64> userId = wholeNumber(cell(row, id));
            const std::optional<qint64> groupId = wholeNumber(cell(row, group));
            // A user row is left out when either its own id or its list id is not a whole number.
            if (!userId || !groupId) {
                out->unreadableRows << QStringLiteral("候选人“%1”：编号或名单编号不是数字").arg(cell(row, number));
                continue;
            }
            TLegacyUser user;
            user.ID = *userId;
            user.Number = cell(row, number);
            user.Memo = cell(row, memo);
            user.ImageFile = cell(row, image);
            user.Group_ID = *groupId;
            user.ZoneNo = optionalInt(cell(row, zone));
            out->users.append(std::move(user));
        }
    }

    if (!readTable(winnerTable, &columns, &rows, error)
        || !require(
            QStringLiteral("winners"),
            {QStringLiteral("ID"), QStringLiteral("PrizeID"), QStringLiteral("Prize"), QStringLiteral("Number")})) {
        return false;
    }
    {
        const int id = columnIndex(columns, QStringLiteral("ID"));
        const int prizeId = columnIndex(columns, QStringLiteral("PrizeID"));
        const int prize = columnIndex(columns, QStringLiteral("Prize"));
        const int prizeName = columnIndex(columns, QStringLiteral("PrizeName"));
        const int number = columnIndex(columns, QStringLiteral("Number"));
        const int added = columnIndex(columns, QStringLiteral("Added"));
        const int when = columnIndex(columns, QStringLiteral("DateTime"));
        const int batch = columnIndex(columns, QStringLiteral("BatchNo"));
        const int invalid = columnIndex(columns, QStringLiteral("Invalid"));
        const int receive = columnIndex(columns, QStringLiteral("Receive"));
        // Each optional winner column that is absent is noted once. Its values then read as empty
        // text or as no value.
        if (prizeName < 0) {
            out->missingColumns << QStringLiteral("winners.PrizeName");
        }
        if (batch < 0) {
            out->missingColumns << QStringLiteral("winners.BatchNo");
        }
        if (receive < 0) {
            out->missingColumns << QStringLiteral("winners.Receive");
        }
        out->winners.reserve(rows.size());
        for (const QStringList& row : std::as_const(rows)) {
            const std::optional<qint64> winnerId = wholeNumber(cell(row, id));
            const std::optional<int> prizeIndex = optionalInt(cell(row, prizeId));
            // PrizeID must also fit an int. A row failing either test is noted with its number and
            // prize text.
            if (!winnerId || !prizeIndex) {
                out->unreadableRows << QStringLiteral("中奖记录“%1”（%2）：编号或奖项编号不是数字")
                                           .arg(cell(row, number), cell(row, prize));
                continue;
            }
            TLegacyWinner winner;
            winner.ID = *winnerId;
            winner.PrizeID = *prizeIndex;
            winner.Prize = cell(row, prize);
            winner.PrizeName = cell(row, prizeName);
            winner.Number = cell(row, number);
            winner.Added = yes(cell(row, added));
            winner.DateTime = normalDateTime(cell(row, when));
            winner.BatchNo = optionalInt(cell(row, batch));
            winner.Invalid = yes(cell(row, invalid));
            winner.Receive = yes(cell(row, receive));
            out->winners.append(std::move(winner));
        }
    }
    return true;
}
