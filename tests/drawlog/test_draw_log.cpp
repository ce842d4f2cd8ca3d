// SPDX-License-Identifier: GPL-3.0-or-later
// The draw log: a whole task checks out, and any change to an entry or a
// winner row, a removed or reordered entry, or a failed recording is found
// and blamed on the right entry.
#include "DrawTestFixture.h"

#include "core/db/TDrawLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs draws against a database whose draw_log entries are chained by hash, then checks, tampers
// with and reads back that log through TDrawLog.
class DrawLogTest : public DrawTest
{
protected:
    // Two prizes (drawn from the last): rounds, an undo, a round again, then invalidate, restore
    // and hand out prizes in the winner manager.
    void runTask()
    {
        // The last prize is drawn first: 二等奖 in two rounds of 2, then 一等奖 in rounds of 3, one of
        // which is undone, so 2 + 2 + 3 = 7 winner rows remain.
        m_prizes = {prize(QStringLiteral("一等奖"), 6, 3), prize(QStringLiteral("二等奖"), 4, 2)};
        addCandidates(30);
        TDrawTask& t = task();
        ASSERT_TRUE(t.OpenCurrentTask());
        playRound();
        continueRound();
        playRound();
        continueRound();
        playRound();
        QString error;
        ASSERT_TRUE(t.UndoLastBatch(&error)) << error.toStdString();
        playRound();
        TWinnerStore store(*m_db);
        QList<TWinner> rows;
        ASSERT_TRUE(store.reportRows(&rows));
        ASSERT_EQ(rows.size(), 7);
        // Invalidating row 1, restoring it and then invalidating row 4 gives three "invalidate"
        // entries; the receive flag on row 0 gives one "received".
        ASSERT_TRUE(store.setWinnerInvalid(rows.at(1).ID, true));
        ASSERT_TRUE(store.setWinnerInvalid(rows.at(1).ID, false));
        ASSERT_TRUE(store.setWinnerInvalid(rows.at(4).ID, true));
        ASSERT_TRUE(store.setWinnerReceive(rows.at(0).ID, true));
    }

    // EXPECT rather than ASSERT because the helper returns a value; on failure the list comes back
    // empty.
    QList<TDrawLogEntry> entries()
    {
        QList<TDrawLogEntry> out;
        TDbError error;
        EXPECT_TRUE(TDrawLog::Entries(m_db->connection(), &out, &error)) << error.message.toStdString();
        return out;
    }

    // The "event" field of each entry, in log order.
    QStringList kinds()
    {
        QStringList out;
        for (const TDrawLogEntry& e : entries()) {
            out << QJsonDocument::fromJson(e.Event).object().value(u"event").toString();
        }
        return out;
    }

    TDrawLogCheck verify() { return TDrawLog::Verify(m_db->connection()); }

    // Tampering goes round the program: the triggers that keep the table
    // append-only are dropped first.
    void allowTampering()
    {
        // With these triggers dropped, UPDATE and DELETE on draw_log succeed, which the first test
        // shows they do not otherwise.
        exec(QStringLiteral("DROP TRIGGER draw_log_no_update"));
        exec(QStringLiteral("DROP TRIGGER draw_log_no_delete"));
    }

