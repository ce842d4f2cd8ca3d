// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/task/TDrawCaptions.h"

#include "core/prizes/TPrize.h"
#include "draw/TCurrentPrize.h"

#include <QtGlobal>

namespace DrawCaptions {

// Each replacement runs on the result of the one before, so "当前奖项已抽奖完毕" becomes "当前项目已抽取完毕". When
// neutral is off, the text comes back unchanged.
QString ApplyWording(const QString& text, bool neutral)
{
    if (!neutral) {
        return text;
    }
    QString s = text;
    s.replace(QStringLiteral("抽奖"), QStringLiteral("抽取"));
    s.replace(QStringLiteral("中奖名额"), QStringLiteral("名额"));
    s.replace(QStringLiteral("中奖名单"), QStringLiteral("抽中名单"));
    s.replace(QStringLiteral("奖项"), QStringLiteral("项目"));
    return s;
}

QString Title(const TCurrentPrize& cp, bool added, int titleFormat)
{
    QString text = cp.Prize;
    // A finished prize shows its name and the finished mark in every title format; a supplementary
    // draw never takes this branch.
    if (!added && cp.Drawn >= cp.Total) {
        return text + QStringLiteral("(已抽完)");
    }
    QString prefix;
    int round = 0;
    int rounds = 0;
    if (added) {
        prefix = QStringLiteral("正在补抽");
        // The dialog never lets a per-round count of 0 through; the guard
        // keeps a hand-edited value from dividing by zero.
        const int each = qMax(cp.AddedEachDraw, 1);
        // Rounds are counted by ceiling division. AddedTotal 5, AddedEachDraw 2 and Remaining 3
        // give round (5-3)/2+1 = 2 of (5-1)/2+1 = 3.
        round = (cp.AddedTotal - cp.Remaining) / each + 1;
        rounds = (cp.AddedTotal - 1) / each + 1;
    } else {
        prefix = QStringLiteral("正在抽取");
        const int each = qMax(cp.EachDraw, 1);
        // Total 10, EachDraw 3 and Drawn 3 give round 3/3+1 = 2 of (10-1)/3+1 = 4, shown as "
        // (2/4)" in formats 0 and 2.
        round = cp.Drawn / each + 1;
        rounds = (cp.Total - 1) / each + 1;
    }
    if (titleFormat < 2) {
        text = prefix + text;
    }
    // A prize drawn in a single round never shows the counter, whatever the format.
    if (rounds > 1 && (titleFormat == 0 || titleFormat == 2)) {
        text += QStringLiteral(" (%1/%2)").arg(round).arg(rounds);
    }
    return text;
}

QString PrizeTips(const TCurrentPrize& cp, bool added, bool neutral)
{
    QString text;
    if (added) {
        // The supplementary form counts only the added places: the number drawn is AddedTotal
        // minus Remaining.
        text = QStringLiteral("%1补抽%2个名额 ").arg(cp.Prize, QString::number(cp.AddedTotal))
            + QStringLiteral("已抽取%1名 还剩%2名").arg(cp.AddedTotal - cp.Remaining).arg(cp.Remaining);
    } else {
        text = QStringLiteral("%1中奖名额%2名 ").arg(cp.Prize, QString::number(cp.Total));
        // Once no places remain, the counts give way to the finished line.
        if (cp.Remaining > 0) {
            text += QStringLiteral("已抽取%1名 还剩%2名").arg(cp.Drawn).arg(cp.Remaining);
        } else {
            text += QStringLiteral("当前奖项已抽奖完毕");
        }
    }
    return ApplyWording(text, neutral);
}

QString OperatTips(TDrawState state, const TCurrentPrize& cp, const QString& k, bool neutral)
{
    // RoundCount, the size of the coming round, fills the two counting states. A state outside the
    // enumerators leaves the text empty.
    const QString count = QString::number(cp.RoundCount);
    QString text;
    switch (state) {
    case dsReady:
        text = QStringLiteral("本轮将抽取%1个中奖名额,请按%2开始抽奖...").arg(count, k);
        break;
    case dsRolling:
        text = QStringLiteral("正在抽取%1个中奖名额,请按%2停止抽奖...").arg(count, k);
        break;
    case dsContinue:
        text = QStringLiteral("请按%1继续下一轮抽奖...").arg(k);
        break;
    case dsNextPrize:
        text = QStringLiteral("%1抽奖完毕,请按%2进入下一奖项...").arg(cp.Prize, k);
        break;
    case dsPrizeWinners:
        text = QStringLiteral("%1抽奖完毕,请按%2显示中奖名单").arg(cp.Prize, k);
        break;
    case dsAllWinners:
        text = QStringLiteral("所有奖项已抽奖完毕,请按%1显示中奖名单").arg(k);
        break;
    case dsClose:
        text = QStringLiteral("所有奖项已抽奖完毕,请按%1退出").arg(k);
        break;
    }
    return ApplyWording(text, neutral);
}

QString MainButton(TDrawState state, bool neutral)
{
    return ApplyWording(DrawStateCaption(state), neutral);
}

QString PrizeName(const TPrize& prize, bool brief)
{
    // An empty gift name gives an empty caption in both forms, never a bare "奖品:".
    if (prize.PrizeName.isEmpty()) {
        return {};
    }
    return brief ? prize.PrizeName : QStringLiteral("奖品:") + prize.PrizeName;
}

QString SavingTips()
{
    return QStringLiteral("正在保存中奖数据，请稍候......");
}

QString SavingButton()
{
    return QStringLiteral("请稍候");
}

QString RoundNotSaved(TDrawState state, const QString& reason)
{
    // The state's caption names the button that retries, so the message uses the same word as the
    // button.
    return QStringLiteral("保存中奖数据失败，请按%1重试：\n").arg(DrawStateCaption(state)) + reason;
}

QString EmptyPool(bool signedInOnly)
{
    return signedInOnly ? QStringLiteral("当前奖项的已签到人员中没有可抽奖记录")
                        : QStringLiteral("当前奖项的抽奖名单没有可抽奖记录");
}

} // namespace DrawCaptions
