// SPDX-License-Identifier: GPL-3.0-or-later
#include "signin/TSignInStore.h"

#include "core/db/DbSupport.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"

#include <QJsonObject>
#include <QSqlQuery>

using namespace DbSupport;

namespace {

// Stored in signins.How and the log entry; web sign-ins and operator sign-ins are told apart only
// by these.
const QString kHowWeb = QStringLiteral("web");
const QString kHowHand = QStringLiteral("hand");

// Only database failures carry a reason; rule outcomes use outcome() with an empty Error.
TSignInAttempt failed(const QString& reason)
{
    TSignInAttempt a;
    a.Outcome = TSignInOutcome::soFailed;
    a.Error = reason;
    return a;
}

TSignInAttempt outcome(TSignInOutcome o)
{
    TSignInAttempt a;
    a.Outcome = o;
    return a;
}

// A name a guest may register under: no control characters and nothing
// that was not valid text on the way in.
bool registrableName(const QString& name)
{
    for (QChar c : name) {
        // Rejects control characters, U+FFFD left by bad decoding and any surrogate half, so no
        // broken text becomes a list number.
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter || c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

TSignInStore::TSignInStore(const TLotteryDatabase& db)
    : m_db(db)
{
}

// Scans every row of the list in ID order and normalises each Number before comparing, so cost
// grows with list size; several rows can match the same key.
bool TSignInStore::matching(int groupId, const QString& key, QList<TRow>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    out->clear();
    // Every row is compared in its normalised form: a shortcut on the exact
    // number would hand "B02" to a guest who typed it for "Ｂ02".
    QSqlQuery all(db);
    all.setForwardOnly(true);
    if (!run(all, QStringLiteral("SELECT ID, Number, Memo, ImageFile FROM users WHERE Group_ID = ? ORDER BY ID"),
             {groupId}, error)) {
        return false;
    }
    while (all.next()) {
        const QString number = text(all, 1);
        if (SignInRules::Normalize(number) == key) {
            out->append({all.value(0).toLongLong(), number, text(all, 2), text(all, 3)});
        }
    }
    return true;
}

TSignInAttempt TSignInStore::signIn(int groupId, TSignInMode mode, const QString& name, const QString& code,
                                    const QString& remark, const QDateTime& when)
{
    // Limits apply to the raw input, before normalisation, so a long padded name is refused even
    // if it would shrink.
    if (name.size() > SignInRules::kMaxName || code.size() > SignInRules::kMaxCode
        || remark.size() > SignInRules::kMaxRemark) {
        return outcome(TSignInOutcome::soTooLong);
    }
    // A name that normalises to nothing cannot match or be added.
    const QString key = SignInRules::Normalize(name);
    if (key.isEmpty()) {
        return outcome(TSignInOutcome::soNoName);
    }
    const QString digits = SignInRules::Normalize(code);
    // Only phone mode needs a code; in other modes a bad code is ignored.
    if (mode == TSignInMode::smPhone && !SignInRules::IsPhoneCode(digits)) {
        return outcome(TSignInOutcome::soBadCode);
    }
    QList<TRow> rows;
    TDbError error;
    if (!matching(groupId, key, &rows, &error)) {
        return failed(error.message);
    }
    if (mode == TSignInMode::smPhone) {
        // Keeps rows whose normalised Memo contains the digits, so two guests with the same name
        // but different phones in Memo reduce to one.
        rows.removeIf([&](const TRow& r) { return !SignInRules::Normalize(r.Memo).contains(digits); });
    }
    // Two or more matches are never guessed between; the guest must be told apart first.
    if (rows.size() > 1) {
        return outcome(TSignInOutcome::soAmbiguous);
    }
    if (rows.size() == 1) {
        return store(rows.first(), kHowWeb, false, groupId, {}, when);
    }
    // Only open mode may add a new candidate; name and phone modes stop here.
    if (mode != TSignInMode::smOpen) {
        return outcome(TSignInOutcome::soNotFound);
    }
    // The name as typed, in its unified width, becomes the new number.
    TRow added;
    // NFKC unifies widths, so a typed "Ｂ02" is stored as "B02", the same form later matches
    // normalise against.
    added.Number = name.normalized(QString::NormalizationForm_KC).trimmed();
    // Checked after NFKC, which can change characters, so the stored text itself is what is
    // tested.
    if (!registrableName(added.Number)) {
        return outcome(TSignInOutcome::soNoName);
    }
    return store(added, kHowWeb, true, groupId, remark.normalized(QString::NormalizationForm_KC).trimmed(), when);
}

// The row's own Group_ID is used, so the log records the candidate's real list whatever list the
// operator is viewing.
TSignInAttempt TSignInStore::signInByHand(qint64 userId, const QDateTime& when)
{
    QSqlDatabase db;
    TDbError error;
    if (!connection(m_db, &db, &error)) {
        return failed(error.message);
    }
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT ID, Number, Memo, ImageFile, Group_ID FROM users WHERE ID = ?"), {userId},
             &error)) {
        return failed(error.message);
    }
    if (!q.next()) {
        return outcome(TSignInOutcome::soNotFound);
    }
    const TRow row{q.value(0).toLongLong(), text(q, 1), text(q, 2), text(q, 3)};
    return store(row, kHowHand, false, integer(q, 4), {}, when);
}

// The insert, the signins row and the log entry share one transaction; every early return comes
// before commit.
TSignInAttempt TSignInStore::store(const TRow& row, const QString& how, bool add, int groupId, const QString& remark,
                                   const QDateTime& when)
{
    QSqlDatabase db;
    TDbError error;
    if (!connection(m_db, &db, &error)) {
        return failed(error.message);
    }
    TSignInRecord record;
    record.UserId = row.Id;
    record.Number = row.Number;
    record.ImageFile = row.ImageFile;
    record.How = how;
    // An invalid when, the default argument, means the current local time.
    record.Time = dateTimeText(when.isValid() ? when : QDateTime::currentDateTime());

    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        return failed(errorText(transaction.error(), db.databaseName()));
    }
    if (add) {
        QSqlQuery insert(db);
        if (!run(insert, QStringLiteral("INSERT INTO users (Number, Memo, ImageFile, Group_ID) VALUES (?, ?, '', ?)"),
                 {record.Number, textValue(remark), groupId}, &error)) {
            // A duplicate Number becomes soNameTaken instead of a failure, so the guest sees a
            // name clash.
            return error.code == TDbError::DuplicateNumber ? outcome(TSignInOutcome::soNameTaken)
                                                           : failed(error.message);
        }
        // The new candidate's id comes from the insert, and the signins row below refers to it.
        record.UserId = insert.lastInsertId().toLongLong();
    } else {
        QSqlQuery existing(db);
        if (!run(existing, QStringLiteral("SELECT Time, How FROM signins WHERE UserID = ?"), {record.UserId}, &error)) {
            return failed(error.message);
        }
        // A second sign-in is not an error: soAlready returns the first sign-in's time and way,
        // and writes nothing.
        if (existing.next()) {
            TSignInAttempt a = outcome(TSignInOutcome::soAlready);
            record.Time = text(existing, 0);
            record.How = text(existing, 1);
            a.Record = record;
            return a;
        }
    }
    QSqlQuery insert(db);
    if (!run(insert, QStringLiteral("INSERT INTO signins (UserID, Time, How) VALUES (?, ?, ?)"),
             {record.UserId, record.Time, record.How}, &error)) {
        return failed(error.message);
    }
    // The id goes in as a double because JSON numbers are doubles.
    QJsonObject data{{QStringLiteral("id"), double(record.UserId)},
                     {QStringLiteral("number"), record.Number},
                     {QStringLiteral("list"), groupId},
                     {QStringLiteral("time"), record.Time},
                     {QStringLiteral("how"), record.How}};
    if (add) {
        data.insert(QStringLiteral("added"), true);
    }
    // Appended inside the transaction, so a sign-in without its log entry is never committed.
    if (!TDrawLog::Append(db, {QStringLiteral("sign in"), data}, &error)) {
        return failed(error.message);
    }
    if (!transaction.commit()) {
        return failed(errorText(transaction.error(), db.databaseName()));
    }
    TSignInAttempt a = outcome(TSignInOutcome::soSignedIn);
    a.Record = record;
    return a;
}