    // The column name is spliced into the SQL, since a name cannot be a bound value; the value and
    // Seq are bound. Callers pass only fixed column names.
    void setBlob(qint64 seq, const QString& column, const QVariant& value)
    {
        QSqlQuery q(m_db->connection());
        ASSERT_TRUE(q.prepare(u"UPDATE draw_log SET " % column % u" = ? WHERE Seq = ?"));
        q.addBindValue(value);
        q.addBindValue(seq);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

TEST_F(DrawLogTest, AWholeTaskChecksOutAndEveryChangeOfWinnersIsAnEntry)
{
    runTask();
    // Stops here if runTask failed, since its ASSERTs ended only the helper.
    ASSERT_FALSE(HasFailure());
    const TDrawLogCheck check = verify();
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();
    const QList<TDrawLogEntry> all = entries();
    EXPECT_EQ(check.Entries, all.size());
    // The head is the last entry's hash, and TDrawLog::Head reports the same value.
    EXPECT_EQ(check.Head, all.last().Hash);
    QString head;
    ASSERT_TRUE(TDrawLog::Head(m_db->connection(), &head, nullptr));
    EXPECT_EQ(head, check.Head);

    QStringList changes = kinds();
    // Opens are counted apart because their number varies: the undo adds another one.
    changes.removeAll(QStringLiteral("task opened"));
    EXPECT_EQ(changes,
              (QStringList{QStringLiteral("log started"), QStringLiteral("candidates added"), QStringLiteral("round"),
                           QStringLiteral("round"), QStringLiteral("round"), QStringLiteral("undo"),
                           QStringLiteral("round"), QStringLiteral("invalidate"), QStringLiteral("invalidate"),
                           QStringLiteral("invalidate"), QStringLiteral("received")}));
    EXPECT_GE(kinds().count(QStringLiteral("task opened")), 2) << "the undo reopens the task";

    // A round entry holds the pool and the winners in screen order with
    // their row ids.
    const QJsonObject round = QJsonDocument::fromJson(all.at(kinds().indexOf(QStringLiteral("round"))).Event).object();
    EXPECT_EQ(round.value(u"poolSize").toInt(), 30);
    EXPECT_EQ(round.value(u"poolHash").toString().size(), 64);
    EXPECT_EQ(round.value(u"random").toString(), QStringLiteral("seeded"));
    EXPECT_EQ(round.value(u"winners").toArray().size(), 2);
    QStringList logged;
    for (const QJsonValue& w : round.value(u"winners").toArray()) {
        // Each winner is a pair; element 1 is the number, and element 0 is the row id that the
        // blame test reads.
        logged << w.toArray().at(1).toString();
    }
    QStringList firstBatch;
    QSqlQuery q(m_db->connection());
    // PrizeID 1 and BatchNo 1 select that first batch; ORDER BY ID gives insertion order, which
    // must match the logged screen order.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Number FROM winners WHERE PrizeID = 1 AND BatchNo = 1 ORDER BY ID")));
    while (q.next()) {
        firstBatch << q.value(0).toString();
    }
    EXPECT_EQ(logged, firstBatch);

    // The program itself cannot change or remove an entry.
    QSqlQuery change(m_db->connection());
    // Both statements fail while the log's triggers are in place.
    EXPECT_FALSE(change.exec(QStringLiteral("UPDATE draw_log SET Time = 'x' WHERE Seq = 1")));
    EXPECT_FALSE(change.exec(QStringLiteral("DELETE FROM draw_log WHERE Seq = 1")));
}

// Flips the lowest bit of one byte at a time in the Event, Time and Hash of every entry, e.g. '0'
// (0x30) becomes '1' (0x31). Each flip must fail verification and be blamed on that entry's Seq.
TEST_F(DrawLogTest, ChangingAnySingleByteOfAnyEntryIsFoundAtThatEntry)
{
    runTask();
    allowTampering();
    const QList<TDrawLogEntry> all = entries();
    ASSERT_TRUE(verify().Ok);
    int trials = 0;
    for (const TDrawLogEntry& e : all) {
        const QByteArray hash = e.Hash.toLatin1();
        const QByteArray time = e.Time.toLatin1();
        struct TField
        {
            const char* column;
            // A reference to e.Event or to the hash and time copies, all of which outlive the
            // field loop.
            const QByteArray& bytes;
        };
        for (const TField& field : {TField{"Event", e.Event}, TField{"Time", time}, TField{"Hash", hash}}) {
            for (qsizetype i = 0; i < field.bytes.size(); ++i) {
                QByteArray changed = field.bytes;
                changed[i] = char(changed[i] ^ 0x01);
                const QString column = QString::fromLatin1(field.column);
                // Event is written back as bytes, and Time and Hash as Latin-1 text, the types
                // they were read as.
                setBlob(e.Seq, column, column == u"Event" ? QVariant(changed) : QVariant(QString::fromLatin1(changed)));
                const TDrawLogCheck check = verify();
                ASSERT_FALSE(check.Ok) << field.column << " byte " << i << " of entry " << e.Seq;
                ASSERT_EQ(check.BadSeq, e.Seq) << field.column << " byte " << i << ": " << check.Problem.toStdString();
                ++trials;
            }
            // The field is put back before the next field is tried, so only one byte differs from
            // the log at any time.
            setBlob(e.Seq, QString::fromLatin1(field.column),
                    QString::fromLatin1(field.column) == u"Event" ? QVariant(field.bytes)
                                                                  : QVariant(QString::fromLatin1(field.bytes)));
        }
    }
    EXPECT_TRUE(verify().Ok) << "every entry was put back";
    // More than 1000 trials shows the loops ran over the whole log.
    EXPECT_GT(trials, 1000);
}

// Each of the nine columns of each of the 7 rows is changed by the smallest step inside a
// savepoint. The problem text must name the column, and the blame must fall on the round that
// wrote the row or on the flag entry whose "id" is the row.
TEST_F(DrawLogTest, ChangingAnyColumnOfAnyWinnerRowIsBlamedOnTheEntryThatSetIt)
{
    runTask();
    const QStringList columns = {QStringLiteral("PrizeID"), QStringLiteral("Prize"),   QStringLiteral("PrizeName"),
                                 QStringLiteral("Number"),  QStringLiteral("Added"),   QStringLiteral("DateTime"),
                                 QStringLiteral("BatchNo"), QStringLiteral("Invalid"), QStringLiteral("Receive")};
    QList<qint64> ids;
    QSqlQuery q(m_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID FROM winners ORDER BY ID")));
    while (q.next()) {
        ids << q.value(0).toLongLong();
    }
    ASSERT_EQ(ids.size(), 7);
    const QList<TDrawLogEntry> all = entries();
    for (qint64 id : ids) {
        for (const QString& column : columns) {
            // Flags (0 or 1) toggle by 1 - x; other numbers go up by 1; text has its last
            // character replaced by the next code point, so '0007' becomes '0008'.
            const bool flag = column == u"Added" || column == u"Invalid" || column == u"Receive";
            const bool number = flag || column == u"PrizeID" || column == u"BatchNo";
            // One character or one unit off: the smallest change there is.
            const QString change = flag ? u"%1 = 1 - %1"_qs.arg(column)
                : number                ? u"%1 = %1 + 1"_qs.arg(column)
                         : u"%1 = substr(%1, 1, length(%1) - 1) || char(unicode(substr(%1, -1)) + 1)"_qs.arg(column);
            // verify runs inside the savepoint and sees the change; the rollback then restores the
            // row before the next column is tried.
            exec(u"SAVEPOINT tamper"_qs);
            exec(u"UPDATE winners SET "_qs % change % u" WHERE ID = "_qs % QString::number(id));
            const TDrawLogCheck check = verify();
            exec(u"ROLLBACK TO tamper"_qs);
            exec(u"RELEASE tamper"_qs);
            ASSERT_FALSE(check.Ok) << column.toStdString() << " of row " << id;
            EXPECT_TRUE(check.Problem.contains(column)) << check.Problem.toStdString();
            // The blamed entry is the one that wrote the row or its flag.
            ASSERT_GT(check.BadSeq, 0) << check.Problem.toStdString();
            // Entries are looked up at BadSeq - 1, which relies on Seq starting at 1 with no gaps.
            const QJsonObject blamed = QJsonDocument::fromJson(all.at(check.BadSeq - 1).Event).object();
            const QString kind = blamed.value(u"event").toString();
            if (kind == u"round") {
                bool found = false;
                for (const QJsonValue& w : blamed.value(u"winners").toArray()) {
                    found = found || qint64(w.toArray().at(0).toDouble()) == id;
                }
                EXPECT_TRUE(found) << "row " << id << " blamed on a round without it";
            } else {
                EXPECT_EQ(qint64(blamed.value(u"id").toDouble()), id) << kind.toStdString();
            }
        }
    }
    EXPECT_TRUE(verify().Ok);
}

// Each case runs in a savepoint and is rolled back. A badSeq of -1 skips the blame check and
// relies on the problem text alone.
TEST_F(DrawLogTest, RemovedReorderedAndForeignRowsAreFound)
{
    runTask();
    allowTampering();
    const QList<TDrawLogEntry> all = entries();
    const qint64 lastRound = all.at(kinds().lastIndexOf(QStringLiteral("round"))).Seq;
    struct TCase
    {
        const char* what;
        QStringList statements;
        qint64 badSeq; // -1: any entry or none, the problem text names the row
        const char* mentions;
    };
    // The highest winner ID belongs to the last round, which is blamed for its loss; the added row
    // with PrizeID 0 and BatchNo 9 was written by no entry; cutting the log at the last round
    // leaves that round's winners with no entry.
    const TCase cases[] = {
        {"an entry removed", {u"DELETE FROM draw_log WHERE Seq = 4"_qs}, 4, "缺失"},
        {"two entries swapped",
         {u"UPDATE draw_log SET Seq = -1 WHERE Seq = 3"_qs, u"UPDATE draw_log SET Seq = 3 WHERE Seq = 4"_qs,
          u"UPDATE draw_log SET Seq = 4 WHERE Seq = -1"_qs},
         3,
         "哈希"},
        {"a winner row removed",
         {u"DELETE FROM winners WHERE ID = (SELECT MAX(ID) FROM winners)"_qs},
         lastRound,
         "已不在"},
        {"a winner row added",
         {u"INSERT INTO winners (PrizeID, Prize, Number, BatchNo) VALUES (0, '一等奖', '0030', 9)"_qs},
         -1,
         "不属于"},
        {"the log cut off before the last round",
         {u"DELETE FROM draw_log WHERE Seq >= %1"_qs.arg(lastRound)},
         -1,
         "中奖记录"},
    };
    for (const TCase& c : cases) {
        exec(u"SAVEPOINT tamper"_qs);
        for (const QString& sql : c.statements) {
            exec(sql);
        }
        const TDrawLogCheck check = verify();
        exec(u"ROLLBACK TO tamper"_qs);
        exec(u"RELEASE tamper"_qs);
        EXPECT_FALSE(check.Ok) << c.what;
        if (c.badSeq >= 0) {
            EXPECT_EQ(check.BadSeq, c.badSeq) << c.what << ": " << check.Problem.toStdString();
        }
        EXPECT_TRUE(check.Problem.contains(QString::fromUtf8(c.mentions)))
            << c.what << ": " << check.Problem.toStdString();
    }
    EXPECT_TRUE(verify().Ok);
}

// A file without the log tables: two 一等奖 winners, one of them invalid. Opening it must start the
// log with one entry holding both, a second open adds nothing, and later changes are logged as
// usual.
TEST_F(DrawLogTest, AnOlderFileStartsItsLogFromTheWinnersItHas)
{
    // A file from before the log: winners, no log tables.
    exec(u"DROP TABLE draw_log"_qs);
    exec(u"DROP TABLE draw_pool"_qs);
    exec(u"INSERT INTO winners (PrizeID, Prize, PrizeName, Number, DateTime, BatchNo) "
         u"VALUES (0, '一等奖', '电视', '0007', '2023-01-20 19:00:00', 1)"_qs);
    exec(u"INSERT INTO winners (PrizeID, Prize, PrizeName, Number, DateTime, BatchNo, Invalid) "
         u"VALUES (0, '一等奖', '电视', '0008', '2023-01-20 19:00:00', 1, 1)"_qs);
    // Closed and opened again so the open path finds the log tables missing and starts the log.
    m_db->close();
    QString error;
    ASSERT_TRUE(m_db->open(m_paths.DatabaseFile, &error)) << error.toStdString();
    // Only the start entry exists, and it holds both winners, the invalid one included.
    ASSERT_EQ(kinds(), QStringList{u"log started"_qs});
    EXPECT_EQ(QJsonDocument::fromJson(entries().first().Event).object().value(u"winners").toArray().size(), 2);
    TDrawLogCheck check = verify();
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();

    // Opening again adds nothing; changes after the start are logged as usual.
    m_db->close();
    ASSERT_TRUE(m_db->open(m_paths.DatabaseFile, &error)) << error.toStdString();
    EXPECT_EQ(entries().size(), 1);
    QList<TWinner> rows;
    ASSERT_TRUE(TWinnerStore(*m_db).reportRows(&rows));
    ASSERT_TRUE(TWinnerStore(*m_db).setWinnerInvalid(rows.at(1).ID, false));
    check = verify();
    EXPECT_TRUE(check.Ok) << check.Problem.toStdString();
    // A plain SQL edit of a row that the start entry recorded is blamed on Seq 1.
    exec(u"UPDATE winners SET Number = '0009' WHERE ID = %1"_qs.arg(rows.at(0).ID));
    check = verify();
    EXPECT_FALSE(check.Ok);
    EXPECT_EQ(check.BadSeq, 1) << check.Problem.toStdString();
}

// A failure while recording must roll back the whole round and its log entry, tell the user, keep
// the log valid, and let the next press store the round.
TEST_F(DrawLogTest, AFailedRecordingLeavesNeitherWinnersNorEntry)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 9, 3)};
    addCandidates(30);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    // After this first round and its continue, winners holds 3 rows.
    playRound();
    continueRound();
    struct TCase
    {
        const char* what;
        QString trigger;
    };
    // The round's second row fails, or the entry after all rows fails.
    const TCase cases[] = {
        {"a winner row fails",
         u"CREATE TEMP TRIGGER fault BEFORE INSERT ON winners WHEN (SELECT count(*) FROM winners) = 4 "
         u"BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_qs},
        {"the log entry fails",
         u"CREATE TEMP TRIGGER fault BEFORE INSERT ON draw_log BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_qs},
    };
    for (const TCase& c : cases) {
        const int winnersBefore = queryInt(u"SELECT count(*) FROM winners"_qs);
        const int entriesBefore = queryInt(u"SELECT count(*) FROM draw_log"_qs);
        // In the first case, before the round's first insert count is 3 and the row goes in;
        // before the second it is 4 and the insert aborts, so the first row must be rolled back
        // too.
        exec(c.trigger);
        m_view.messages.clear();
        playRound();
        // Dropped before the checks so the retry can write.
        exec(u"DROP TRIGGER fault"_qs);
        EXPECT_EQ(queryInt(u"SELECT count(*) FROM winners"_qs), winnersBefore) << c.what;
        EXPECT_EQ(queryInt(u"SELECT count(*) FROM draw_log"_qs), entriesBefore) << c.what;
        ASSERT_FALSE(m_view.messages.isEmpty()) << c.what;
        EXPECT_TRUE(m_view.messages.last().startsWith(u"保存中奖数据失败"_qs)) << m_view.messages.last().toStdString();
        const TDrawLogCheck check = verify();
        EXPECT_TRUE(check.Ok) << c.what << ": " << check.Problem.toStdString();
        // The stop can be pressed again and stores the round.
        m_clock.advance(1000);
        t.MainButtonClick();
        EXPECT_EQ(queryInt(u"SELECT count(*) FROM winners"_qs), winnersBefore + 3) << c.what;
        // Readies the next round of the prize for the next case.
        continueRound();
    }
    EXPECT_TRUE(verify().Ok);

    // The winner manager's flags fail the same way: the row keeps its value.
    QList<TWinner> rows;
    ASSERT_TRUE(TWinnerStore(*m_db).reportRows(&rows));
    exec(u"CREATE TEMP TRIGGER fault BEFORE INSERT ON draw_log BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_qs);
    TDbError error;
    EXPECT_FALSE(TWinnerStore(*m_db).setWinnerInvalid(rows.first().ID, true, &error));
    EXPECT_FALSE(TWinnerStore(*m_db).deleteBatch(0, 1, &error));
    exec(u"DROP TRIGGER fault"_qs);
    EXPECT_EQ(queryInt(u"SELECT count(*) FROM winners WHERE Invalid"_qs), 0);
    EXPECT_EQ(queryInt(u"SELECT count(*) FROM winners"_qs), rows.size());
    EXPECT_TRUE(verify().Ok);
}

// One list of three numbers is added, cleared, added again and deleted: four entries, each with
// count 3 and the same numbersHash, so the hash depends only on the numbers, not on whether they
// came or went.
TEST_F(DrawLogTest, ListChangesAndThePrizeFileAreLoggedWithTheHashOfTheirNumbers)
{
    TCandidateStore store(*m_db);
    int listId = 0;
    ASSERT_TRUE(store.addGroup(u"市场部"_qs, &listId));
    QList<TCandidate> rows;
    for (const QString& n : {u"张三"_qs, u"李四"_qs, u"M003"_qs}) {
        TCandidate c;
        c.Number = n;
        c.Group_ID = listId;
        rows << c;
    }
    int added = 0;
    ASSERT_TRUE(store.addCandidates(rows, &added));
    const QString hash = TDrawLog::NumbersHash({u"张三"_qs, u"李四"_qs, u"M003"_qs});
    ASSERT_TRUE(store.clearGroup(listId));
    ASSERT_TRUE(store.addCandidates(rows, &added));
    ASSERT_TRUE(store.deleteGroup(listId));

    QList<QJsonObject> listEvents;
    for (const TDrawLogEntry& e : entries()) {
        const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        if (o.value(u"event").toString() != u"log started") {
            listEvents << o;
        }
    }
    ASSERT_EQ(listEvents.size(), 4);
    const char* const kinds[] = {"candidates added", "list clear", "candidates added", "list deleted"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(listEvents.at(i).value(u"event").toString(), QString::fromLatin1(kinds[i]));
        EXPECT_EQ(listEvents.at(i).value(u"count").toInt(), 3) << kinds[i];
        EXPECT_EQ(listEvents.at(i).value(u"numbersHash").toString(), hash) << kinds[i];
    }
    // The clear names its one list; the addition names its lists as an array.
    EXPECT_EQ(listEvents.at(1).value(u"list").toInt(), listId);
    EXPECT_EQ(listEvents.at(0).value(u"lists").toArray(), QJsonArray{listId});

    // A list change whose entry cannot be written does not happen.
    exec(u"CREATE TEMP TRIGGER fault BEFORE INSERT ON draw_log BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_qs);
    TDbError error;
    EXPECT_FALSE(store.addCandidates(rows, &added, &error));
    EXPECT_FALSE(store.clearGroup(TLotteryDatabase::kDefaultGroupId, &error));
    exec(u"DROP TRIGGER fault"_qs);
    // users stays empty: the list was deleted and the failed addition put no row back.
    EXPECT_EQ(queryInt(u"SELECT count(*) FROM users"_qs), 0);

    // Opening a task records the prize file it runs on.
    m_prizes = {prize(QStringLiteral("一等奖"), 3, 3)};
    addCandidates(5);
    ASSERT_TRUE(task().OpenCurrentTask());
    QFile prizeFile(m_paths.PrizeFile);
    ASSERT_TRUE(prizeFile.open(QIODevice::ReadOnly));
    // The last entry is the task open; its prizesHash is the SHA-256 hex digest of the prize
    // file's bytes as read back.
    const QJsonObject opened = QJsonDocument::fromJson(entries().last().Event).object();
    EXPECT_EQ(opened.value(u"event").toString(), u"task opened"_qs);
    EXPECT_EQ(opened.value(u"prizesHash").toString(), TDrawLog::Sha256Hex(prizeFile.readAll()));
    EXPECT_TRUE(verify().Ok);
}

} // namespace
