// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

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

// Write-ahead note for those changes. It is written before the database
// change and removed once prizes.cfg holds the new counts. Finding it at the
// next start means the program stopped in between: the winner rows then tell
// which side of the database commit it stopped on, and the counts are set to
// match them.
class TDrawJournal
{
public:
    explicit TDrawJournal(QString fileName);

    static QString fileNameIn(const QString& dataFolder);
    QString fileName() const { return m_fileName; }

    bool begin(const QList<TDrawJournalEntry>& entries, QString* error);
    bool end(QString* error);

    // Repairs the counts after an interrupted change and removes the note.
    // *repaired (optional) lists the prizes whose count was corrected. A
    // prize whose rows match neither side, or that is no longer at its index,
    // is left alone.
    bool Recover(TPrizes& prizes, TIniFileEx& prizeFile, const TLotteryDatabase& db, QStringList* repaired,
                 QString* error);

    // Winner rows stored for a prize index, invalidated ones included.
    static bool CountPrizeRows(const TLotteryDatabase& db, int prizeIndex, int* count, QString* error);

private:
    QString m_fileName;
};
