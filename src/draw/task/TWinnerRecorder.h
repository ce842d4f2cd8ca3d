// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/db/TDbError.h"
#include "draw/task/TDrawEnvironment.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TDrawJournalRound;
struct TWinnerBatch;

// Stores and removes winners so that the database, prizes.cfg and
// History.txt agree after any stop: a write-ahead note (TDrawJournal) first,
// then one database transaction, then the prizes' drawn counts in
// prizes.cfg, then the round in History.txt, and the note goes once all of
// them hold. A count or history block that could not be written keeps the
// note; the next start settles it (TDrawJournal::Recover).
class TWinnerRecorder
{
public:
    // A change of winner rows with the drawn count that goes with it.
    struct TCountChange
    {
        int PrizeIndex = 0;
        int RowsDelta = 0; // rows the change adds (negative: removes)
        bool ClearsRows = false; // the change removes all the prize's rows
        int AccumulAfter = 0;
    };

    // Works on the environment's database, prizes, prize file, history lines
    // and data folder; none of them is owned.
    explicit TWinnerRecorder(const TDrawEnvironment& env);

    // Runs the database change with the journal around it, then writes the
    // counts and the round's history block (when given). False (nothing
    // changed) when the database change failed; a count or history block
    // that could not be written is reported in *warning.
    bool Change(const QList<TCountChange>& changes, const std::function<bool(TDbError*)>& dbChange, QString* error,
                QString* warning, const TDrawJournalRound* round = nullptr);

    // Stores the numbers as the batch (its prize, number and time set) with
    // their draw-log fields, and raises the prize's drawn count by as many.
    bool StoreRound(const TWinnerBatch& batch, const QStringList& numbers, const QJsonObject& logFields, QString* error,
                    QString* warning);
    // Clears the winners of one prize (index) or of all (-1) and sets their
    // drawn counts to 0.
    bool ClearWinners(int prizeIndex, QString* error, QString* warning);
    // Deletes the latest batch and lowers its prize's drawn count. False when
    // there is nothing to undo, the prize file is refused or the database
    // refused.
    bool UndoLastBatch(QString* error, QString* warning);

private:
    TDrawEnvironment m_env;
};