// With no signins row it returns true with *wasSignedIn false and writes no log entry.
bool TSignInStore::signOut(qint64 userId, bool* wasSignedIn, TDbError* error)
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    TDbTransaction transaction(db);
    if (!transaction.isActive()) {
        setError(error, TDbError::Engine, errorText(transaction.error(), db.databaseName()));
        return false;
    }
    QSqlQuery q(db);
    // LEFT JOIN keeps the sign-in even if the user row is gone; the logged number is then empty.
    if (!run(q,
             QStringLiteral("SELECT u.Number FROM signins s LEFT JOIN users u ON u.ID = s.UserID "
                            "WHERE s.UserID = ?"),
             {userId}, error)) {
        return false;
    }
    *wasSignedIn = q.next();
    if (!*wasSignedIn) {
        return true;
    }
    const QString number = text(q, 0);
    QSqlQuery del(db);
    if (!run(del, QStringLiteral("DELETE FROM signins WHERE UserID = ?"), {userId}, error)
        || !TDrawLog::Append(db,
                             {QStringLiteral("sign out"),
                              QJsonObject{{QStringLiteral("id"), double(userId)}, {QStringLiteral("number"), number}}},
                             error)) {
        return false;
    }
    if (!transaction.commit()) {
        setError(error, TDbError::Engine, errorText(transaction.error(), db.databaseName()));
        return false;
    }
    return true;
}

