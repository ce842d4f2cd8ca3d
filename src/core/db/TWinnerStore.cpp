// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/db/TWinnerStore.h"

#include "core/db/DbSupport.h"
#include "core/db/TDbStatement.h"
#include "core/db/TDbTransaction.h"
#include "core/db/TDrawLog.h"
#include "core/db/TLotteryDatabase.h"

#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>

using namespace DbSupport;

namespace {

// The latest winner is the row with the highest ID.
const QString kLatestPrizeId = QStringLiteral("(SELECT PrizeID FROM winners ORDER BY ID DESC LIMIT 1)");
// A scalar subquery: on an empty table it is NULL, so a comparison with it matches no row.
const QString kLatestBatchNo = QStringLiteral("(SELECT BatchNo FROM winners ORDER BY ID DESC LIMIT 1)");
// Yields '' rather than NULL for ordinary rows, so concatenating it never turns the whole text
// into NULL.
const QString kAddedMark = QStringLiteral("CASE WHEN A.Added THEN '(补抽)' ELSE '' END");

// The leading 1=1 lets every condition start with AND. Values are appended in the same order as
// their placeholders, so the caller's list must hold nothing bound after this clause. The result
// ends in ORDER BY, so it must come last in the statement. Prize compares through the column's
// NOCASE collation.
QString listWhere(const TWinnerListFilter& filter, bool hideInvalid, QVariantList* values)
{
    QString where = QStringLiteral(" WHERE 1=1");
    if (hideInvalid) {
        where += QStringLiteral(" AND NOT A.Invalid");
    }
    if (filter.HideReceived) {
        where += QStringLiteral(" AND NOT A.Receive");
    }
    if (filter.Prize) {
        where += QStringLiteral(" AND A.Prize = ?");
        *values << textValue(*filter.Prize);
    }
    if (filter.BatchNo) {
        where += QStringLiteral(" AND A.BatchNo = ?");
        *values << *filter.BatchNo;
    }
    return where + QStringLiteral(" ORDER BY A.PrizeID, A.ID");
}

// Deletes the rows the condition selects and logs their ids as one event, in
// one transaction.
bool deleteLogged(const TLotteryDatabase& db, const QString& where, const QVariantList& values, TDrawLogEvent event,
                  TDbError* error)
{
    // The ids are read first because DELETE does not return them. The same condition and values
    // then select the same rows inside the transaction. An empty condition selects every row.
    TDbStatement q(db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    if (!transaction.begun(error) || !q.exec(u"SELECT ID FROM winners" % where % u" ORDER BY ID", values)) {
        return false;
    }
    QJsonArray ids;
    while (q.next()) {
        ids.append(q.id(0));
    }
    q.finish();
    // Nothing matched, so nothing is deleted or logged. The transaction is left without a commit,
    // and there is nothing in it to lose.
    if (ids.isEmpty()) {
        return true;
    }
    if (!q.exec(u"DELETE FROM winners" % where, values)) {
        return false;
    }
    // The event is a copy taken by value, so the ids are added without changing the caller's
    // object.
    event.Data.insert(QStringLiteral("ids"), ids);
    return TDrawLog::Append(q.database(), event, error) && transaction.commit(error);
}

// Sets a flag column of one row and logs it, in one transaction. A row that
// is gone is an error: the caller's list is out of date.
bool setFlagLogged(const TLotteryDatabase& db, qint64 id, const QString& column, bool on, const QString& kind,
                   const QString& key, TDbError* error)
{
    // column and key are spliced in or used as given, so only fixed names are passed. Example:
    // invalidating row 42 of "A01" logs {"id":42,"invalid":true,"number":"A01"}. The number is
    // read before the update so the entry names the candidate.
    TDbStatement q(db, error);
    if (!q.isOpen()) {
        return false;
    }
    TDbTransaction transaction(q.database());
    if (!transaction.begun(error) || !q.exec(QStringLiteral("SELECT Number FROM winners WHERE ID = ?"), {id})) {
        return false;
    }
    if (!q.next()) {
        // The missing row is noticed inside the transaction before anything is written, so no
        // entry is logged.
        return q.fail(TDbError::Engine, QStringLiteral("该中奖记录已不存在，请刷新后再试"));
    }
    const QString number = q.text(0);
    q.finish();
    if (!q.exec(u"UPDATE winners SET " % column % u" = ? WHERE ID = ?", {on ? 1 : 0, id})) {
        return false;
    }
    const TDrawLogEvent event{kind, {{QStringLiteral("id"), id}, {QStringLiteral("number"), number}, {key, on}}};
    return TDrawLog::Append(q.database(), event, error) && transaction.commit(error);
}

} // namespace

TWinnerStore::TWinnerStore(const TLotteryDatabase& db)
    : m_db(db)
{
}

// Example: the prize's newest row has BatchNo 3, so the next is 4. A prize with no rows starts at
// 1. It reads outside any transaction.
bool TWinnerStore::nextBatchNo(int prizeId, int* batchNo, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("SELECT BatchNo FROM winners WHERE PrizeID = ? ORDER BY ID DESC LIMIT 1"), {prizeId})) {
        return false;
    }
    *batchNo = (q.next() ? q.integer(0) : 0) + 1;
    return true;
}

