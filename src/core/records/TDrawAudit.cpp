// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/TDrawAudit.h"

#include "core/db/TDrawLog.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// More lines than an operator reads; the rest are counted.
constexpr int kMaxListed = 10;

// Adds problem lines up to kMaxListed. Later ones are only counted, and the destructor appends one
// summary line for them, so the summary always comes after that check's lines. Each check makes
// its own list, so the cap applies per check. The out pointer must not be null.
class TProblemList
{
public:
    explicit TProblemList(QStringList* out)
        : m_out(out)
    {
    }
    ~TProblemList()
    {
        if (m_hidden > 0) {
            m_out->append(QStringLiteral("……另有 %1 处同类问题").arg(m_hidden));
        }
    }
    // A copy would append the summary line a second time.
    TProblemList(const TProblemList&) = delete;
    TProblemList& operator=(const TProblemList&) = delete;

    void add(const QString& text)
    {
        if (m_listed < kMaxListed) {
            m_out->append(text);
            ++m_listed;
        } else {
            ++m_hidden;
        }
    }

private:
    QStringList* m_out;
    int m_listed = 0;
    int m_hidden = 0;
};

// Always returns false, so callers can return its result directly; the message carries the
// driver's error text.
bool queryFailed(const QSqlQuery& q, QString* error)
{
    if (error) {
        *error = QStringLiteral("抽奖数据库读取失败：%1").arg(q.lastError().text());
    }
    return false;
}

// One "round" event of the draw log. Ids and Numbers run in parallel, in the order of the event's
// winners array.
struct TLoggedRound
{
    qint64 Seq = 0;
    int PrizeId = 0;
    QString Prize;
    int BatchNo = 0;
    QString Time;
    bool Added = false;
    bool Verifiable = false;
    QString PoolHash;
    QList<qint64> Ids;
    QStringList Numbers;
};

struct TLoggedEvent
{
    qint64 Seq = 0;
    QJsonObject Data;
    QString Kind;
};

// Each entry's event is parsed as JSON. Text that is not a JSON object yields an empty object and
// an empty Kind, so that entry matches none of the kinds the checks look for.
bool loggedEvents(QSqlDatabase db, QList<TLoggedEvent>* events, QString* error)
{
    QList<TDrawLogEntry> entries;
    TDbError dbError;
    if (!TDrawLog::Entries(db, &entries, &dbError)) {
        if (error) {
            *error = dbError.message;
        }
        return false;
    }
    for (const TDrawLogEntry& e : std::as_const(entries)) {
        const QJsonObject o = QJsonDocument::fromJson(e.Event).object();
        events->append({e.Seq, o, o.value(u"event").toString()});
    }
    return true;
}

QList<TLoggedRound> loggedRounds(const QList<TLoggedEvent>& events)
{
    QList<TLoggedRound> rounds;
    for (const TLoggedEvent& e : events) {
        if (e.Kind != u"round") {
            continue;
        }
        TLoggedRound r;
        r.Seq = e.Seq;
        r.PrizeId = e.Data.value(u"prizeId").toInt();
        r.Prize = e.Data.value(u"prize").toString();
        r.BatchNo = e.Data.value(u"batch").toInt();
        r.Time = e.Data.value(u"time").toString();
        r.Added = e.Data.value(u"added").toBool();
        // Only rounds whose random field is exactly "chacha20" count as verifiable; CheckPools
        // checks only those.
        r.Verifiable = e.Data.value(u"random").toString() == u"chacha20";
        r.PoolHash = e.Data.value(u"poolHash").toString();
        for (const QJsonValue& w : e.Data.value(u"winners").toArray()) {
            const QJsonArray pair = w.toArray();
            // Each winner is an [id, number] pair. A missing element reads as 0 or as an empty
            // string.
            r.Ids << qint64(pair.at(0).toDouble());
            r.Numbers << pair.at(1).toString();
        }
        rounds << r;
    }
    return rounds;
}

// The fields are joined by line breaks so the keys stay distinct. For example, prize "A" batch 12
// gives "A\n12\n…", while prize "A1" batch 2 gives "A1\n2\n…".
QString roundKey(const QString& prize, int batch, const QString& time)
{
    return prize + u'\n' + QString::number(batch) + u'\n' + time;
}

QString describeRound(const QString& prize, int batch, const QString& time)
{
    return QStringLiteral("“%1”第 %2 批（%3）").arg(prize, QString::number(batch), time);
}

} // namespace

