// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TCandidateStore.h"

#include "core/db/DbSupport.h"
#include "core/db/TDbStatement.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"

#include <QHash>
#include <QJsonArray>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <memory>
#include <optional>

using namespace DbSupport;

namespace {

// %1 is the alias of the users row being tested ("users" or "A"). Winners are matched by Number,
// not by ID, so renumbering a candidate breaks its link to its win.
const QString kNotWonCondition = QStringLiteral("NOT EXISTS (SELECT ID FROM winners WHERE winners.Number = %1.Number)");

// Memo and picture are optional: an empty one is stored as NULL.
QVariant optionalText(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// An empty optional stores ZoneNo as NULL, which candidates() reads back as "no zone".
QVariant optionalInt(std::optional<int> value)
{
    return value ? QVariant(*value) : QVariant();
}

bool checkNumber(const QString& number, TDbError* error)
{
    // Only a truly empty number is refused; a number made only of spaces passes.
    if (number.isEmpty()) {
        setError(error, TDbError::EmptyNumber, QStringLiteral("抽奖号码或姓名不能为空！"));
        return false;
    }
    return true;
}

// The engine's handle under a Qt SQLite connection; nullptr for another
// driver.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Qt's SQLite driver exposes its handle as a QVariant holding a sqlite3*. Any other type name
    // means another driver, and callers then fall back to QSqlQuery.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(handle.constData());
    }
    return nullptr;
}

// The list manager's wording for a refused duplicate, with the number.
void explainDuplicate(const QString& number, TDbError* error)
{
    // Engine errors other than a duplicate keep the engine's own message.
    if (error && error->code == TDbError::DuplicateNumber) {
        error->message = QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(number);
    }
}

// The draw log entry of a list about to be emptied: how many numbers it
// had and their hash, in ID order.
bool logRemoval(QSqlDatabase& db, const QString& kind, int groupId, TDbError* error)
{
    TNumbersHasher hasher;
    int count = 0;
    {
        TDbStatement q(db, error);
        if (!q.exec(QStringLiteral("SELECT Number FROM users WHERE Group_ID = ? ORDER BY ID"), {groupId})) {
            return false;
        }
        while (q.next()) {
            hasher.add(q.text(0));
            ++count;
        }
    }
    return TDrawLog::Append(db,
                            {kind,
                             {{QStringLiteral("list"), groupId},
                              {QStringLiteral("count"), count},
                              {QStringLiteral("numbersHash"), hasher.hex()}}},
                            error);
}

// A candidate's number as stored, before a change that the draw log records.
bool storedNumber(QSqlDatabase& db, qint64 id, std::optional<QString>* number, TDbError* error)
{
    TDbStatement q(db, error);
    if (!q.exec(QStringLiteral("SELECT Number FROM users WHERE ID = ?"), {id})) {
        return false;
    }
    *number = q.next() ? std::optional<QString>(q.text(0)) : std::nullopt;
    return true;
}

} // namespace

TCandidateStore::TCandidateStore(const TLotteryDatabase& db)
    : m_db(db)
{
}

bool TCandidateStore::groups(QList<TCandidateGroup>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("SELECT Group_ID, GroupName FROM [Group] ORDER BY Group_ID"))) {
        return false;
    }
    // `out` is cleared only after the query succeeded, so a failed call leaves the caller's list
    // as it was. The other list readers below follow the same rule.
    out->clear();
    while (q.next()) {
        out->append({q.integer(0), q.text(1)});
    }
    return true;
}

bool TCandidateStore::addGroup(const QString& name, int* groupId, TDbError* error)
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("INSERT INTO [Group] (GroupName) VALUES (?)"), {textValue(name)})) {
        return false;
    }
    // The new Group_ID comes from the engine's last inserted row ID.
    if (groupId) {
        *groupId = q.lastInsertId().toInt();
    }
    return true;
}

bool TCandidateStore::renameGroup(int groupId, const QString& name, TDbError* error)
{
    TDbStatement q(m_db, error);
    // An unknown Group_ID changes no row.
    return q.exec(QStringLiteral("UPDATE [Group] SET GroupName = ? WHERE Group_ID = ?"), {textValue(name), groupId});
}

