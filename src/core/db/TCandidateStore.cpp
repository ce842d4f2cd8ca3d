// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TCandidateStore.h"

#include "core/db/DbSupport.h"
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

const QString kNotWonCondition = QStringLiteral("NOT EXISTS (SELECT ID FROM winners WHERE winners.Number = %1.Number)");

// Memo and picture are optional: an empty one is stored as NULL.
QVariant optionalText(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant optionalInt(std::optional<int> value)
{
    return value ? QVariant(*value) : QVariant();
}

bool checkNumber(const QString& number, TDbError* error)
{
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
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        return *static_cast<sqlite3* const*>(handle.constData());
    }
    return nullptr;
}

// The list manager's wording for a refused duplicate, with the number.
void explainDuplicate(const QString& number, TDbError* error)
{
    if (error && error->code == TDbError::DuplicateNumber) {
        error->message = QStringLiteral("抽奖名单已存在记录\"%1\"，不能重复！").arg(number);
    }
}

// The draw log entry of a list about to be emptied: how many numbers it
// had and their hash, in ID order.
bool logRemoval(QSqlDatabase& db, const QString& kind, int groupId, TDbError* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, QStringLiteral("SELECT Number FROM users WHERE Group_ID = ? ORDER BY ID"), {groupId}, error)) {
        return false;
    }
    TNumbersHasher hasher;
    int count = 0;
    while (q.next()) {
        hasher.add(q.value(0).toString());
        ++count;
    }
    q.finish();
    return TDrawLog::Append(db,
                            {kind,
                             {{QStringLiteral("list"), groupId},
                              {QStringLiteral("count"), count},
                              {QStringLiteral("numbersHash"), hasher.hex()}}},
                            error);
}

bool transactionFailed(const TDbTransaction& transaction, TDbError* error)
{
    setSqlError(error, transaction.error());
    return false;
}

} // namespace

TCandidateStore::TCandidateStore(const TLotteryDatabase& db)
    : m_db(db)
{
}

bool TCandidateStore::groups(QList<TCandidateGroup>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT Group_ID, GroupName FROM [Group] ORDER BY Group_ID"), {}, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({integer(q, 0), text(q, 1)});
    }
    return true;
}

bool TCandidateStore::addGroup(const QString& name, int* groupId, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("INSERT INTO [Group] (GroupName) VALUES (?)"), {textValue(name)}, error)) {
        return false;
    }
    if (groupId) {
        *groupId = q.lastInsertId().toInt();
    }
    return true;
}

bool TCandidateStore::renameGroup(int groupId, const QString& name, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    return run(q, QStringLiteral("UPDATE [Group] SET GroupName = ? WHERE Group_ID = ?"), {textValue(name), groupId},
               error);
}

bool TCandidateStore::deleteGroup(int groupId, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    if (!logRemoval(db, QStringLiteral("list deleted"), groupId, error)) {
        return false;
    }
    {
        QSqlQuery q(db);
        if (!run(q, QStringLiteral("DELETE FROM users WHERE Group_ID = ?"), {groupId}, error)
            || !run(q, QStringLiteral("DELETE FROM [Group] WHERE Group_ID = ?"), {groupId}, error)) {
            return false;
        }
    }
    return transaction.commit() || transactionFailed(transaction, error);
}

bool TCandidateStore::userCount(int* count, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT count(*) FROM users"), {}, error) || !q.next()) {
        return false;
    }
    *count = integer(q, 0);
    return true;
}

bool TCandidateStore::candidateCount(int groupId, int* count, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT count(*) FROM users WHERE Group_ID = ?"), {groupId}, error) || !q.next()) {
        return false;
    }
    *count = integer(q, 0);
    return true;
}

bool TCandidateStore::candidates(int groupId, QList<TCandidate>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("SELECT ID, Number, Memo, ImageFile, Group_ID, ZoneNo FROM users WHERE Group_ID = ? "
                            "ORDER BY ID"),
             {groupId}, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        TCandidate c;
        c.ID = q.value(0).toLongLong();
        c.Number = text(q, 1);
        c.Memo = text(q, 2);
        c.ImageFile = text(q, 3);
        c.Group_ID = integer(q, 4);
        if (!q.value(5).isNull()) {
            c.ZoneNo = integer(q, 5);
        }
        out->append(c);
    }
    return true;
}

bool TCandidateStore::addCandidate(TCandidate* candidate, TDbError* error)
{
    if (!checkNumber(candidate->Number, error)) {
        return false;
    }
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("INSERT INTO users (Number, Memo, ImageFile, Group_ID, ZoneNo) VALUES (?, ?, ?, ?, ?)"),
             {candidate->Number, optionalText(candidate->Memo), optionalText(candidate->ImageFile), candidate->Group_ID,
              optionalInt(candidate->ZoneNo)},
             error)) {
        explainDuplicate(candidate->Number, error);
        return false;
    }
    candidate->ID = q.lastInsertId().toLongLong();
    return true;
}