// An empty list returns before the transaction, so it writes no rows and no entry. Every row
// shares one time text. The log pairs each new row id with its number, in insertion order. Any
// failed insert returns without a commit.
bool TWinnerStore::insertWinners(const TWinnerBatch& batch, const QStringList& numbers, TDbError* error,
                                 const QJsonObject& logFields)
{
    TDbStatement q(m_db, error);
    if (!q.isOpen()) {
        return false;
    }
    if (numbers.isEmpty()) {
        return true;
    }
    TDbTransaction transaction(q.database());
    if (!transaction.begun(error)) {
        return false;
    }
    // The time is fixed here, not by the database, so the log holds the
    // text the rows hold.
    const QString time = dateTimeText(batch.DateTime.isValid() ? batch.DateTime : QDateTime::currentDateTime());
    QJsonArray winners;
    if (!q.prepare(QStringLiteral("INSERT INTO winners (PrizeID, Prize, PrizeName, Added, DateTime, Number, BatchNo) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"))) {
        return false;
    }
    for (const QString& number : numbers) {
        if (!q.run({batch.PrizeID, textValue(batch.Prize), textValue(batch.PrizeName), batch.Added ? 1 : 0, time,
                    textValue(number), batch.BatchNo})) {
            return false;
        }
        winners.append(QJsonArray{q.lastInsertId().toLongLong(), number});
    }
    q.finish();
    // The store's keys are inserted after the caller's fields, so a caller field with the same
    // name is replaced.
    QJsonObject data = logFields;
    data.insert(QStringLiteral("prizeId"), batch.PrizeID);
    data.insert(QStringLiteral("prize"), batch.Prize);
    data.insert(QStringLiteral("prizeName"), batch.PrizeName);
    data.insert(QStringLiteral("added"), batch.Added);
    data.insert(QStringLiteral("batch"), batch.BatchNo);
    data.insert(QStringLiteral("time"), time);
    data.insert(QStringLiteral("winners"), winners);
    return TDrawLog::Append(q.database(), {QStringLiteral("round"), data}, error) && transaction.commit(error);
}

// The newest row decides both the prize and the batch. Prize titles carry the supplementary mark
// as a prefix, and an empty table gives an empty list.
bool TWinnerStore::latestBatch(QList<TBatchWinner>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(u"SELECT A.PrizeID, A.BatchNo, " % kAddedMark
                % u" || A.Prize, A.Number FROM winners A, "
                  u"(SELECT PrizeID, BatchNo FROM winners ORDER BY ID DESC LIMIT 1) B "
                  u"WHERE A.PrizeID = B.PrizeID AND A.BatchNo = B.BatchNo ORDER BY A.ID")) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.integer(0), q.integer(1), q.text(2), q.text(3)});
    }
    return true;
}

bool TWinnerStore::deleteBatch(int prizeId, int batchNo, TDbError* error)
{
    return deleteLogged(
        m_db, QStringLiteral(" WHERE PrizeID = ? AND BatchNo = ?"), {prizeId, batchNo},
        {QStringLiteral("undo"), {{QStringLiteral("prizeId"), prizeId}, {QStringLiteral("batch"), batchNo}}}, error);
}

bool TWinnerStore::deleteAllWinners(TDbError* error)
{
    // prizeId -1 marks the clearing of all prizes, as opposed to the clearing of one prize id.
    return deleteLogged(m_db, QString(), {}, {QStringLiteral("clear"), {{QStringLiteral("prizeId"), -1}}}, error);
}

bool TWinnerStore::deleteWinnersOfPrize(int prizeId, TDbError* error)
{
    return deleteLogged(m_db, QStringLiteral(" WHERE PrizeID = ?"), {prizeId},
                        {QStringLiteral("clear"), {{QStringLiteral("prizeId"), prizeId}}}, error);
}