// Emptying a list and deleting it are one change: the removal is logged
// under the caller's kind, the candidates go, and with dropList the list's
// row too, all in one transaction.
bool TCandidateStore::removeCandidatesOf(int groupId, const QString& logKind, bool dropList, TDbError* error)
{
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    // The log entry is written first, inside the same transaction. The log, the deleted candidates
    // and any deleted list row are therefore committed together or not at all.
    TDbTransaction transaction(q.database());
    if (!transaction.begun(error) || !logRemoval(q.database(), logKind, groupId, error)) {
        return false;
    }
    // With dropList false the list row stays, so clearing leaves an empty list with the same
    // Group_ID.
    if (!q.exec(QStringLiteral("DELETE FROM users WHERE Group_ID = ?"), {groupId})
        || (dropList && !q.exec(QStringLiteral("DELETE FROM [Group] WHERE Group_ID = ?"), {groupId}))) {
        return false;
    }
    q.finish();
    return transaction.commit(error);
}

bool TCandidateStore::deleteGroup(int groupId, TDbError* error)
{
    return removeCandidatesOf(groupId, QStringLiteral("list deleted"), true, error);
}

bool TCandidateStore::userCount(int* count, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.execRow(QStringLiteral("SELECT count(*) FROM users"))) {
        return false;
    }
    *count = q.integer(0);
    return true;
}

bool TCandidateStore::candidateCount(int groupId, int* count, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.execRow(QStringLiteral("SELECT count(*) FROM users WHERE Group_ID = ?"), {groupId})) {
        return false;
    }
    *count = q.integer(0);
    return true;
}

bool TCandidateStore::candidates(int groupId, QList<TCandidate>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("SELECT ID, Number, Memo, ImageFile, Group_ID, ZoneNo FROM users WHERE Group_ID = ? "
                               "ORDER BY ID"),
                {groupId})) {
        return false;
    }
    out->clear();
    while (q.next()) {
        TCandidate c;
        c.ID = q.id(0);
        c.Number = q.text(1);
        c.Memo = q.text(2);
        c.ImageFile = q.text(3);
        c.Group_ID = q.integer(4);
        // A NULL ZoneNo leaves c.ZoneNo unset. A NULL Memo or ImageFile reads as empty text.
        if (!q.value(5).isNull()) {
            c.ZoneNo = q.integer(5);
        }
        out->append(c);
    }
    return true;
}

namespace {
const QString kInsertCandidate =
    QStringLiteral("INSERT INTO users (Number, Memo, ImageFile, Group_ID, ZoneNo) VALUES (?, ?, ?, ?, ?)");

QVariantList candidateValues(const TCandidate& c)
{
    // The order must match kInsertCandidate's placeholders. updateCandidate appends the ID for its
    // WHERE clause.
    return {c.Number, optionalText(c.Memo), optionalText(c.ImageFile), c.Group_ID, optionalInt(c.ZoneNo)};
}
} // namespace

bool TCandidateStore::addCandidate(TCandidate* candidate, TDbError* error)
{
    if (!checkNumber(candidate->Number, error)) {
        return false;
    }
    TDbStatement q(m_db, error);
    if (!q.exec(kInsertCandidate, candidateValues(*candidate))) {
        explainDuplicate(candidate->Number, error);
        return false;
    }
    // On success the caller's candidate receives its new row ID.
    candidate->ID = q.lastInsertId().toLongLong();
    return true;
}

bool TCandidateStore::addCandidates(const QList<TCandidate>& candidates, int* added, TDbError* error)
{
    if (added) {
        *added = 0;
    }
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    if (!transaction.begun(error)) {
        return false;
    }
    int count = 0;
    bool refused = false;
    TNumbersHasher hasher;
    QList<int> lists;
    // The statement is prepared once and run for each row.
    if (!q.prepare(kInsertCandidate)) {
        return false;
    }
    // The import stops at the first empty or refused number. For example, five candidates with a
    // duplicate third give two inserted rows, *added = 2, a false return and the duplicate
    // message. Those two rows are still logged and committed.
    for (const TCandidate& c : candidates) {
        if (!checkNumber(c.Number, error)) {
            refused = true;
            break;
        }
        if (!q.run(candidateValues(c))) {
            // The failed statement undid itself; the rows before it stay.
            explainDuplicate(c.Number, error);
            refused = true;
            break;
        }
        hasher.add(c.Number);
        // The list IDs are kept in the order they first appear, without repeats.
        if (!lists.contains(c.Group_ID)) {
            lists.append(c.Group_ID);
        }
        ++count;
    }
    q.finish();
    // Imports, generated lists and single additions alike: what went in.
    if (count > 0) {
        QJsonArray listIds;
        for (int id : std::as_const(lists)) {
            listIds.append(id);
        }
        // The log write has its own error, so a refusal's message already in `error` survives
        // unless the log write itself fails. In that case nothing is committed and *added stays 0.
        TDbError logError;
        if (!TDrawLog::Append(q.database(),
                              {QStringLiteral("candidates added"),
                               {{QStringLiteral("lists"), listIds},
                                {QStringLiteral("count"), count},
                                {QStringLiteral("numbersHash"), hasher.hex()}}},
                              &logError)) {
            if (error) {
                *error = logError;
            }
            return false;
        }
    }
    // *added is set only after a successful commit.
    if (!transaction.commit(error)) {
        return false;
    }
    if (added) {
        *added = count;
    }
    return !refused;
}

