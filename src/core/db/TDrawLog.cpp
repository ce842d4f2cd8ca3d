// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TDrawLog.h"

#include "core/db/DbSupport.h"
#include "core/db/TDbStatement.h"
#include "core/db/TDbTransaction.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

using namespace DbSupport;

namespace {

// PrepareTables runs these in order. IF NOT EXISTS makes running them again on a file that already
// has the tables harmless.
const char* const kTableStatements[] = {
    "CREATE TABLE IF NOT EXISTS draw_log ("
    " Seq INTEGER PRIMARY KEY,"
    " Time TEXT NOT NULL,"
    " Event BLOB NOT NULL,"
    " Hash TEXT NOT NULL)",
    // Entries are never changed or removed by the program; a tool that tries
    // is stopped here, and anything that gets past this breaks the chain.
    "CREATE TRIGGER IF NOT EXISTS draw_log_no_update BEFORE UPDATE ON draw_log"
    " BEGIN SELECT RAISE(ABORT, 'draw_log is append-only'); END",
    "CREATE TRIGGER IF NOT EXISTS draw_log_no_delete BEFORE DELETE ON draw_log"
    " BEGIN SELECT RAISE(ABORT, 'draw_log is append-only'); END",
    // The candidates a verifiable round drew from, by their hash, so the
    // round's order can be recomputed once the seed is revealed.
    "CREATE TABLE IF NOT EXISTS draw_pool ("
    " Hash TEXT PRIMARY KEY,"
    " Numbers BLOB NOT NULL)",
};

// rowFromQuery reads columns by index 0 to 9 in exactly this order, for both WinnerRows and
// Verify; reordering here means changing it too.
const QString kWinnerColumns =
    QStringLiteral("ID, PrizeID, Prize, PrizeName, Number, Added, DateTime, BatchNo, Invalid, Receive");

// A winner row as the log describes it.
struct TLoggedRow
{
    qint64 Id = 0;
    int PrizeId = 0;
    QString Prize;
    QString PrizeName;
    QString Number;
    bool Added = false;
    QString Time;
    int Batch = 0;
    bool Invalid = false;
    bool Receive = false;
    // Verify uses this to blame a row mismatch on the latest entry that touched the row.
    qint64 Seq = 0; // the entry that last set it

    // The first column that differs, or empty.
    QString differs(const TLoggedRow& o) const
    {
        // Columns are compared in a fixed order and only the first difference is named. Id is not
        // compared because it is the map key; Seq exists only on the log side.
        if (PrizeId != o.PrizeId) {
            return QStringLiteral("PrizeID");
        }
        if (Prize != o.Prize) {
            return QStringLiteral("Prize");
        }
        if (PrizeName != o.PrizeName) {
            return QStringLiteral("PrizeName");
        }
        if (Number != o.Number) {
            return QStringLiteral("Number");
        }
        if (Added != o.Added) {
            return QStringLiteral("Added");
        }
        if (Time != o.Time) {
            return QStringLiteral("DateTime");
        }
        if (Batch != o.Batch) {
            return QStringLiteral("BatchNo");
        }
        if (Invalid != o.Invalid) {
            return QStringLiteral("Invalid");
        }
        if (Receive != o.Receive) {
            return QStringLiteral("Receive");
        }
        return {};
    }
};

TLoggedRow rowFromQuery(const QSqlQuery& q)
{
    TLoggedRow r;
    r.Id = q.value(0).toLongLong();
    r.PrizeId = integer(q, 1);
    r.Prize = text(q, 2);
    r.PrizeName = text(q, 3);
    r.Number = text(q, 4);
    r.Added = boolean(q, 5);
    r.Time = text(q, 6);
    r.Batch = integer(q, 7);
    r.Invalid = boolean(q, 8);
    r.Receive = boolean(q, 9);
    return r;
}

QJsonObject rowJson(const TLoggedRow& r)
{
    // These keys are the log's field names. CanonicalJson sorts keys, so the order written here
    // does not affect the bytes or the hash.
    return QJsonObject{{QStringLiteral("id"), r.Id},           {QStringLiteral("prizeId"), r.PrizeId},
                       {QStringLiteral("prize"), r.Prize},     {QStringLiteral("prizeName"), r.PrizeName},
                       {QStringLiteral("number"), r.Number},   {QStringLiteral("added"), r.Added},
                       {QStringLiteral("time"), r.Time},       {QStringLiteral("batch"), r.Batch},
                       {QStringLiteral("invalid"), r.Invalid}, {QStringLiteral("receive"), r.Receive}};
}

TLoggedRow rowFromJson(const QJsonObject& o)
{
    TLoggedRow r;
    // JSON numbers come back as doubles, so the id is converted through double.
    r.Id = qint64(o.value(u"id").toDouble());
    r.PrizeId = o.value(u"prizeId").toInt();
    r.Prize = o.value(u"prize").toString();
    r.PrizeName = o.value(u"prizeName").toString();
    r.Number = o.value(u"number").toString();
    r.Added = o.value(u"added").toBool();
    r.Time = o.value(u"time").toString();
    r.Batch = o.value(u"batch").toInt();
    r.Invalid = o.value(u"invalid").toBool();
    r.Receive = o.value(u"receive").toBool();
    return r;
}

bool sqlFail(QString* error, const QSqlError& e)
{
    // Returns false so that callers can write return sqlFail(...).
    if (error) {
        *error = QStringLiteral("抽奖数据库操作失败：%1").arg(e.text());
    }
    return false;
}

TDrawLogCheck failAt(TDrawLogCheck check, qint64 seq, const QString& problem)
{
    check.Ok = false;
    check.BadSeq = seq;
    // Seq 0 marks a problem that belongs to no single entry, such as a missing table; no entry
    // number is put in front of it.
    check.Problem = seq > 0 ? QStringLiteral("第 %1 条记录：%2").arg(seq).arg(problem) : problem;
    return check;
}

} // namespace