// Invalidated winners are left out, and a limit of 0 or less means no limit. With latestPrizeOnly,
// rows must also have the newest row's PrizeID, so when the newest row belongs to another prize
// nothing is returned.
bool TWinnerStore::winnerNumbersOfPrize(const QString& prize, bool latestPrizeOnly, int limit, QStringList* out,
                                        TDbError* error) const
{
    QString sql = QStringLiteral("SELECT Number FROM winners WHERE NOT Invalid AND Prize = ?");
    QVariantList values{textValue(prize)};
    if (latestPrizeOnly) {
        sql += u" AND PrizeID = " % kLatestPrizeId;
    }
    sql += QStringLiteral(" ORDER BY ID");
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << limit;
    }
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

bool TWinnerStore::winnerImagesOfPrize(const QString& prize, bool latestPrizeOnly, QList<TWinnerImage>* out,
                                       TDbError* error) const
{
    // The LEFT JOIN keeps winners whose number is no longer in users; their image text is then
    // whatever q.text gives for NULL. Matching uses A.Number's NOCASE collation.
    QString sql = QStringLiteral("SELECT A.Number, B.ImageFile FROM winners A LEFT JOIN users B ON A.Number = B.Number "
                                 "WHERE NOT A.Invalid AND A.Prize = ?");
    if (latestPrizeOnly) {
        sql += u" AND A.PrizeID = " % kLatestPrizeId;
    }
    sql += QStringLiteral(" ORDER BY A.ID");
    TDbStatement q(m_db, error);
    if (!q.exec(sql, {textValue(prize)})) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.text(0), q.text(1)});
    }
    return true;
}

bool TWinnerStore::latestPrizeBatch(std::optional<TPrizeBatch>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("SELECT Prize, BatchNo FROM winners ORDER BY ID DESC LIMIT 1"))) {
        return false;
    }
    if (q.next()) {
        *out = TPrizeBatch{q.text(0), q.integer(1)};
    } else {
        // An empty table clears out rather than leaving an older value in it.
        out->reset();
    }
    return true;
}

bool TWinnerStore::lastWinnersForPrint(int mode, QList<TLastWinnerRow>* out, TDbError* error) const
{
    return lastWinners(mode, true, out, error);
}

bool TWinnerStore::lastWinnersForExport(int mode, QList<TLastWinnerRow>* out, TDbError* error) const
{
    return lastWinners(mode, false, out, error);
}

// There is no condition on Invalid, so invalidated winners are listed too. Any mode below lmAll
// keeps only the newest row's PrizeID, and lmLatestBatch adds a condition on the newest row's
// BatchNo.
bool TWinnerStore::lastWinners(int mode, bool forPrint, QList<TLastWinnerRow>* out, TDbError* error) const
{
    QString sql;
    if (forPrint) {
        // A row without a prize item (older files hold NULL there) prints
        // the bare title instead of losing it.
        sql = u"SELECT A.Prize || CASE WHEN A.PrizeName IS NULL OR A.PrizeName = '' THEN '' "
              u"ELSE ' (' || A.PrizeName || ')' END, A.BatchNo, A.Number || "
            % kAddedMark % u", ";
    } else {
        // For export, the supplementary mark goes after the prize title and the number stays bare.
        sql = u"SELECT A.Prize || " % kAddedMark % u", A.BatchNo, A.Number, ";
    }
    sql += QStringLiteral("B.Memo, A.DateTime FROM winners A LEFT JOIN users B ON A.Number = B.Number WHERE 1=1");
    if (mode < lmAll) {
        sql += u" AND A.PrizeID = " % kLatestPrizeId;
    }
    if (mode == lmLatestBatch) {
        sql += u" AND A.BatchNo = " % kLatestBatchNo;
    }
    sql += QStringLiteral(" ORDER BY A.PrizeID, A.ID");
    TDbStatement q(m_db, error);
    if (!q.exec(sql)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->append({q.text(0), q.integer(1), q.text(2), q.text(3), q.dateTime(4)});
    }
    return true;
}