bool TCandidateStore::updateCandidate(const TCandidate& candidate, TDbError* error)
{
    if (!checkNumber(candidate.Number, error)) {
        return false;
    }
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    std::optional<QString> before;
    // `before` is read in the same transaction as the UPDATE, so the logged "from" is the number
    // actually replaced.
    if (!transaction.begun(error) || !storedNumber(q.database(), candidate.ID, &before, error)) {
        return false;
    }
    // An ID with no row updates nothing and is logged nothing, yet the call still commits and
    // returns true.
    if (!q.exec(QStringLiteral("UPDATE users SET Number = ?, Memo = ?, ImageFile = ?, Group_ID = ?, ZoneNo = ? "
                               "WHERE ID = ?"),
                candidateValues(candidate) << candidate.ID)) {
        explainDuplicate(candidate.Number, error);
        return false;
    }
    q.finish();
    // A winner whose candidate is renumbered no longer finds it; the log
    // says why, so a check of the winners' candidates can tell.
    if (before && *before != candidate.Number
        && !TDrawLog::Append(q.database(),
                             {QStringLiteral("candidate changed"),
                              {{QStringLiteral("id"), candidate.ID},
                               {QStringLiteral("from"), *before},
                               {QStringLiteral("to"), candidate.Number}}},
                             error)) {
        return false;
    }
    return transaction.commit(error);
}

bool TCandidateStore::deleteCandidate(qint64 id, TDbError* error)
{
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    std::optional<QString> number;
    if (!transaction.begun(error) || !storedNumber(q.database(), id, &number, error)) {
        return false;
    }
    // The number is logged before the row goes, while it can still be read. An unknown ID logs
    // nothing and deletes nothing.
    if (number
        && !TDrawLog::Append(
            q.database(),
            {QStringLiteral("candidate deleted"), {{QStringLiteral("id"), id}, {QStringLiteral("number"), *number}}},
            error)) {
        return false;
    }
    if (!q.exec(QStringLiteral("DELETE FROM users WHERE ID = ?"), {id})) {
        return false;
    }
    q.finish();
    return transaction.commit(error);
}

bool TCandidateStore::numberExists(const QString& number, bool* exists, TDbError* error) const
{
    TDbStatement q(m_db, error);
    // An exact comparison: a null string is searched for as "".
    if (!q.exec(QStringLiteral("SELECT Number FROM users WHERE Number = ? LIMIT 1"), {textValue(number)})) {
        return false;
    }
    *exists = q.next();
    return true;
}

bool TCandidateStore::clearGroup(int groupId, TDbError* error)
{
    return removeCandidatesOf(groupId, QStringLiteral("list clear"), false, error);
}

bool TCandidateStore::mergeMemos(int groupId, TDbError* error)
{
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    // The numbers change, so winners drawn from the list no longer find
    // their candidates: logged like a list that is emptied.
    if (!transaction.begun(error) || !logRemoval(q.database(), QStringLiteral("memos merged"), groupId, error)) {
        return false;
    }
    // One statement: a merged number that collides with another candidate
    // refuses the whole update.
    if (!q.exec(QStringLiteral("UPDATE users SET Number = Number || CASE WHEN Memo IS NULL OR Memo = '' THEN '' "
                               "ELSE ' ' || Memo END, Memo = NULL WHERE Group_ID = ?"),
                {groupId})) {
        return false;
    }
    q.finish();
    return transaction.commit(error);
}

bool TCandidateStore::setZoneNoRange(int groupId, std::optional<int> zoneNo, qint64 fromId, qint64 toId,
                                     TDbError* error)
{
    TDbStatement q(m_db, error);
    // BETWEEN includes both ends. If fromId is greater than toId, no row matches. An empty zoneNo
    // clears ZoneNo to NULL.
    return q.exec(QStringLiteral("UPDATE users SET ZoneNo = ? WHERE Group_ID = ? AND ID BETWEEN ? AND ?"),
                  {optionalInt(zoneNo), groupId, fromId, toId});
}

