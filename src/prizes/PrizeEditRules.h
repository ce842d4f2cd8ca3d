// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What the prize editor and its filter dialog compute and check, without
// windows.
namespace PrizeEditRules {

// The rounds a prize takes and the sentence that tells the operator so.
struct TRoundSplit
{
    int Rounds = 1;
    QString Explain;
};

// total: "中奖名额"; eachDraw: "每次抽取", no value while its box is empty.
TRoundSplit SplitRounds(qint64 total, std::optional<qint64> eachDraw);

// The comparison drop-down of the zone filter, index 0 (no filter) first.
QStringList FilterComparisonItems();

// "区号＝1,3" and so on; defaultText for index 0 (and for an index the
// editor never writes).
QString FilterText(int index, const QString& value, const QString& defaultText);

// Keys the value box takes: digits, blank, and a comma for the list
// comparisons (1 and 2).
bool FilterCharAccepted(int index, QChar c);

enum class TFilterCheck {
    fcOk,
    fcIncomplete, // a comparison without a value
    fcInvalid, // a value the candidate query cannot use
};

// The check made when the filter dialog closes. A value passes only when the
// candidate query's parser accepts it, so a stored filter never fails a draw.
TFilterCheck CheckFilter(int index, const QString& value);

} // namespace PrizeEditRules