bool TDrawAudit::CheckPrizes(const TPrizes& prizes, QSqlDatabase db, QStringList* problems, QString* error)
{
    struct TTitleRows
    {
        QString Title;
        int Rows = 0;
    };
    // PrizeIDs in ascending order, each with the titles its winner rows carry, ordered by the
    // first winner of each title. Several titles under one id show that the prizes were reordered
    // or renamed.
    QMap<int, QList<TTitleRows>> byPosition;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Prize compares without case in the table, as titles do everywhere.
    if (!q.exec(QStringLiteral("SELECT PrizeID, Prize, COUNT(*) FROM winners GROUP BY PrizeID, Prize "
                               "ORDER BY PrizeID, MIN(ID)"))) {
        return queryFailed(q, error);
    }
    while (q.next()) {
        byPosition[q.value(0).toInt()].append({q.value(1).toString(), q.value(2).toInt()});
    }
    TProblemList out(problems);
    for (auto it = byPosition.cbegin(); it != byPosition.cend(); ++it) {
        const int position = it.key();
        // A position with no prize in the file, including a negative one, reports every title
        // found there, with the position counted from 1.
        if (position < 0 || position >= prizes.size()) {
            for (const TTitleRows& t : it.value()) {
                out.add(QStringLiteral("中奖记录中有 %1 名“%2”的中奖者（第 %3 个奖项），奖项文件中没有第 %3 个奖项")
                            .arg(QString::number(t.Rows), t.Title, QString::number(position + 1)));
            }
            continue;
        }
        const TPrize& p = prizes.at(position);
        for (const TTitleRows& t : it.value()) {
            // Titles are compared without regard to case, as IndexOfPrize and SavePrizes compare
            // them.
            if (t.Title.compare(p.Prize, Qt::CaseInsensitive) != 0) {
                out.add(QStringLiteral("奖项文件中第 %1 个奖项是“%2”，但这个位置的 %3 名中奖者抽的是“%4”"
                                       "（奖项的顺序或名称被改动过）")
                            .arg(QString::number(position + 1), p.Prize, QString::number(t.Rows), t.Title));
            }
        }
    }
    // The rows of all titles at a position are summed before comparing with Accumul. A prize with
    // Accumul above 0 and no rows at all counts 0 rows and is reported.
    for (qsizetype i = 0; i < prizes.size(); ++i) {
        int rows = 0;
        for (const TTitleRows& t : byPosition.value(int(i))) {
            rows += t.Rows;
        }
        const TPrize& p = prizes.at(i);
        if (p.Accumul != rows) {
            out.add(QStringLiteral("奖项“%1”记录已抽取 %2 名，但中奖记录中有 %3 名")
                        .arg(p.Prize, QString::number(p.Accumul), QString::number(rows)));
        }
    }
    // The return value says only whether the database could be read; problems found still return
    // true.
    return true;
}

QList<TDrawAudit::THistoryRound> TDrawAudit::HistoryRounds(const QStringList& lines)
{
    // The header must match exactly, with two spaces between fields and a full timestamp. A header
    // changed by hand no longer matches and is read as a winner line of the block before it.
    static const QRegularExpression header(QStringLiteral(
        "^ 奖项名称:(.*)  批次:(\\d+)  中奖人数:(\\d+)  中奖时间:(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)$"));
    // Separator lines of 81 dashes are skipped wherever they occur.
    const QString rule(81, u'-');
    const QString addedMark = QStringLiteral("(补抽)");
    QList<THistoryRound> rounds;
    THistoryRound* current = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line == rule) {
            continue;
        }
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            THistoryRound r;
            r.Prize = m.captured(1);
            r.BatchNo = m.captured(2).toInt();
            r.Count = m.captured(3).toInt();
            r.Time = m.captured(4);
            // The line number is counted from 1 for the messages.
            r.Line = i + 1;
            rounds << r;
            // current is set again right after each append, so it never points at an element that
            // the append may have moved.
            current = &rounds.last();
            continue;
        }
        // Lines before the first header belong to a block trimmed away.
        if (!current || line.isEmpty()) {
            continue;
        }
        // One leading space is dropped. A trailing "(补抽)" is cut off and marks the whole block as
        // added, even when only one line carries it.
        QString number = line.startsWith(u' ') ? line.mid(1) : line;
        if (number.endsWith(addedMark)) {
            number.chop(addedMark.size());
            current->Added = true;
        }
        current->Numbers << number;
    }
    return rounds;
}

