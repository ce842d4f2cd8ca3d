// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TWinnerRecorder.h"

#include "core/db/TLotteryDatabase.h"
#include "core/db/TWinnerStore.h"
#include "core/prizes/PrizeFile.h"
#include "core/records/TDrawHistory.h"
#include "draw/task/TDrawJournal.h"
#include "storage/TIniFileEx.h"

// Copies the environment; its pointers must be non-null, which Q_ASSERT checks only in debug
// builds.
TWinnerRecorder::TWinnerRecorder(const TDrawEnvironment& env)
    : m_env(env)
{
    Q_ASSERT(m_env.database && m_env.prizes && m_env.prizeFile && m_env.historyLines);
}

// The steps run in a fixed order: journal entries from the current counts, journal begin, database
// change, prize counts, history, journal end. False comes only up to the database change; later
// failures become warnings with a true result.
bool TWinnerRecorder::Change(const QList<TCountChange>& changes, const std::function<bool(TDbError*)>& dbChange,
                             QString* error, QString* warning, const TDrawJournalRound* round)
{
    TPrizes& prizes = *m_env.prizes;
    QList<TDrawJournalEntry> entries;
    for (const TCountChange& c : changes) {
        TDrawJournalEntry e;
        e.PrizeIndex = c.PrizeIndex;
        e.Prize = prizes.at(c.PrizeIndex).Prize;
        // Rows are counted before anything changes, so the journal holds both the state before and
        // the state expected after.
        if (!TDrawJournal::CountPrizeRows(*m_env.database, c.PrizeIndex, &e.RowsBefore, error)) {
            return false;
        }
        // A clear expects 0 rows whatever RowsDelta says; otherwise 5 rows with a delta of 3
        // expect 8.
        e.RowsAfter = c.ClearsRows ? 0 : e.RowsBefore + c.RowsDelta;
        e.AccumulBefore = prizes.at(c.PrizeIndex).Accumul;
        e.AccumulAfter = c.AccumulAfter;
        entries << e;
    }
    TDrawJournal journal(TDrawJournal::fileNameIn(m_env.paths.DataPath));
    // A failing begin returns before the database is touched.
    if (!journal.begin(entries, error, round)) {
        return false;
    }
    TDbError dbError;
    if (!dbChange(&dbError)) {
        if (error) {
            *error = dbError.message;
        }
        // Older unsettled changes stay in the note.
        journal.cancel(nullptr);
        return false;
    }
    QStringList problems;
    bool countsWritten = true;
    // Every change is tried even after one fails, so one prize that cannot be written does not
    // keep the others from being written.
    for (const TCountChange& c : changes) {
        QString e;
        if (!UpdatePrizeAccumul(prizes, c.PrizeIndex, c.AccumulAfter, *m_env.prizeFile, &e)) {
            problems << e;
            countsWritten = false;
        }
    }
    bool historyWritten = true;
    if (round) {
        // The round's block is appended to the lines in memory before the save, so it stays there
        // even if the save fails.
        TDrawHistory::AppendRound(*m_env.historyLines, round->Prize, round->BatchNo, round->Numbers, round->Added,
                                  round->When);
        QString e;
        if (!TDrawHistory::Save(*m_env.historyLines, m_env.paths.HistoryFile, &e)) {
            problems << e;
            historyWritten = false;
        }
    }
    // Kept when a count or the history is missing from its file: the next
    // start settles it.
    QString e;
    // The journal is ended only when both the counts and the history were written.
    if (countsWritten && historyWritten && !journal.end(&e)) {
        problems << e;
    }
    // The warning is empty when nothing went wrong.
    if (warning) {
        *warning = problems.join(u'\n');
    }
    return true;
}

bool TWinnerRecorder::StoreRound(const TWinnerBatch& batch, const QStringList& numbers, const QJsonObject& logFields,
                                 QString* error, QString* warning)
{
    // The new drawn count is the current count plus the winners: 7 drawn and 3 new gives 10.
    const int count = int(numbers.size());
    const int accumul = m_env.prizes->at(batch.PrizeID).Accumul;
    const TDrawJournalRound round{batch.PrizeID, batch.Prize, batch.BatchNo, batch.Added, batch.DateTime, numbers};
    TWinnerStore store(*m_env.database);
    return Change(
        {{batch.PrizeID, count, false, accumul + count}},
        [&](TDbError* e) { return store.insertWinners(batch, numbers, e, logFields); }, error, warning, &round);
}

bool TWinnerRecorder::ClearWinners(int prizeIndex, QString* error, QString* warning)
{
    const TPrizes& prizes = *m_env.prizes;
    // Indexes at or past the number of prizes are refused; any negative index means every prize.
    if (prizeIndex >= prizes.size()) {
        if (error) {
            *error = QStringLiteral("奖项无效，请重新再试！");
        }
        return false;
    }
    QList<TCountChange> changes;
    for (int i = 0; i < prizes.size(); ++i) {
        if (prizeIndex < 0 || i == prizeIndex) {
            // Each prize that is cleared gets ClearsRows set and a drawn count of 0.
            changes.append({i, 0, true, 0});
        }
    }
    TWinnerStore store(*m_env.database);
    return Change(
        changes,
        [&](TDbError* e) {
            return prizeIndex < 0 ? store.deleteAllWinners(e) : store.deleteWinnersOfPrize(prizeIndex, e);
        },
        error, warning);
}

bool TWinnerRecorder::UndoLastBatch(QString* error, QString* warning)
{
    // The undone rows' count could not be written back into a refused file.
    if (m_env.prizeFile->hasError()) {
        *error = QStringLiteral("奖项文件有误，不能撤销：\n%1").arg(m_env.prizeFile->errorString());
        return false;
    }
    TWinnerStore store(*m_env.database);
    QList<TBatchWinner> rows;
    TDbError dbError;
    if (!store.latestBatch(&rows, &dbError)) {
        *error = dbError.message;
        return false;
    }
    if (rows.isEmpty()) {
        *error = QStringLiteral("没有可撤销的中奖记录");
        return false;
    }
    // The batch's prize and number are taken from its first row.
    const int prizeIndex = rows.first().PrizeID;
    const int batchNo = rows.first().BatchNo;
    const int count = int(rows.size());
    const auto remove = [&](TDbError* e) { return store.deleteBatch(prizeIndex, batchNo, e); };
    const TPrizes& prizes = *m_env.prizes;
    // A batch whose prize index is outside the current prizes is deleted with no journal and no
    // change of count.
    if (prizeIndex >= 0 && prizeIndex < prizes.size()) {
        // A count below zero would claim more places than the prize has.
        const int accumul = qMax(prizes.at(prizeIndex).Accumul - count, 0);
        return Change({{prizeIndex, -count, false, accumul}}, remove, error, warning);
    }
    if (!remove(&dbError)) {
        *error = dbError.message;
        return false;
    }
    return true;
}
