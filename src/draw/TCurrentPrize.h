// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The figures of the prize being drawn. The draw task fills it; the scene
// hands them to its text elements' caption placeholders.
struct TCurrentPrize
{
    QString Prize; // {奖项名称}
    QString PrizeName; // {奖品名称}
    int Total = 0; // {中奖名额}; in a supplementary draw max(Total, Accumul) + AddedTotal
    int RoundCount = 0; // {本轮抽取名额}
    int Drawn = 0; // {已抽名额}
    int Remaining = 0; // {剩余名额}
    int EachDraw = 1; // at least 1
    int AddedTotal = 0; // set by the supplementary-draw dialog
    int AddedEachDraw = 0; // set by the supplementary-draw dialog
    QString WinnerText; // {中奖名单}: one line
    QString WinnerText2; // {中奖名单2}: several lines
};

struct TSystemSettings;

// The value of a caption placeholder by name (without braces): the two
// titles from the settings, the rest from the prize's figures; empty for an
// unknown name.
QString PlaceholderValueOf(const TCurrentPrize& prize, const TSystemSettings& settings, const QString& name);