// The draw's filter after "WHERE 1=1", with its values to bind.
static QString drawFilterClause(const TDrawFilter& filter, QVariantList* values)
{
    QString clause;
    // Bound values are appended in the same order as their '?' in the clause: Group_ID first, then
    // the zone's values. The signed-in test binds nothing.
    if (filter.EachWinningOnce) {
        // Invalidated winners count too: a place once won is never drawn again.
        clause += u" AND " % kNotWonCondition.arg(u"users");
    }
    // A Group_ID of 0 draws from every list.
    if (filter.Group_ID != 0) {
        clause += QStringLiteral(" AND Group_ID = ?");
        *values << filter.Group_ID;
    }
    if (filter.Zone.isActive()) {
        clause += u" AND " % filter.Zone.sqlCondition(QStringLiteral("ZoneNo"));
        *values << filter.Zone.bindValues();
    }
    // Only candidates with a row in signins are drawn.
    if (filter.SignedInOnly) {
        clause += QStringLiteral(" AND ID IN (SELECT UserID FROM signins)");
    }
    return clause;
}

bool TCandidateStore::candidatesForDraw(const TDrawFilter& filter, QList<TDrawCandidate>* out, TDbError* error) const
{
    QVariantList values;
    // The "WHERE 1=1" lets every filter part start with " AND". ID order keeps the pool in the
    // same sequence on each call.
    const QString sql =
        u"SELECT ID, Number, ImageFile FROM users WHERE 1=1" % drawFilterClause(filter, &values) % u" ORDER BY ID";
    TDbStatement q(m_db, error);
    if (!q.exec(sql, values)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.id(0), q.text(1), q.text(2)});
    }
    return true;
}

bool TCandidateStore::candidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, TDbError* error) const
{
    QVariantList values;
    const QString sql = u"SELECT ID FROM users WHERE 1=1" % drawFilterClause(filter, &values) % u" ORDER BY ID";
    TDbStatement q(m_db, error);
    if (!q.exec(sql, values)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append(q.id(0));
    }
    return true;
}

bool TCandidateStore::hashedCandidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, QString* numbersHash,
                                                QStringList* numbers, TDbError* error) const
{
    // Opening the statement first checks the connection, even though the fast path below does not
    // use the statement to query.
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    QVariantList values;
    const QString sql = u"SELECT ID, Number FROM users WHERE 1=1" % drawFilterClause(filter, &values) % u" ORDER BY ID";
    out->clear();
    if (numbers) {
        numbers->clear();
    }
    TNumbersHasher hasher;
    // Straight on the engine: through QSqlQuery every number would become a
    // QVariant and a QString before it is hashed, which more than doubles
    // the time a pool of a million takes to open.
    if (sqlite3* handle = sqliteHandle(q.database())) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        // The same SQL text and the same '?' order are used as in the QSqlQuery path, so both
        // paths select the same rows in ID order.
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            setError(error, TDbError::Engine, QString::fromUtf8(sqlite3_errmsg(handle)));
            return false;
        }
        // The guard finalizes the statement on every return below, including the error returns.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(statement, &sqlite3_finalize);
        QList<QByteArray> texts; // alive until the statement is done
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            const int index = int(i + 1);
            int rc = SQLITE_OK;
            // Binding follows the value's type: null binds as NULL, text as UTF-8, a double as a
            // real. Any other value, such as an int or a bool, binds as a 64-bit integer.
            if (v.isNull()) {
                rc = sqlite3_bind_null(statement, index);
            } else if (v.typeId() == QMetaType::QString) {
                texts.append(v.toString().toUtf8());
                rc = sqlite3_bind_text(statement, index, texts.last().constData(), int(texts.last().size()),
                                       SQLITE_STATIC);
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(statement, index, v.toDouble());
            } else {
                rc = sqlite3_bind_int64(statement, index, v.toLongLong());
            }
            if (rc != SQLITE_OK) {
                setError(error, TDbError::Engine, QString::fromUtf8(sqlite3_errmsg(handle)));
                return false;
            }
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            out->append(sqlite3_column_int64(statement, 0));
            const char* number = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            const int size = sqlite3_column_bytes(statement, 1);
            // Numbers are hashed straight from the engine's UTF-8 bytes, in the same ID order as
            // the list of IDs.
            hasher.addUtf8(number, size);
            if (numbers) {
                numbers->append(QString::fromUtf8(number, size));
            }
        }
        // A step error ends the call with `out`, and `numbers` when given, holding only the rows
        // read so far. *numbersHash is then not set.
        if (rc != SQLITE_DONE) {
            setError(error, TDbError::Engine, QString::fromUtf8(sqlite3_errmsg(handle)));
            return false;
        }
        *numbersHash = hasher.hex();
        return true;
    }
    // Another driver takes the QSqlQuery path, which reads the same columns in the same order.
    if (!q.exec(sql, values)) {
        return false;
    }
    while (q.next()) {
        out->append(q.id(0));
        const QString number = q.text(1);
        hasher.add(number);
        if (numbers) {
            numbers->append(number);
        }
    }
    *numbersHash = hasher.hex();
    return true;
}