bool TSignInStore::signedIn(int groupId, QList<TSignInRecord>* out, TDbError* error) const
{
    // afterSeq 0 and limit -1 ask signedInAfter for the whole list.
    return signedInAfter(groupId, 0, -1, out, error);
}

bool TSignInStore::signedInAfter(int groupId, qint64 afterSeq, int limit, QList<TSignInRecord>* out,
                                 TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantList values{afterSeq};
    QString sql = QStringLiteral("SELECT s.UserID, u.Number, u.ImageFile, s.Time, s.How, s.Seq FROM signins s "
                                 "JOIN users u ON u.ID = s.UserID WHERE s.Seq > ?");
    // Group 0 drops the list filter, so sign-ins of every list are returned.
    if (groupId != 0) {
        sql += QStringLiteral(" AND u.Group_ID = ?");
        values << groupId;
    }
    sql += QStringLiteral(" ORDER BY s.Seq DESC LIMIT ?");
    values << limit;
    if (!run(q, sql, values, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.value(0).toLongLong(), text(q, 1), text(q, 2), text(q, 3), text(q, 4), q.value(5).toLongLong()});
    }
    return true;
}

bool TSignInStore::counts(int groupId, int* signedIn, int* total, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    // count(*) counts every user of the list, count(s.UserID) only those with a signins row: 10
    // users with 3 signed in give total 10 and signedIn 3.
    if (!run(q,
             QStringLiteral("SELECT count(*), count(s.UserID) FROM users u LEFT JOIN signins s ON s.UserID = u.ID "
                            "WHERE u.Group_ID = ?"),
             {groupId}, error)
        || !q.next()) {
        // A query that ran yet returned no row leaves error unset, so a generic reason is filled
        // in.
        if (error && error->code == TDbError::None) {
            setError(error, TDbError::Engine, QStringLiteral("读取签到人数失败"));
        }
        return false;
    }
    *total = integer(q, 0);
    *signedIn = integer(q, 1);
    return true;
}

// Only candidates with a signins row appear; one missing from the hash has not signed in.
bool TSignInStore::signInTimes(int groupId, QHash<qint64, QString>* out, TDbError* error) const
{
    QSqlDatabase db;
    if (!connection(m_db, &db, error)) {
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q,
             QStringLiteral("SELECT s.UserID, s.Time FROM signins s JOIN users u ON u.ID = s.UserID "
                            "WHERE u.Group_ID = ?"),
             {groupId}, error)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->insert(q.value(0).toLongLong(), text(q, 1));
    }
    return true;
}
