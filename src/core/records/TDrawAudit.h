// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prizes/TPrize.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Cross-checks of a program folder's files against what its database and the
// draw log know. Each check adds readable problems (naming the prize or the
// round) to *problems and returns false only when it could not run at all,
// with the reason in *error.
//
// The prize file and the winner rows are kept in step by the draw (the
// drawn count of a prize is the number of its rows, the rows carry the
// prize's position and title), and every round is written to History.txt
// after its rows; a file edited or replaced by hand breaks that.
class TDrawAudit
{
public:
    // A round block of History.txt.
    struct THistoryRound
    {
        QString Prize;
        int BatchNo = 0;
        int Count = 0;
        QString Time; // "yyyy-MM-dd hh:mm:ss", as the winner rows hold it
        bool Added = false;
        QStringList Numbers;
        qsizetype Line = 0; // of the header, from 1
    };

    // Each prize's drawn count against its winner rows, and the rows of each
    // position against the title of the prize now at that position.
    static bool CheckPrizes(const TPrizes& prizes, QSqlDatabase db, QStringList* problems, QString* error);

    // History.txt against the rounds of the draw log: a block dated within
    // the log's rounds must be a logged round with the same winners, and
    // every logged round dated within the file must have its block. Blocks
    // older than the first logged round (an older program's history) and
    // rounds older than the file's first block (trimmed away) are not judged.
    static bool CheckHistory(const QStringList& historyLines, QSqlDatabase db, QStringList* problems, QString* error);

    // Winners of logged rounds whose candidate is gone from the lists without
    // a logged removal (a single deletion, a cleared or deleted list).
    static bool CheckWinnerCandidates(QSqlDatabase db, QStringList* problems, QString* error);

    // The stored pools of verifiable rounds, needed to redo them from the seed.
    static bool CheckPools(QSqlDatabase db, QStringList* problems, QString* error);

    // What the prize file and the history say was drawn, for a database that
    // turns out to be missing or empty; empty when they record no winner.
    static QString WinnersRecordedOutside(const TPrizes& prizes, const QStringList& historyLines);

    static QList<THistoryRound> HistoryRounds(const QStringList& lines);
};