// Column 4 is the number as displayed, with "(作废)" taking precedence over "(补抽)". Column 11
// repeats the bare number in PlainNumber for lookups.
bool TWinnerStore::winnerListRows(const TWinnerListFilter& filter, QList<TWinnerListRow>* out, TDbError* error) const
{
    QVariantList values;
    // An invalidated winner shows "(作废)" even when it was supplementary.
    const QString sql = u"SELECT A.ID, A.PrizeID, A.Prize, A.PrizeName, A.Number || CASE WHEN A.Invalid THEN '(作废)' "
                        u"WHEN A.Added THEN '(补抽)' ELSE '' END, A.Invalid, A.Receive, B.Memo, B.ImageFile, "
                        u"A.DateTime, A.BatchNo, A.Number FROM winners A LEFT JOIN users B ON A.Number = B.Number"
        % listWhere(filter, filter.HideInvalid, &values);
    TDbStatement q(m_db, error);
    if (!q.exec(sql, values)) {
        return false;
    }
    out->clear();
    while (q.next()) {
        TWinnerListRow row;
        row.ID = q.id(0);
        row.PrizeID = q.integer(1);
        row.Prize = q.text(2);
        row.PrizeName = q.text(3);
        row.Number = q.text(4);
        row.Invalid = q.boolean(5);
        row.Receive = q.boolean(6);
        row.Memo = q.text(7);
        row.ImageFile = q.text(8);
        row.DateTime = q.dateTime(9);
        row.BatchNo = q.integer(10);
        row.PlainNumber = q.text(11);
        out->append(row);
    }
    return true;
}

bool TWinnerStore::winnerExportTable(const TWinnerListFilter& filter, TExportTable* out, TDbError* error) const
{
    QVariantList values;
    // The prize name stays as the prize is called; the supplementary mark
    // and the received mark get columns of their own so a sheet can be
    // filtered by them.
    const QString sql = QStringLiteral("SELECT A.Prize, A.Added, A.PrizeName, A.Number, B.Memo, A.BatchNo, A.DateTime, "
                                       "A.Receive FROM winners A LEFT JOIN users B ON A.Number = B.Number")
        % listWhere(filter, true, &values);
    TDbStatement q(m_db, error);
    if (!q.exec(sql, values)) {
        return false;
    }
    out->sheetName = QStringLiteral("中奖名单");
    out->titles = {QStringLiteral("奖项名称"), QStringLiteral("补抽"), QStringLiteral("奖品"),
                   QStringLiteral("中奖者"),   QStringLiteral("备注"), QStringLiteral("批次"),
                   QStringLiteral("中奖时间"), QStringLiteral("领奖")};
    out->rows.clear();
    const QString mark = QStringLiteral("√");
    while (q.next()) {
        // Each row's eight values follow the order of titles; the two flag columns hold "√" or an
        // empty string.
        out->rows.append({q.text(0), q.value(1).toBool() ? mark : QString(), q.text(2), q.text(3), q.text(4),
                          q.value(5), q.dateTime(6), q.value(7).toBool() ? mark : QString()});
    }
    return true;
}

bool TWinnerStore::setWinnerInvalid(qint64 id, bool invalid, TDbError* error)
{
    return setFlagLogged(m_db, id, QStringLiteral("Invalid"), invalid, QStringLiteral("invalidate"),
                         QStringLiteral("invalid"), error);
}

// Only prizes with at least one invalidated winner get a key; a missing key means zero.
bool TWinnerStore::invalidCountsByPrize(QHash<int, int>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(QStringLiteral("SELECT PrizeID, COUNT(*) FROM winners WHERE Invalid GROUP BY PrizeID"))) {
        return false;
    }
    out->clear();
    while (q.next()) {
        out->insert(q.integer(0), q.integer(1));
    }
    return true;
}

bool TWinnerStore::setWinnerReceive(qint64 id, bool receive, TDbError* error)
{
    return setFlagLogged(m_db, id, QStringLiteral("Receive"), receive, QStringLiteral("received"),
                         QStringLiteral("received"), error);
}

bool TWinnerStore::logHead(QString* head, TDbError* error) const
{
    TDbStatement q(m_db, error);
    // The statement is used only to reach the shared connection once it has been checked open.
    return q.isOpen() && TDrawLog::Head(q.database(), head, error);
}

// Every row, invalidated ones included, in insertion order by ID.
bool TWinnerStore::reportRows(QList<TWinner>* out, TDbError* error) const
{
    TDbStatement q(m_db, error);
    if (!q.exec(
            QStringLiteral("SELECT ID, PrizeID, Prize, PrizeName, Number, Added, DateTime, BatchNo, Invalid, Receive "
                           "FROM winners ORDER BY ID"))) {
        return false;
    }
    out->clear();
    while (q.next()) {
        TWinner w;
        w.ID = q.id(0);
        w.PrizeID = q.integer(1);
        w.Prize = q.text(2);
        w.PrizeName = q.text(3);
        w.Number = q.text(4);
        w.Added = q.boolean(5);
        w.DateTime = q.dateTime(6);
        w.BatchNo = q.integer(7);
        w.Invalid = q.boolean(8);
        w.Receive = q.boolean(9);
        out->append(w);
    }
    return true;
}