bool TDrawAudit::CheckHistory(const QStringList& historyLines, QSqlDatabase db, QStringList* problems, QString* error)
{
    QList<TLoggedEvent> events;
    if (!loggedEvents(db, &events, error)) {
        return false;
    }
    const QList<TLoggedRound> logged = loggedRounds(events);
    const QList<THistoryRound> blocks = HistoryRounds(historyLines);

    // Times are compared as text, which orders them by time when they share the fixed-width form
    // that the header pattern requires.
    QString firstLogged;
    // A multi-hash, because several logged rounds may share a prize, batch and time. The pointers
    // point into logged, which is not changed after this.
    QMultiHash<QString, const TLoggedRound*> loggedByKey;
    for (const TLoggedRound& r : logged) {
        if (firstLogged.isEmpty() || r.Time < firstLogged) {
            firstLogged = r.Time;
        }
        loggedByKey.insert(roundKey(r.Prize, r.BatchNo, r.Time), &r);
    }
    QString firstBlock;
    QSet<QString> blockKeys;
    for (const THistoryRound& b : blocks) {
        if (firstBlock.isEmpty() || b.Time < firstBlock) {
            firstBlock = b.Time;
        }
        blockKeys.insert(roundKey(b.Prize, b.BatchNo, b.Time));
    }

    TProblemList out(problems);
    // Only when the log has rounds. Blocks older than the first logged round are skipped, because
    // the log does not cover them.
    if (!firstLogged.isEmpty()) {
        for (const THistoryRound& b : blocks) {
            if (b.Time < firstLogged) {
                continue;
            }
            const QList<const TLoggedRound*> candidates = loggedByKey.values(roundKey(b.Prize, b.BatchNo, b.Time));
            if (candidates.isEmpty()) {
                out.add(QStringLiteral("History.txt 第 %1 行：%2 不是抽奖日志中的任何一轮")
                            .arg(QString::number(b.Line), describeRound(b.Prize, b.BatchNo, b.Time)));
                continue;
            }
            bool same = false;
            for (const TLoggedRound* r : candidates) {
                // A block matches when any candidate has the same numbers in the same order and as
                // many as the header's count. The added flag is compared only when the block lists
                // numbers.
                same = same
                    || (r->Numbers == b.Numbers && r->Numbers.size() == b.Count
                        && (b.Numbers.isEmpty() || r->Added == b.Added));
            }
            if (!same) {
                // The message names only the first candidate's sequence number.
                out.add(QStringLiteral("History.txt 第 %1 行：%2 的中奖者与抽奖日志第 %3 条记录不符")
                            .arg(QString::number(b.Line), describeRound(b.Prize, b.BatchNo, b.Time),
                                 QString::number(candidates.first()->Seq)));
            }
        }
    }
    for (const TLoggedRound& r : logged) {
        // Rounds before the file's first block may have been trimmed away.
        if (!firstBlock.isEmpty() && r.Time < firstBlock) {
            continue;
        }
        // The reverse direction: a logged round that has no block with the same prize, batch and
        // time.
        if (!blockKeys.contains(roundKey(r.Prize, r.BatchNo, r.Time))) {
            out.add(QStringLiteral("抽奖日志第 %1 条记录 %2 不在 History.txt 中")
                        .arg(QString::number(r.Seq), describeRound(r.Prize, r.BatchNo, r.Time)));
        }
    }
    return true;
}

