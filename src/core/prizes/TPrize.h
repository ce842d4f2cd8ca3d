// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TZoneFilter;

// One prize of the draw task. Its position in TPrizes is the PrizeID stored
// with its winners; Prize (the title) names its section in "prizes.cfg".
// The three rule lists are values the record always owns, so there is never a
// missing list to create before use.
struct TPrize
{
    QString Prize; // title (奖项名称), unique among the prizes
    QString PrizeName; // item given away (奖品名称)
    QString PictureName; // picture file in the prize picture folder
    qint32 Total = 1; // number of winners
    qint32 Accumul = 0; // winners drawn so far
    qint32 EachDraw = 0; // winners per round
    qint32 FontSize = 0; // 0: the default rolling text size
    qint32 Group_ID = 0; // candidate list, 0: all lists
    QStringList DefaultList; // pre-set winners, "Number=batch"
    QStringList ExcludeList; // excluded candidates, "Number=0"
    QStringList DistributeList; // zone quotas, 16 hexadecimal digits each
    quint8 FilterComp = 0; // zone filter operator 0..6
    QString FilterValue; // zone filter operand as the user typed it
    bool SignedInOnly = false; // "仅限已签到人员": draws only among guests who signed in

    bool operator==(const TPrize&) const = default;

    // Rounds the prize takes (Total / EachDraw rounded up), 0 while EachDraw
    // is not set.
    int Rounds() const;

    // Accumul counts every winner drawn, invalidated ones too; these count
    // the valid ones. `invalid` is the prize's invalidated winners.
    int ValidWinners(int invalid) const;
    // Places still to give: Total less the valid winners.
    int OpenPlaces(int invalid) const;
    // "3/3，作废1" (valid winners of Total, and the invalidated ones when
    // there are any), "2/3".
    QString DrawnCountText(int invalid) const;

    // The zone filter checked and turned into numbers for binding; false with
    // the reason when FilterValue does not fit FilterComp.
    bool ParseZoneFilter(TZoneFilter* out, QString* error = nullptr) const;

    // A list's stored text: each line followed by a line break. Reading takes
    // CR, LF or CRLF as a break; a final break adds no empty line.
    static QString LinesToText(const QStringList& lines);
    static QStringList LinesFromText(const QString& text);
};

// The prizes in the user's order: biggest prize first.
using TPrizes = QList<TPrize>;