bool TCandidateStore::prizeCandidateNumbers(int groupId, const TZoneFilter& zone, QStringList* out,
                                            TDbError* error) const
{
    // This uses the list and zone parts of the draw filter only: candidates who already won or
    // have not signed in are still listed.
    QString sql = QStringLiteral("SELECT Number FROM users WHERE 1=1");
    QVariantList values;
    if (groupId != 0) {
        sql += QStringLiteral(" AND Group_ID = ?");
        values << groupId;
    }
    if (zone.isActive()) {
        sql += u" AND " % zone.sqlCondition(QStringLiteral("ZoneNo"));
        values << zone.bindValues();
    }
    sql += QStringLiteral(" ORDER BY ID");
    TDbStatement q(m_db, error);
    if (!q.exec(sql, values)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append(q.text(0));
    }
    return true;
}

bool TCandidateStore::longestNumber(std::optional<QString>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    // The longest number wins, and a tie goes to the lowest ID. With no candidates at all, `out`
    // is reset to empty.
    if (!q.exec(QStringLiteral("SELECT Number FROM users ORDER BY length(Number) DESC, ID LIMIT 1"))) {
        return false;
    }
    if (q.next()) {
        *out = q.text(0);
    } else {
        out->reset();
    }
    return true;
}

bool TCandidateStore::candidatesWithoutWin(QList<TUnwonCandidate>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    // LEFT JOIN keeps candidates whose list row no longer exists; their GroupName reads as empty
    // text.
    if (!q.exec(u"SELECT A.Number, A.Memo, A.ImageFile, B.GroupName FROM users A LEFT JOIN [Group] B "
                u"ON A.Group_ID = B.Group_ID WHERE "
                % kNotWonCondition.arg(u"A") % u" ORDER BY A.ID")) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.text(0), q.text(1), q.text(2), q.text(3)});
    }
    return true;
}

bool TCandidateStore::groupExportTable(int groupId, TExportTable* out, TDbError* error) const
{
    QList<TCandidate> rows;
    if (!candidates(groupId, &rows, error)) {
        return false;
    }
    // The sign-in time is a third column only for a list where someone
    // signed in, so other lists export as they always have.
    QHash<qint64, QString> signIns;
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    // A database without a signins table exports two columns without querying for sign-ins.
    if (q.database().tables().contains(QStringLiteral("signins"))) {
        if (!q.exec(QStringLiteral("SELECT s.UserID, s.Time FROM signins s JOIN users u ON u.ID = s.UserID "
                                   "WHERE u.Group_ID = ?"),
                    {groupId})) {
            return false;
        }
        while (q.next()) {
            signIns.insert(q.id(0), q.text(1));
        }
    }
    out->titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注")};
    if (!signIns.isEmpty()) {
        out->titles << QStringLiteral("签到时间");
    }
    out->rows.clear();
    for (const TCandidate& c : rows) {
        // Candidates who did not sign in get an empty third cell from the hash's default value.
        out->rows.append(signIns.isEmpty() ? QVariantList{c.Number, c.Memo}
                                           : QVariantList{c.Number, c.Memo, signIns.value(c.ID)});
    }
    return true;
}

bool TCandidateStore::candidatesWithoutWinTable(TExportTable* out, TDbError* error) const
{
    QList<TUnwonCandidate> rows;
    if (!candidatesWithoutWin(&rows, error)) {
        return false;
    }
    // This table adds a list-name column to candidatesWithoutWin's rows, which come in ID order.
    out->titles = {QStringLiteral("抽奖号码(姓名)"), QStringLiteral("备注"), QStringLiteral("所属名单")};
    out->rows.clear();
    for (const TUnwonCandidate& c : rows) {
        out->rows.append({c.Number, c.Memo, c.GroupName});
    }
    return true;
}
