// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/prizes/TPrize.h"
#include "draw/TCurrentPrize.h"
#include "draw/task/DrawAutoOutput.h"
#include "draw/task/TDrawCaptions.h"

#include <gtest/gtest.h>

namespace {

// Comparing as std::string makes googletest print readable text when a caption does not match.
std::string s(const QString& text)
{
    return text.toStdString();
}

// Remaining is total minus drawn, and RoundCount is the smaller of Remaining and the per-round
// count, with a per-round count below 1 raised to 1. prize(5, 2, 2) gives Remaining 3 and
// RoundCount 2; prize(2, 0, 0) gives RoundCount 1.
TCurrentPrize prize(int total, int drawn, int eachDraw)
{
    TCurrentPrize cp;
    cp.Prize = QStringLiteral("一等奖");
    cp.Total = total;
    cp.Drawn = drawn;
    cp.EachDraw = eachDraw;
    cp.Remaining = total - drawn;
    cp.RoundCount = qMin(cp.Remaining, qMax(eachDraw, 1));
    return cp;
}

// Starts from a finished base prize, prize(5, 5, 5), and overrides only the supplementary fields
// and Remaining; RoundCount stays at the base value min(0, 5) = 0.
TCurrentPrize added(int addedTotal, int remaining, int addedEachDraw)
{
    TCurrentPrize cp = prize(5, 5, 5);
    cp.AddedTotal = addedTotal;
    cp.AddedEachDraw = addedEachDraw;
    cp.Remaining = remaining;
    return cp;
}

} // namespace

// In this table the counter reads drawn divided by the per-round count, plus one, over the number
// of rounds rounded up. For prize(5, 2, 2) that is 2/2+1 = 2 over ceil(5/2) = 3. Supplementary
// rows count drawn as added places minus remaining, so added(4, 2, 2) gives 2 over 2.
TEST(DrawCaptions, TitleByRoundSupplementAndFormat)
{
    struct TCase
    {
        TCurrentPrize Prize;
        bool Added;
        int Format;
        const char16_t* Expected;
    };
    const TCase cases[] = {
        // 5 places, 2 a round, 2 drawn: round 2 of 3, in the four formats.
        {prize(5, 2, 2), false, 0, u"正在抽取一等奖 (2/3)"},
        {prize(5, 2, 2), false, 1, u"正在抽取一等奖"},
        {prize(5, 2, 2), false, 2, u"一等奖 (2/3)"},
        {prize(5, 2, 2), false, 3, u"一等奖"},
        // One round only: no round counter.
        {prize(3, 0, 3), false, 0, u"正在抽取一等奖"},
        // Finished, whatever the format.
        {prize(5, 5, 2), false, 0, u"一等奖(已抽完)"},
        {prize(5, 6, 2), false, 3, u"一等奖(已抽完)"},
        // A hand-edited 0 a round counts as 1.
        {prize(2, 0, 0), false, 0, u"正在抽取一等奖 (1/2)"},
        // Supplementary: 4 more places, 2 a round, 2 left; a finished prize
        // is not "已抽完" while it is being supplemented.
        {added(4, 2, 2), true, 0, u"正在补抽一等奖 (2/2)"},
        {added(3, 3, 0), true, 0, u"正在补抽一等奖 (1/3)"},
        {added(3, 3, 1), true, 2, u"一等奖 (1/3)"},
    };
    for (const TCase& c : cases) {
        // The expected text is streamed again so a failing row can be told apart in the output.
        EXPECT_EQ(s(DrawCaptions::Title(c.Prize, c.Added, c.Format)), s(QString::fromUtf16(c.Expected)))
            << s(QString::fromUtf16(c.Expected));
    }
}

