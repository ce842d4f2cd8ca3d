// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/TCurrentPrize.h"

#include "core/settings/TSystemSettings.h"

// Names must match exactly, with letter case and spaces counted, so any other name returns the
// empty string. The four counts are written as plain decimal numbers, so a count of 0 reads "0"
// and is never empty.
QString PlaceholderValueOf(const TCurrentPrize& prize, const TSystemSettings& settings, const QString& name)
{
    if (name == u"主标题") {
        return settings.MainTitle;
    }
    if (name == u"副标题") {
        return settings.SubTitle;
    }
    if (name == u"中奖名单") {
        return prize.WinnerText;
    }
    if (name == u"中奖名单2") {
        return prize.WinnerText2;
    }
    if (name == u"奖项名称") {
        return prize.Prize;
    }
    if (name == u"奖品名称") {
        return prize.PrizeName;
    }
    if (name == u"中奖名额") {
        return QString::number(prize.Total);
    }
    if (name == u"本轮抽取名额") {
        return QString::number(prize.RoundCount);
    }
    if (name == u"已抽名额") {
        return QString::number(prize.Drawn);
    }
    if (name == u"剩余名额") {
        return QString::number(prize.Remaining);
    }
    return {};
}
