// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TIniFileEx;
class TLotteryDatabase;

// A change of a prize's winner rows and of its drawn count (Accumul) that
// must end up together. The winner rows live in the database, the count in
// prizes.cfg; no single write covers both.
struct TDrawJournalEntry
{
    int PrizeIndex = 0;
    QString Prize; // title, to notice a prize list that changed meanwhile
    int RowsBefore = 0;
    int RowsAfter = 0;
    int AccumulBefore = 0;
    int AccumulAfter = 0;
};

// A stored round's block for History.txt, kept until the file holds it.
struct TDrawJournalRound
{
    int PrizeIndex = 0;
    QString Prize;
    int BatchNo = 0;
    bool Added = false;
    QDateTime When;
    QStringList Numbers;
};

// Write-ahead note for those changes. It is written before the database
// change and removed once prizes.cfg holds the new counts and History.txt the
// round. Finding it at the next start means the program stopped in between
// (or a file could not be written): the winner rows then tell which side of
// the database commit each change stopped on, the counts are set to match
// them and a stored round missing from History.txt is added to it.
//
// A change that could not be settled stays in the note: the next change adds
// its own entries to it (replacing an older entry of the same prize, whose
// count it carries on from), so no unsettled change is ever forgotten.
class TDrawJournal
{
public:
    explicit TDrawJournal(QString fileName);

    static QString fileNameIn(const QString& dataFolder);
    QString fileName() const { return m_fileName; }

    // Adds the entries (and the round, when given) to what the note holds.
    bool begin(const QList<TDrawJournalEntry>& entries, QString* error, const TDrawJournalRound* round = nullptr);
    // The database change after begin() did not happen: the note goes back to
    // what it held before.
    bool cancel(QString* error);
    // Everything is settled: the note goes.
    bool end(QString* error);

    // Repairs the counts and History.txt after an interrupted change and
    // removes the note. *repaired (optional) lists the prizes whose count was
    // corrected. A prize whose rows match neither side, or that is no longer
    // at its index, is left alone. historyLines (optional) are the lines in
    // memory, kept in step with the file.
    bool Recover(TPrizes& prizes, TIniFileEx& prizeFile, const TLotteryDatabase& db, QStringList* historyLines,
                 const QString& historyFile, QStringList* repaired, QString* error);

    // Winner rows stored for a prize index, invalidated ones included.
    static bool CountPrizeRows(const TLotteryDatabase& db, int prizeIndex, int* count, QString* error);

private:
    struct TNote
    {
        QList<TDrawJournalEntry> entries;
        QList<TDrawJournalRound> rounds;
        bool isEmpty() const { return entries.isEmpty() && rounds.isEmpty(); }
    };
    bool read(TNote* note, QString* error) const;
    bool write(const TNote& note, QString* error) const;

    QString m_fileName;
    TNote m_before; // the note as begin() found it
};