TEST(DrawCaptions, PrizeTipsWithAndWithoutNeutralWording)
{
    struct TCase
    {
        TCurrentPrize Prize;
        bool Added;
        bool Neutral;
        const char16_t* Expected;
    };
    // For the supplementary row, drawn is shown as 4 places minus 3 remaining, which is 1.
    const TCase cases[] = {
        {prize(5, 2, 2), false, false, u"一等奖中奖名额5名 已抽取2名 还剩3名"},
        {prize(5, 2, 2), false, true, u"一等奖名额5名 已抽取2名 还剩3名"},
        {prize(5, 5, 2), false, false, u"一等奖中奖名额5名 当前奖项已抽奖完毕"},
        {prize(5, 5, 2), false, true, u"一等奖名额5名 当前项目已抽取完毕"},
        {added(4, 3, 1), true, false, u"一等奖补抽4个名额 已抽取1名 还剩3名"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(s(DrawCaptions::PrizeTips(c.Prize, c.Added, c.Neutral)), s(QString::fromUtf16(c.Expected)));
    }
}

TEST(DrawCaptions, OperatorTipsAndMainButtonInEveryState)
{
    // prize(10, 4, 3) leaves 6 remaining, so RoundCount is min(6, 3) = 3, the count the ready and
    // rolling tips quote.
    TCurrentPrize cp = prize(10, 4, 3);
    cp.Prize = QStringLiteral("二等奖");
    struct TCase
    {
        TDrawState State;
        const char16_t* Tips;
        const char16_t* NeutralTips;
        const char16_t* Button;
        const char16_t* NeutralButton;
    };
    const TCase cases[] = {
        {dsReady, u"本轮将抽取3个中奖名额,请按Space开始抽奖...", u"本轮将抽取3个名额,请按Space开始抽取...", u"开始",
         u"开始"},
        {dsRolling, u"正在抽取3个中奖名额,请按Space停止抽奖...", u"正在抽取3个名额,请按Space停止抽取...", u"停止",
         u"停止"},
        {dsContinue, u"请按Space继续下一轮抽奖...", u"请按Space继续下一轮抽取...", u"继续", u"继续"},
        {dsNextPrize, u"二等奖抽奖完毕,请按Space进入下一奖项...", u"二等奖抽取完毕,请按Space进入下一项目...",
         u"下一奖项", u"下一项目"},
        {dsPrizeWinners, u"二等奖抽奖完毕,请按Space显示中奖名单", u"二等奖抽取完毕,请按Space显示抽中名单", u"中奖名单",
         u"抽中名单"},
        {dsAllWinners, u"所有奖项已抽奖完毕,请按Space显示中奖名单", u"所有项目已抽取完毕,请按Space显示抽中名单",
         u"中奖名单", u"抽中名单"},
        {dsClose, u"所有奖项已抽奖完毕,请按Space退出", u"所有项目已抽取完毕,请按Space退出", u"关闭", u"关闭"},
    };
    // The key name is passed in and appears verbatim in every tip that asks for a press.
    const QString key = QStringLiteral("Space");
    for (const TCase& c : cases) {
        EXPECT_EQ(s(DrawCaptions::OperatTips(c.State, cp, key, false)), s(QString::fromUtf16(c.Tips)));
        EXPECT_EQ(s(DrawCaptions::OperatTips(c.State, cp, key, true)), s(QString::fromUtf16(c.NeutralTips)));
        EXPECT_EQ(s(DrawCaptions::MainButton(c.State, false)), s(QString::fromUtf16(c.Button)));
        EXPECT_EQ(s(DrawCaptions::MainButton(c.State, true)), s(QString::fromUtf16(c.NeutralButton)));
    }
}

TEST(DrawCaptions, PrizeNameFailedRoundAndEmptyPool)
{
    TPrize p;
    // An empty gift name gives an empty caption; otherwise the neutral form drops the prefix the
    // normal form adds.
    EXPECT_TRUE(DrawCaptions::PrizeName(p, false).isEmpty()) << "no gift, no caption";
    p.PrizeName = QStringLiteral("笔记本电脑");
    EXPECT_EQ(s(DrawCaptions::PrizeName(p, false)), "奖品:笔记本电脑");
    EXPECT_EQ(s(DrawCaptions::PrizeName(p, true)), "笔记本电脑");

    // The retry goes through the button of the state the round stopped in.
    EXPECT_EQ(s(DrawCaptions::RoundNotSaved(dsRolling, QStringLiteral("磁盘已满"))),
              "保存中奖数据失败，请按停止重试：\n磁盘已满");
    EXPECT_EQ(s(DrawCaptions::EmptyPool(false)), "当前奖项的抽奖名单没有可抽奖记录");
    EXPECT_EQ(s(DrawCaptions::EmptyPool(true)), "当前奖项的已签到人员中没有可抽奖记录");
}

// In these rows, mode 0 is due after every round; mode 1 only once the prize has nothing
// remaining, including a negative count; mode 2 only in the all-winners and close states; mode 3
// and mode -1 are not due in any row.
TEST(DrawAutoOutput, DueAfterEveryRoundThePrizeOrTheWholeDraw)
{
    struct TCase
    {
        int Mode;
        int Remaining;
        TDrawState State;
        bool Due;
    };
    const TCase cases[] = {
        {0, 3, dsContinue, true},      {0, 0, dsNextPrize, true},    {1, 3, dsContinue, false},
        {1, 0, dsNextPrize, true},     {1, -1, dsAllWinners, true},  {2, 0, dsNextPrize, false},
        {2, 0, dsPrizeWinners, false}, {2, 0, dsAllWinners, true},   {2, 0, dsClose, true},
        {3, 0, dsClose, false},        {-1, 0, dsAllWinners, false},
    };
    for (const TCase& c : cases) {
        // The streamed mode, remaining count and state number show which row failed.
        EXPECT_EQ(DrawAutoOutput::Due(c.Mode, c.Remaining, c.State), c.Due)
            << "mode " << c.Mode << ", remaining " << c.Remaining << ", state " << int(c.State);
    }
}