bool TCandidateStore::addCandidates(const QList<TCandidate>& candidates, int* added, TDbError* error)
{
    if (added) {
        *added = 0;
    }
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    int count = 0;
    bool refused = false;
    TNumbersHasher hasher;
    QList<int> lists;
    {
        QSqlQuery q(db);
        if (!q.prepare(QStringLiteral(
                "INSERT INTO users (Number, Memo, ImageFile, Group_ID, ZoneNo) VALUES (?, ?, ?, ?, ?)"))) {
            setSqlError(error, q.lastError());
            return false;
        }
        for (const TCandidate& c : candidates) {
            if (!checkNumber(c.Number, error)) {
                refused = true;
                break;
            }
            q.bindValue(0, c.Number);
            q.bindValue(1, optionalText(c.Memo));
            q.bindValue(2, optionalText(c.ImageFile));
            q.bindValue(3, c.Group_ID);
            q.bindValue(4, optionalInt(c.ZoneNo));
            if (!q.exec()) {
                // The failed statement undid itself; the rows before it stay.
                setSqlError(error, q.lastError());
                explainDuplicate(c.Number, error);
                refused = true;
                break;
            }
            hasher.add(c.Number);
            if (!lists.contains(c.Group_ID)) {
                lists.append(c.Group_ID);
            }
            ++count;
        }
    }
    // Imports, generated lists and single additions alike: what went in.
    if (count > 0) {
        QJsonArray listIds;
        for (int id : std::as_const(lists)) {
            listIds.append(id);
        }
        TDbError logError;
        if (!TDrawLog::Append(db,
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
    if (!transaction.commit()) {
        return transactionFailed(transaction, error);
    }
    if (added) {
        *added = count;
    }
    return !refused;
}

namespace {

// A candidate's number as stored, before a change that the draw log records.
bool storedNumber(QSqlDatabase& db, qint64 id, std::optional<QString>* number, TDbError* error)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT Number FROM users WHERE ID = ?"), {id}, error)) {
        return false;
    }
    *number = q.next() ? std::optional<QString>(q.value(0).toString()) : std::nullopt;
    return true;
}

} // namespace

bool TCandidateStore::updateCandidate(const TCandidate& candidate, TDbError* error)
{
    if (!checkNumber(candidate.Number, error)) {
        return false;
    }
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    std::optional<QString> before;
    if (!storedNumber(db, candidate.ID, &before, error)) {
        return false;
    }
    {
        QSqlQuery q(db);
        if (!run(q,
                 QStringLiteral("UPDATE users SET Number = ?, Memo = ?, ImageFile = ?, Group_ID = ?, ZoneNo = ? "
                                "WHERE ID = ?"),
                 {candidate.Number, optionalText(candidate.Memo), optionalText(candidate.ImageFile), candidate.Group_ID,
                  optionalInt(candidate.ZoneNo), candidate.ID},
                 error)) {
            explainDuplicate(candidate.Number, error);
            return false;
        }
    }
    // A winner whose candidate is renumbered no longer finds it; the log
    // says why, so a check of the winners' candidates can tell.
    if (before && *before != candidate.Number
        && !TDrawLog::Append(db,
                             {QStringLiteral("candidate changed"),
                              {{QStringLiteral("id"), candidate.ID},
                               {QStringLiteral("from"), *before},
                               {QStringLiteral("to"), candidate.Number}}},
                             error)) {
        return false;
    }
    return transaction.commit() || transactionFailed(transaction, error);
}

bool TCandidateStore::deleteCandidate(qint64 id, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    std::optional<QString> number;
    if (!storedNumber(db, id, &number, error)) {
        return false;
    }
    if (number
        && !TDrawLog::Append(
            db,
            {QStringLiteral("candidate deleted"), {{QStringLiteral("id"), id}, {QStringLiteral("number"), *number}}},
            error)) {
        return false;
    }
    {
        QSqlQuery q(db);
        if (!run(q, QStringLiteral("DELETE FROM users WHERE ID = ?"), {id}, error)) {
            return false;
        }
    }
    return transaction.commit() || transactionFailed(transaction, error);
}

bool TCandidateStore::numberExists(const QString& number, bool* exists, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT Number FROM users WHERE Number = ? LIMIT 1"), {textValue(number)}, error)) {
        return false;
    }
    *exists = q.next();
    return true;
}

bool TCandidateStore::clearGroup(int groupId, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    if (!logRemoval(db, QStringLiteral("list clear"), groupId, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("DELETE FROM users WHERE Group_ID = ?"), {groupId}, error)) {
        return false;
    }
    return transaction.commit() || transactionFailed(transaction, error);
}

bool TCandidateStore::mergeMemos(int groupId, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return transactionFailed(transaction, error);
    }
    // The numbers change, so winners drawn from the list no longer find
    // their candidates: logged like a list that is emptied.
    if (!logRemoval(db, QStringLiteral("memos merged"), groupId, error)) {
        return false;
    }
    {
        QSqlQuery q(db);
        // One statement: a merged number that collides with another
        // candidate refuses the whole update.
        if (!run(q,
                 QStringLiteral("UPDATE users SET Number = Number || CASE WHEN Memo IS NULL OR Memo = '' THEN '' "
                                "ELSE ' ' || Memo END, Memo = NULL WHERE Group_ID = ?"),
                 {groupId}, error)) {
            return false;
        }
    }
    return transaction.commit() || transactionFailed(transaction, error);
}