QByteArray TDrawLog::CanonicalJson(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted and the compact form has no white
    // space, so equal objects give equal bytes.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString TDrawLog::Sha256Hex(QByteArrayView data)
{
    unsigned char out[crypto_hash_sha256_BYTES];
    // A one-shot SHA-256 gives 32 bytes, which toHex turns into 64 lowercase hex characters.
    crypto_hash_sha256(out, reinterpret_cast<const unsigned char*>(data.data()), quint64(data.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

QString TDrawLog::EntryHash(const QString& previous, qint64 seq, const QString& time, const QByteArray& event)
{
    // Joins the previous hash, the decimal seq (seq 3 becomes "3"), the UTF-8 time and the raw
    // event bytes, with a newline between each. The previous hash is hex, so Latin-1 keeps it as
    // is. Changing the order or a separator changes every hash, and existing logs would then fail
    // Verify.
    QByteArray data = previous.toLatin1();
    data += '\n';
    data += QByteArray::number(seq);
    data += '\n';
    data += time.toUtf8();
    data += '\n';
    data += event;
    return Sha256Hex(data);
}

// m_state is an opaque byte buffer; this makes sure libsodium's SHA-256 state fits into it.
static_assert(sizeof(crypto_hash_sha256_state) <= 128, "TNumbersHasher's state is too small");

TNumbersHasher::TNumbersHasher()
{
    // The state is set up once per hasher; hex() finalizes it, so each hasher yields one hash.
    crypto_hash_sha256_init(reinterpret_cast<crypto_hash_sha256_state*>(m_state));
}

void TNumbersHasher::add(const QString& number)
{
    const QByteArray bytes = number.toUtf8();
    addUtf8(bytes.constData(), bytes.size());
}

void TNumbersHasher::addUtf8(const char* bytes, qsizetype size)
{
    auto* state = reinterpret_cast<crypto_hash_sha256_state*>(m_state);
    // The separator goes only between numbers, so add("A") then add("B") hashes the bytes "A\nB".
    // Streaming the numbers this way gives the same hash as NumbersHash on the whole list.
    if (!m_first) {
        crypto_hash_sha256_update(state, reinterpret_cast<const unsigned char*>("\n"), 1);
    }
    m_first = false;
    crypto_hash_sha256_update(state, reinterpret_cast<const unsigned char*>(bytes), quint64(size));
}

QString TNumbersHasher::hex()
{
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(reinterpret_cast<crypto_hash_sha256_state*>(m_state), out);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

QString TDrawLog::NumbersHash(const QStringList& numbers)
{
    // An empty list adds nothing, which gives the SHA-256 of zero bytes.
    TNumbersHasher hasher;
    for (const QString& n : numbers) {
        hasher.add(n);
    }
    return hasher.hex();
}

QString TDrawLog::TimeText(const QDateTime& when)
{
    // Converting to UTC with milliseconds makes the same instant give the same text in any local
    // time zone. That text is part of EntryHash.
    return when.toUTC().toString(Qt::ISODateWithMs);
}

bool TDrawLog::HasTable(QSqlDatabase db)
{
    QSqlQuery q(db);
    // A failed query reads the same as a missing table.
    return q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'draw_log'")) && q.next();
}

bool TDrawLog::PrepareTables(QSqlDatabase& db, QString* error)
{
    // This has to be checked before the statements run, because afterwards draw_log always exists.
    const bool existed = HasTable(db);
    for (const char* sql : kTableStatements) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql))) {
            return sqlFail(error, q.lastError());
        }
    }
    // A log that already existed is not seeded again; only a newly created log gets a first entry.
    if (existed) {
        return true;
    }
    // The winners already in the file are the log's starting point.
    QJsonArray rows;
    if (!WinnerRows(db, &rows, error)) {
        return false;
    }
    TDbError dbError;
    // Verify starts its list of expected winner rows from this entry's winners array.
    if (!Append(db, {QStringLiteral("log started"), {{QStringLiteral("winners"), rows}}}, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    return true;
}

bool TDrawLog::WinnerRows(QSqlDatabase& db, QJsonArray* rows, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(u"SELECT " % kWinnerColumns % u" FROM winners ORDER BY ID")) {
        return sqlFail(error, q.lastError());
    }
    while (q.next()) {
        rows->append(rowJson(rowFromQuery(q)));
    }
    return true;
}

bool TDrawLog::Append(QSqlDatabase& db, const TDrawLogEvent& event, TDbError* error, QString* head,
                      const QDateTime& when)
{
    TDbStatement q(db, error);
    // Reading the last entry and inserting the next one are two statements. Append opens no
    // transaction of its own, so the caller's transaction (or AppendAlone's) keeps them together.
    if (!q.exec(QStringLiteral("SELECT Seq, Hash FROM draw_log ORDER BY Seq DESC LIMIT 1"))) {
        return false;
    }
    // On an empty log the first entry is Seq 1 and chains to kNoPrevious. Otherwise, if the last
    // Seq is 7, the new entry is 8 and chains to entry 7's Hash.
    qint64 seq = 1;
    QString previous = QString::fromLatin1(kNoPrevious);
    if (q.next()) {
        seq = q.id(0) + 1;
        previous = q.text(1);
    }
    // Frees the SELECT's result before the same statement object runs the INSERT.
    q.finish();
    QJsonObject object = event.Data;
    // Written into the hashed data itself, and it replaces any "event" key in Data; Verify reads
    // the entry's kind from it.
    object.insert(QStringLiteral("event"), event.Kind);
    const QByteArray json = CanonicalJson(object);
    // An invalid `when` means "now", taken in UTC.
    const QString time = TimeText(when.isValid() ? when : QDateTime::currentDateTimeUtc());
    const QString hash = EntryHash(previous, seq, time, json);
    if (!q.exec(QStringLiteral("INSERT INTO draw_log (Seq, Time, Event, Hash) VALUES (?, ?, ?, ?)"),
                {seq, time, json, hash})) {
        return false;
    }
    if (head) {
        *head = hash;
    }
    return true;
}

bool TDrawLog::AppendAlone(QSqlDatabase db, const TDrawLogEvent& event, TDbError* error, QString* head)
{
    TDbTransaction transaction(db);
    // If begin fails, nothing is appended. A failed Append returns early, and the destructor then
    // rolls back.
    return transaction.begun(error) && Append(db, event, error, head) && transaction.commit(error);
}

bool TDrawLog::Head(QSqlDatabase db, QString* head, TDbError* error)
{
    head->clear();
    // With no table there is no head: *head stays empty and the call still succeeds.
    if (!HasTable(db)) {
        return true;
    }
    TDbStatement q(db, error);
    if (!q.exec(QStringLiteral("SELECT Hash FROM draw_log ORDER BY Seq DESC LIMIT 1"))) {
        return false;
    }
    if (q.next()) {
        *head = q.text(0);
    }
    return true;
}

bool TDrawLog::Entries(QSqlDatabase db, QList<TDrawLogEntry>* out, TDbError* error)
{
    out->clear();
    if (!HasTable(db)) {
        return true;
    }
    TDbStatement q(db, error);
    if (!q.exec(QStringLiteral("SELECT Seq, Time, Event, Hash FROM draw_log ORDER BY Seq"))) {
        return false;
    }
    while (q.next()) {
        // Event is kept as raw bytes because the hash covers exactly those bytes.
        out->append({q.id(0), q.text(1), q.value(2).toByteArray(), q.text(3)});
    }
    return true;
}

TDrawLogCheck TDrawLog::Verify(QSqlDatabase db)
{
    TDrawLogCheck check;
    if (!HasTable(db)) {
        return failAt(check, 0, QStringLiteral("数据库中没有抽奖日志"));
    }
    QList<TDrawLogEntry> entries;
    TDbError dbError;
    if (!Entries(db, &entries, &dbError)) {
        return failAt(check, 0, dbError.message);
    }
    if (entries.isEmpty()) {
        return failAt(check, 0, QStringLiteral("抽奖日志是空的"));
    }

    QMap<qint64, TLoggedRow> expected;
    // Who signed in: candidate id -> (time, entry).
    QMap<qint64, std::pair<QString, qint64>> signedIn;
    QString previous = QString::fromLatin1(kNoPrevious);
    qint64 want = 1;
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        // Seq must run 1, 2, 3 and so on with no gaps. For example, entries 1, 2, 4 fail at 3, and
        // the message names 4 as the next one found.
        if (e.Seq != want) {
            return failAt(check, want, QStringLiteral("记录缺失（下一条是第 %1 条）").arg(e.Seq));
        }
        // Each hash covers the one before it, so editing an entry breaks its own hash and swapping
        // entries breaks the chain.
        if (EntryHash(previous, e.Seq, e.Time, e.Event) != e.Hash) {
            return failAt(check, e.Seq, QStringLiteral("哈希不符，记录被改动或顺序被调换"));
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(e.Event, &parseError);
        // Serializing the object again must give back the stored bytes exactly, so only canonical
        // JSON is accepted.
        if (!doc.isObject() || CanonicalJson(doc.object()) != e.Event) {
            return failAt(check, e.Seq, QStringLiteral("内容不是规范的 JSON"));
        }
        const QJsonObject o = doc.object();
        const QString kind = o.value(u"event").toString();
        // Both hold every winner row the file had when they were written:
        // an older file taking up the log, or a migrated old program folder.
        if (kind == u"log started" || kind == u"migration") {
            for (const QJsonValue& v : o.value(u"winners").toArray()) {
                TLoggedRow r = rowFromJson(v.toObject());
                r.Seq = e.Seq;
                expected.insert(r.Id, r);
            }
        } else if (kind == u"round") {
            TLoggedRow base;
            base.PrizeId = o.value(u"prizeId").toInt();
            base.Prize = o.value(u"prize").toString();
            base.PrizeName = o.value(u"prizeName").toString();
            base.Added = o.value(u"added").toBool();
            base.Time = o.value(u"time").toString();
            base.Batch = o.value(u"batch").toInt();
            base.Seq = e.Seq;
            for (const QJsonValue& v : o.value(u"winners").toArray()) {
                const QJsonArray pair = v.toArray();
                TLoggedRow r = base;
                r.Id = qint64(pair.at(0).toDouble());
                r.Number = pair.at(1).toString();
                // A round may not reuse an id that is still live. Once undo or clear has removed
                // an id, it may appear again.
                if (expected.contains(r.Id)) {
                    return failAt(check, e.Seq, QStringLiteral("中奖记录 ID %1 重复").arg(r.Id));
                }
                expected.insert(r.Id, r);
            }
        } else if (kind == u"undo" || kind == u"clear") {
            for (const QJsonValue& v : o.value(u"ids").toArray()) {
                // remove() returns the number of rows removed; 0 means the id was not live in the
                // replay.
                if (expected.remove(qint64(v.toDouble())) == 0) {
                    return failAt(check, e.Seq,
                                  QStringLiteral("删除的中奖记录 ID %1 不在日志中").arg(qint64(v.toDouble())));
                }
            }
        } else if (kind == u"invalidate" || kind == u"received") {
            const qint64 id = qint64(o.value(u"id").toDouble());
            auto it = expected.find(id);
            if (it == expected.end()) {
                return failAt(check, e.Seq, QStringLiteral("中奖记录 ID %1 不在日志中").arg(id));
            }
            if (kind == u"invalidate") {
                it->Invalid = o.value(u"invalid").toBool();
            } else {
                it->Receive = o.value(u"received").toBool();
            }
            // The blame moves to this entry, so a later mismatch on the row points at the last
            // change made to it.
            it->Seq = e.Seq;
        } else if (kind == u"sign in") {
            const qint64 id = qint64(o.value(u"id").toDouble());
            // A second sign-in needs a sign-out in between.
            if (signedIn.contains(id)) {
                return failAt(check, e.Seq, QStringLiteral("名单成员 ID %1 重复签到").arg(id));
            }
            signedIn.insert(id, {o.value(u"time").toString(), e.Seq});
        } else if (kind == u"sign out") {
            const qint64 id = qint64(o.value(u"id").toDouble());
            if (signedIn.remove(id) == 0) {
                return failAt(check, e.Seq, QStringLiteral("取消签到的名单成员 ID %1 不在日志中").arg(id));
            }
        }
        // Entries of any other kind are checked only for their place in the chain and their JSON
        // form.
        previous = e.Hash;
        check.Head = e.Hash;
        check.Entries = e.Seq;
        ++want;
    }

    // The replayed state is now compared with what the tables actually hold.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(u"SELECT " % kWinnerColumns % u" FROM winners ORDER BY ID")) {
        return failAt(check, 0, q.lastError().text());
    }
    // Problems found in the rows are blamed on the earliest entry involved.
    qint64 badSeq = 0;
    QString problem;
    const auto note = [&](qint64 seq, const QString& text) {
        // The first problem is kept unless a later one has a smaller positive seq; a seq-0 problem
        // never replaces one already kept. For example, notes (0, A), (5, B), (3, C) end with 3
        // and C.
        if (problem.isEmpty() || (seq > 0 && (badSeq == 0 || seq < badSeq))) {
            badSeq = seq;
            problem = text;
        }
    };
    while (q.next()) {
        const TLoggedRow actual = rowFromQuery(q);
        const auto it = expected.constFind(actual.Id);
        // A row the replay never produced has no entry to blame, so it is noted with seq 0.
        if (it == expected.cend()) {
            note(0, QStringLiteral("中奖记录 ID %1（%2）不属于日志中的任何一轮").arg(actual.Id).arg(actual.Number));
            continue;
        }
        const QString column = it->differs(actual);
        if (!column.isEmpty()) {
            note(it->Seq, QStringLiteral("中奖记录 ID %1 的 %2 与日志不符").arg(actual.Id).arg(column));
        }
        // Matched rows are erased, so whatever is left in expected afterwards is rows the log
        // holds but the table no longer has.
        expected.erase(it);
    }
    for (const TLoggedRow& r : std::as_const(expected)) {
        note(r.Seq, QStringLiteral("中奖记录 ID %1（%2）已不在数据库中").arg(r.Id).arg(r.Number));
    }
    // Sign-ins decide who a prize limited to those present draws from, so
    // they are held against the log like the winners.
    if (db.tables().contains(QStringLiteral("signins"))) {
        QSqlQuery s(db);
        s.setForwardOnly(true);
        if (!s.exec(QStringLiteral("SELECT UserID, Time FROM signins ORDER BY Seq"))) {
            return failAt(check, 0, s.lastError().text());
        }
        while (s.next()) {
            const qint64 id = s.value(0).toLongLong();
            const auto it = signedIn.constFind(id);
            if (it == signedIn.cend()) {
                note(0, QStringLiteral("签到记录（名单成员 ID %1）不在日志中").arg(id));
                continue;
            }
            // Times are compared as exact text.
            if (it->first != s.value(1).toString()) {
                note(it->second, QStringLiteral("名单成员 ID %1 的签到时间与日志不符").arg(id));
            }
            signedIn.erase(it);
        }
    }
    for (auto it = signedIn.cbegin(); it != signedIn.cend(); ++it) {
        note(it->second, QStringLiteral("名单成员 ID %1 的签到记录已不在数据库中").arg(it.key()));
    }
    // Only one problem is reported, even when several were noted.
    if (!problem.isEmpty()) {
        return failAt(check, badSeq, problem);
    }
    check.Ok = true;
    return check;
}