bool TDrawAudit::CheckWinnerCandidates(QSqlDatabase db, QStringList* problems, QString* error)
{
    QList<TLoggedEvent> events;
    if (!loggedEvents(db, &events, error)) {
        return false;
    }
    // Which round wrote each row, and the removals logged since.
    QHash<qint64, qint64> roundOfRow;
    qint64 lastListRemoval = 0;
    QHash<QString, qint64> lastNumberRemoval;
    for (const TLoggedEvent& e : std::as_const(events)) {
        if (e.Kind == u"round") {
            for (const QJsonValue& w : e.Data.value(u"winners").toArray()) {
                // Each winner row id maps to the sequence number of the round that wrote it; a
                // later round writing the same id replaces the earlier entry.
                roundOfRow.insert(qint64(w.toArray().at(0).toDouble()), e.Seq);
            }
        } else if (e.Kind == u"list clear" || e.Kind == u"list deleted" || e.Kind == u"memos merged") {
            // Any list clear, list deletion or memo merge could remove any candidate, so only the
            // latest one matters.
            lastListRemoval = e.Seq;
        } else if (e.Kind == u"candidate deleted" || e.Kind == u"candidate changed") {
            const QString number = e.Data.value(e.Kind == u"candidate deleted" ? u"number" : u"from").toString();
            // Numbers are case-folded so that a removal matches regardless of case. For a change,
            // the old number ("from") is the one that left the list.
            lastNumberRemoval.insert(number.toCaseFolded(), e.Seq);
        }
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Winner rows whose number has no row in users.
    if (!q.exec(QStringLiteral("SELECT w.ID, w.Number, w.Prize, w.BatchNo FROM winners w WHERE NOT EXISTS "
                               "(SELECT 1 FROM users u WHERE u.Number = w.Number) ORDER BY w.ID"))) {
        return queryFailed(q, error);
    }
    TProblemList out(problems);
    while (q.next()) {
        const qint64 id = q.value(0).toLongLong();
        const QString number = q.value(1).toString();
        const auto round = roundOfRow.constFind(id);
        // Rows the log took over (an older file, a migration) came with
        // candidates whose history it never saw.
        if (round == roundOfRow.cend()) {
            continue;
        }
        // A removal logged after the round that wrote the row explains why the candidate is
        // missing. A number with no logged removal reads as 0 here.
        if (lastListRemoval > *round || lastNumberRemoval.value(number.toCaseFolded()) > *round) {
            continue;
        }
        out.add(QStringLiteral("中奖者“%1”（“%2”第 %3 批）已不在抽奖名单中，抽奖日志中没有删除它的记录")
                    .arg(number, q.value(2).toString(), QString::number(q.value(3).toInt())));
    }
    return true;
}

bool TDrawAudit::CheckPools(QSqlDatabase db, QStringList* problems, QString* error)
{
    QList<TLoggedEvent> events;
    if (!loggedEvents(db, &events, error)) {
        return false;
    }
    const QList<TLoggedRound> rounds = loggedRounds(events);
    QSet<QString> stored;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // When the draw_pool table is missing, or this query fails, stored stays empty and every
        // verifiable round is reported. finish() releases this result before q runs its next
        // statement.
        const bool hasTable =
            q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'draw_pool'"))
            && q.next();
        q.finish();
        if (hasTable) {
            if (!q.exec(QStringLiteral("SELECT Hash FROM draw_pool"))) {
                return queryFailed(q, error);
            }
            while (q.next()) {
                stored.insert(q.value(0).toString());
            }
        }
    }
    TProblemList out(problems);
    for (const TLoggedRound& r : rounds) {
        // Only rounds that name a pool the database no longer holds are reported; rounds that are
        // not verifiable are never checked.
        if (r.Verifiable && !stored.contains(r.PoolHash)) {
            out.add(QStringLiteral("抽奖日志第 %1 条记录 %2 的抽奖名单（抽奖池）已不在数据库中，无法用种子重算")
                        .arg(QString::number(r.Seq), describeRound(r.Prize, r.BatchNo, r.Time)));
        }
    }
    return true;
}

// Empty when no prize has winners drawn and History.txt has no rounds. For example, prizes with
// Accumul 3 and 2 give a total of 5, followed by the two named counts.
QString TDrawAudit::WinnersRecordedOutside(const TPrizes& prizes, const QStringList& historyLines)
{
    QStringList drawn;
    int total = 0;
    for (const TPrize& p : prizes) {
        if (p.Accumul > 0) {
            drawn << QStringLiteral("“%1”%2 名").arg(p.Prize, QString::number(p.Accumul));
            total += p.Accumul;
        }
    }
    QStringList parts;
    if (total > 0) {
        parts << QStringLiteral("奖项文件记录已抽出 %1 名中奖者（%2）")
                     .arg(QString::number(total), drawn.join(QStringLiteral("，")));
    }
    const qsizetype rounds = HistoryRounds(historyLines).size();
    if (rounds > 0) {
        parts << QStringLiteral("History.txt 中有 %1 轮抽奖记录").arg(rounds);
    }
    return parts.join(QStringLiteral("，"));
}