bool TCandidateStore::setZoneNoRange(int groupId, std::optional<int> zoneNo, qint64 fromId, qint64 toId,
                                     TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    return run(q, QStringLiteral("UPDATE users SET ZoneNo = ? WHERE Group_ID = ? AND ID BETWEEN ? AND ?"),
               {optionalInt(zoneNo), groupId, fromId, toId}, error);
}

// The draw's filter after "WHERE 1=1", with its values to bind.
static QString drawFilterClause(const TDrawFilter& filter, QVariantList* values)
{
    QString clause;
    if (filter.EachWinningOnce) {
        // Invalidated winners count too: a place once won is never drawn again.
        clause += u" AND " % kNotWonCondition.arg(u"users");
    }
    if (filter.Group_ID != 0) {
        clause += QStringLiteral(" AND Group_ID = ?");
        *values << filter.Group_ID;
    }
    if (filter.Zone.isActive()) {
        clause += u" AND " % filter.Zone.sqlCondition(QStringLiteral("ZoneNo"));
        *values << filter.Zone.bindValues();
    }
    if (filter.SignedInOnly) {
        clause += QStringLiteral(" AND ID IN (SELECT UserID FROM signins)");
    }
    return clause;
}

bool TCandidateStore::candidatesForDraw(const TDrawFilter& filter, QList<TDrawCandidate>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QVariantList values;
    const QString sql =
        u"SELECT ID, Number, ImageFile FROM users WHERE 1=1" % drawFilterClause(filter, &values) % u" ORDER BY ID";
    QSqlQuery q(db);
    if (!run(q, sql, values, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.value(0).toLongLong(), text(q, 1), text(q, 2)});
    }
    return true;
}

bool TCandidateStore::candidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QVariantList values;
    const QString sql = u"SELECT ID FROM users WHERE 1=1" % drawFilterClause(filter, &values) % u" ORDER BY ID";
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, sql, values, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append(q.value(0).toLongLong());
    }
    return true;
}

bool TCandidateStore::hashedCandidateIdsForDraw(const TDrawFilter& filter, QList<qint64>* out, QString* numbersHash,
                                                QStringList* numbers, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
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
    if (sqlite3* handle = sqliteHandle(db)) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            setError(error, TDbError::Engine, QString::fromUtf8(sqlite3_errmsg(handle)));
            return false;
        }
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(statement, &sqlite3_finalize);
        QList<QByteArray> texts; // alive until the statement is done
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            const int index = int(i + 1);
            int rc = SQLITE_OK;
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
            hasher.addUtf8(number, size);
            if (numbers) {
                numbers->append(QString::fromUtf8(number, size));
            }
        }
        if (rc != SQLITE_DONE) {
            setError(error, TDbError::Engine, QString::fromUtf8(sqlite3_errmsg(handle)));
            return false;
        }
        *numbersHash = hasher.hex();
        return true;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, sql, values, error)) {
        return false;
    }
    while (q.next()) {
        out->append(q.value(0).toLongLong());
        const QString number = q.value(1).toString();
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
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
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
    QSqlQuery q(db);
    if (!run(q, sql, values, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append(text(q, 0));
    }
    return true;
}

bool TCandidateStore::longestNumber(std::optional<QString>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT Number FROM users ORDER BY length(Number) DESC, ID LIMIT 1"), {}, error)) {
        return false;
    }
    if (q.next()) {
        *out = text(q, 0);
    } else {
        out->reset();
    }
    return true;
}

bool TCandidateStore::candidatesWithoutWin(QList<TUnwonCandidate>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    if (!run(q,
             u"SELECT A.Number, A.Memo, A.ImageFile, B.GroupName FROM users A LEFT JOIN [Group] B "
             u"ON A.Group_ID = B.Group_ID WHERE "
                 % kNotWonCondition.arg(u"A") % u" ORDER BY A.ID",
             {}, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({text(q, 0), text(q, 1), text(q, 2), text(q, 3)});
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
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    if (db.tables().contains(QStringLiteral("signins"))) {
        QSqlQuery q(db);
        if (!run(q,
                 QStringLiteral("SELECT s.UserID, s.Time FROM signins s JOIN users u ON u.ID = s.UserID "
                                "WHERE u.Group_ID = ?"),
                 {groupId}, error)) {
            return false;
        }
        while (q.next()) {
            signIns.insert(q.value(0).toLongLong(), text(q, 1));
        }
    }
    out->titles = {QStringLiteral("号码/姓名"), QStringLiteral("备注")};
    if (!signIns.isEmpty()) {
        out->titles << QStringLiteral("签到时间");
    }
    out->rows.clear();
    for (const TCandidate& c : rows) {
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
    out->titles = {QStringLiteral("抽奖号码(姓名)"), QStringLiteral("备注"), QStringLiteral("所属名单")};
    out->rows.clear();
    for (const TUnwonCandidate& c : rows) {
        out->rows.append({c.Number, c.Memo, c.GroupName});
    }
    return true;
}
