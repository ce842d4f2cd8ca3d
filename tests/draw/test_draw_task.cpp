// SPDX-License-Identifier: GPL-3.0-or-later
// Whole tasks driven through the draw controller with a fake clock, a seeded
// random source and a recording view.
#include "DrawTestFixture.h"

#include "core/records/TDrawHistory.h"
#include "draw/task/TDrawJournal.h"
#include "draw/task/TSeededRandom.h"
#include "storage/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <map>

namespace {

// Lets tests compare contents regardless of order, and detect duplicates by comparing the set's
// size with the list's.
QSet<QString> toSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

} // namespace

// TearDown runs after every test in this fixture and requires the recording view's waitDepth to be
// back at 0, so each wait cursor the task shows must be taken down again, including on error
// paths.
class DrawTaskTest : public DrawTest
{
protected:
    void TearDown() override { EXPECT_EQ(m_view.waitDepth, 0) << "the wait cursor was not restored"; }

    // where is pasted between the table name and ORDER BY, so it must be empty or start with
    // WHERE. Ordering by ID gives insertion order, which is the order winners were stored.
    QStringList winnerNumbers(const QString& where = QString())
    {
        QStringList numbers;
        QSqlQuery q(m_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Number FROM winners ") + where + QStringLiteral(" ORDER BY ID")));
        while (q.next()) {
            numbers << q.value(0).toString();
        }
        return numbers;
    }

    // Accumul as prizes.cfg holds it now.
    int storedAccumul(int index)
    {
        // Reads the file afresh each time, so it checks what was written rather than m_prizes. An
        // index past the loaded list gives -1 instead of failing.
        TIniFileEx file(m_paths.PrizeFile);
        TPrizes prizes;
        LoadPrizes(prizes, file);
        return index < prizes.size() ? prizes.at(index).Accumul : -1;
    }
};

// In order 0 the task opens at the last prize, index 2. Its 3 places at 3 per round finish in one
// round, which leads to dsNextPrize with prize 1's pool already open.
TEST_F(DrawTaskTest, PrizeOrderDecidesWhereTheTaskOpensAndWhereNextLeads)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1), prize(QStringLiteral("二等奖"), 2, 2),
                prize(QStringLiteral("三等奖"), 3, 3)};
    addCandidates(20);
    TDrawTask& t = task();

    // Order 0: from the small prize at the end towards the first.
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(t.PrizeIndex(), 2);
    EXPECT_EQ(t.State(), dsReady);
    EXPECT_EQ(m_view.title, QStringLiteral("正在抽取三等奖"));
    EXPECT_EQ(m_view.operatTips, QStringLiteral("本轮将抽取3个中奖名额,请按空格键开始抽奖..."));
    playRound();
    EXPECT_EQ(t.State(), dsNextPrize);
    EXPECT_EQ(m_view.mainButton, QStringLiteral("下一奖项"));
    EXPECT_EQ(m_view.operatTips, QStringLiteral("三等奖抽奖完毕,请按空格键进入下一奖项..."));
    EXPECT_EQ(t.candidatePool().prizeIndex(), 1) << "the next prize's pool opens in advance";
    continueRound();
    EXPECT_EQ(t.PrizeIndex(), 1);
    EXPECT_EQ(t.State(), dsReady);

    // Next and previous stop at the ends of the list instead of wrapping: in order 0, Next from
    // index 0 stays at 0, and Prev goes back up to 1.
    t.ChoosePrize(0);
    t.NextPrize();
    EXPECT_EQ(t.PrizeIndex(), 0) << "next at the first prize stays there";
    t.PrevPrize();
    EXPECT_EQ(t.PrizeIndex(), 1);

    // Order 1: from the first prize towards the last.
    m_settings.LotteryOrder = 1;
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(t.PrizeIndex(), 0);
    t.NextPrize();
    t.NextPrize();
    t.NextPrize();
    EXPECT_EQ(t.PrizeIndex(), 2) << "next at the last prize stays there";
    EXPECT_EQ(t.PrevPrizeIndex(), 1);
}

// The stop guard is 3 s from the start press: the press at 2 s is ignored and the press at 3 s
// stops. The continue guard is 2 s: 1 s is too early, 2 s continues. A start straight after
// continuing has no guard.
TEST_F(DrawTaskTest, HastyPressesAreIgnoredButAStartIsNeverDelayed)
{
    m_settings.StopMinInterva = 3;
    m_settings.ContinueMinInterval = 2;
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1), prize(QStringLiteral("二等奖"), 4, 2)};
    addCandidates(20);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());

    t.MainButtonClick();
    ASSERT_EQ(t.State(), dsRolling);
    t.RollTick();
    m_clock.advance(2);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsRolling) << "stop within StopMinInterva";
    m_clock.advance(1);
    t.MainButtonClick();
    ASSERT_EQ(t.State(), dsContinue);

    m_clock.advance(1);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsContinue) << "continue within ContinueMinInterval";
    m_clock.advance(1);
    t.MainButtonClick();
    ASSERT_EQ(t.State(), dsReady);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsRolling) << "a start right after continuing";

    // 二等奖 has 4 places at 2 per round, so this second round finishes it. The press that moves to
    // the next prize follows the same 2 s guard as continuing, and then lands on index 0.
    t.RollTick();
    m_clock.advance(3);
    t.MainButtonClick();
    ASSERT_EQ(t.State(), dsNextPrize);
    m_clock.advance(1);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsNextPrize) << "next prize within ContinueMinInterval";
    m_clock.advance(1);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsReady);
    EXPECT_EQ(t.PrizeIndex(), 0);
}

// An EachDraw of 0 draws one winner per round, so 3 places take 3 rounds: the title shows (1/3),
// and after one round Accumul is 1 and the state is dsContinue.
TEST_F(DrawTaskTest, PerRoundCountZeroDrawsOneWinnerPerRound)
{
    m_prizes = {prize(QStringLiteral("纪念奖"), 3, 0)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(m_view.title, QStringLiteral("正在抽取纪念奖 (1/3)"));
    playRound();
    EXPECT_EQ(itemTexts().size(), 1);
    EXPECT_EQ(m_prizes.at(0).Accumul, 1);
    EXPECT_EQ(t.State(), dsContinue);
}

// Runs the same test for SceneTextOption values 0 to 3.
class TitleFormatTest
    : public DrawTaskTest
    , public ::testing::WithParamInterface<int>
{
};

// 10 places at 3 per round give rounds of 3, 3, 3 and 1, so the counter runs to /4. Mode 0 shows
// the full words and the counter, mode 1 the words only, mode 2 the prize title and the counter,
// and mode 3 the title only.
TEST_P(TitleFormatTest, TenPlacesByThreeTakeFourRoundsWithACounter)
{
    const int mode = GetParam();
    m_settings.SceneTextOption = QString::number(mode);
    m_prizes = {prize(QStringLiteral("三等奖"), 10, 3)};
    addCandidates(30);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());

    QList<int> sizes;
    QStringList titles;
    // Each round must start in dsReady. Continue is pressed only on dsContinue, so after the
    // fourth round, which ends the only prize with dsAllWinners, no extra press is made.
    for (int round = 1; round <= 4; ++round) {
        ASSERT_EQ(t.State(), dsReady) << "round " << round;
        titles << m_view.title;
        playRound();
        sizes << int(t.lastRound().Numbers.size());
        EXPECT_EQ(t.lastRound().BatchNo, round);
        if (t.State() == dsContinue) {
            continueRound();
        }
    }
    EXPECT_EQ(sizes, QList<int>({3, 3, 3, 1}));
    EXPECT_EQ(t.State(), dsAllWinners);
    EXPECT_EQ(m_prizes.at(0).Accumul, 10);
    EXPECT_EQ(storedAccumul(0), 10);
    EXPECT_EQ(winnerNumbers().size(), 10);
    EXPECT_EQ(toSet(winnerNumbers()).size(), 10) << "each winning once";

    QStringList expected;
    for (int c = 1; c <= 4; ++c) {
        const QString counter = QStringLiteral(" (%1/4)").arg(c);
        switch (mode) {
        case 0:
            expected << QStringLiteral("正在抽取三等奖") + counter;
            break;
        case 1:
            expected << QStringLiteral("正在抽取三等奖");
            break;
        case 2:
            expected << QStringLiteral("三等奖") + counter;
            break;
        default:
            expected << QStringLiteral("三等奖");
            break;
        }
    }
    EXPECT_EQ(titles, expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, TitleFormatTest, ::testing::Values(0, 1, 2, 3));

// 100 and 101 are the two sides of the threshold: only a round of 101 shows the waiting caption on
// the button and the saving tip. Task, view, winners and users are reset on each pass so the
// second pass sees nothing of the first.
TEST_F(DrawTaskTest, OnlyRoundsAboveOneHundredShowTheSavingCaptions)
{
    for (const int places : {100, 101}) {
        SCOPED_TRACE(places);
        m_task.reset();
        m_view = TFakeDrawView();
        exec(QStringLiteral("DELETE FROM winners"));
        exec(QStringLiteral("DELETE FROM users"));
        m_prizes = {prize(QStringLiteral("参与奖"), places, places)};
        addCandidates(places);
        ASSERT_TRUE(task().OpenCurrentTask());
        playRound(1);
        const bool shown = m_view.mainButtonHistory.contains(QStringLiteral("请稍候"));
        EXPECT_EQ(shown, places > 100);
        EXPECT_EQ(m_view.operatTipsHistory.contains(QStringLiteral("正在保存中奖数据，请稍候......")), places > 100);
        EXPECT_EQ(winnerNumbers().size(), places);
        EXPECT_EQ(m_view.mainButton, QStringLiteral("中奖名单"));
    }
}

// The fourth argument of prize() is Accumul, so both prizes start full. AllPrizesDone is true
// before opening, and the task opens on index 0 in dsAllWinners. One press shows the winner window
// and closes the task.
TEST_F(DrawTaskTest, OpeningAFinishedTaskLandsOnTheFirstPrizeFinished)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1, 1), prize(QStringLiteral("二等奖"), 2, 2, 2)};
    TDrawTask& t = task();
    EXPECT_TRUE(t.AllPrizesDone());
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(t.PrizeIndex(), 0);
    EXPECT_EQ(t.State(), dsAllWinners);
    EXPECT_EQ(m_view.title, QStringLiteral("一等奖(已抽完)"));
    EXPECT_EQ(m_view.prizeTips, QStringLiteral("一等奖中奖名额1名 当前奖项已抽奖完毕"));
    EXPECT_EQ(m_view.operatTips, QStringLiteral("所有奖项已抽奖完毕,请按空格键显示中奖名单"));
    t.MainButtonClick();
    EXPECT_EQ(m_view.winnerWindows, 1);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(t.State(), dsClose);

    // Without a winner window the last press closes the task.
    m_settings.WinnerListKind = 3;
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(t.State(), dsClose);
    EXPECT_EQ(m_view.mainButton, QStringLiteral("关闭"));
    t.MainButtonClick();
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(m_view.active);
    EXPECT_EQ(m_view.winnerWindows, 1);
}

// For each winner-list kind, the state reached after a prize depends on whether another prize
// still follows. Kinds 1 and 2 stop after each prize to show its winners; kind 3 ends with dsClose
// instead of a list. In every kind the last prize gives dsAllWinners except kind 3.
TEST_F(DrawTaskTest, StateAfterPrizeFollowsTheWinnerListKind)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1), prize(QStringLiteral("二等奖"), 1, 1)};
    TDrawTask& t = task();
    struct TCase
    {
        quint8 kind;
        TDrawState morePrizes;
        TDrawState lastPrize;
    };
    const TCase cases[] = {{0, dsNextPrize, dsAllWinners},
                           {1, dsPrizeWinners, dsAllWinners},
                           {2, dsPrizeWinners, dsAllWinners},
                           {3, dsNextPrize, dsClose}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.kind));
        m_settings.WinnerListKind = c.kind;
        t.ChoosePrize(1); // order 0: prize 0 still follows
        EXPECT_EQ(t.StateAfterPrize(), c.morePrizes);
        t.ChoosePrize(0);
        EXPECT_EQ(t.StateAfterPrize(), c.lastPrize);
    }
}

// After a prize the draw goes on with the next prize that has places left;
// finished prizes in between are passed over, and when none is left the
// next press shows the winner list.
TEST_F(DrawTaskTest, AfterAPrizeTheDrawSkipsFinishedPrizes)
{
    // nextIndex is -1 when no prize is left and the next press should show the winner list.
    // Otherwise it is the index the draw lands on after skipping finished prizes.
    struct TCase
    {
        const char* name;
        quint8 order;
        QList<int> accumul; // Total is 2 for every prize
        int drawn; // the prize drawn (to its end) in the case
        TDrawState after;
        int nextIndex; // where the next press lands; -1 for the winner list
    };
    // Example: in order 1 with counts {0,2,2,0,2}, drawing prize 0 skips the full prizes 1 and 2
    // and lands on 3; in order 0 with {0,2,2,0}, drawing prize 3 skips 2 and 1 and lands on 0.
    const TCase cases[] = {
        {"temporary prize drawn last, order 0", 0, {2, 2, 2, 2, 2, 0}, 5, dsAllWinners, -1},
        {"temporary prize drawn last, order 1", 1, {2, 2, 2, 2, 2, 0}, 5, dsAllWinners, -1},
        {"finished prizes in between, order 0", 0, {0, 2, 2, 0}, 3, dsNextPrize, 0},
        {"finished prizes in between, order 1", 1, {0, 2, 2, 0, 2}, 0, dsNextPrize, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new task, empty tables and 30 candidates, enough for six prizes of 2
        // places each.
        m_task.reset();
        exec(QStringLiteral("DELETE FROM winners"));
        exec(QStringLiteral("DELETE FROM users"));
        addCandidates(30);
        m_settings.LotteryOrder = c.order;
        m_settings.WinnerListKind = 0;
        m_prizes.clear();
        for (int i = 0; i < c.accumul.size(); ++i) {
            m_prizes << prize(QStringLiteral("奖项%1").arg(i), 2, 2, c.accumul.at(i));
        }
        TDrawTask& t = task();
        ASSERT_TRUE(t.OpenCurrentTask());
        // The drawn prize is chosen directly, whatever prize the task opened on.
        t.ChoosePrize(c.drawn);
        const int windowsBefore = m_view.winnerWindows;
        playRound();
        EXPECT_EQ(t.State(), c.after);
        // When no prize is left, the next press opens exactly one more winner window and ends the
        // task. Otherwise no window appears and the next prize opens ready, with its pool prepared
        // in advance.
        if (c.nextIndex < 0) {
            EXPECT_EQ(m_view.operatTips, QStringLiteral("所有奖项已抽奖完毕,请按空格键显示中奖名单"));
            EXPECT_EQ(t.NextOpenPrizeIndex(), -1);
            continueRound();
            EXPECT_EQ(m_view.winnerWindows, windowsBefore + 1) << "the winner list at the next press";
            EXPECT_FALSE(t.active());
        } else {
            EXPECT_EQ(m_view.operatTips, QStringLiteral("奖项%1抽奖完毕,请按空格键进入下一奖项...").arg(c.drawn));
            EXPECT_EQ(t.candidatePool().prizeIndex(), c.nextIndex) << "the pool of the prize that follows";
            continueRound();
            EXPECT_EQ(t.PrizeIndex(), c.nextIndex);
            EXPECT_EQ(t.State(), dsReady);
            EXPECT_EQ(m_view.winnerWindows, windowsBefore);
        }
    }
}

// With kind 1, finishing 二等奖 leads to dsPrizeWinners even though 一等奖 is still open, and the press
// shows the window and ends the task.
TEST_F(DrawTaskTest, FinishedPrizeShowsItsWinnersWhenTheWinnerListKindAsks)
{
    m_settings.WinnerListKind = 1;
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1), prize(QStringLiteral("二等奖"), 1, 1)};
    addCandidates(5);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    EXPECT_EQ(t.State(), dsPrizeWinners);
    EXPECT_EQ(m_view.operatTips, QStringLiteral("二等奖抽奖完毕,请按空格键显示中奖名单"));
    continueRound();
    EXPECT_EQ(m_view.winnerWindows, 1);
    EXPECT_FALSE(t.active());
}

// The full prize (5 of 5) accepts a supplementary draw. The recording view answers the dialog with
// {0, 3, 2}; the results show three extra places taken two per round: Total becomes 8, the rounds
// give 2 and then 1, and the title counts (1/2) and (2/2).
TEST_F(DrawTaskTest, SupplementaryDrawCountsBeyondTheTotal)
{
    m_prizes = {prize(QStringLiteral("二等奖"), 5, 5, 5)};
    addCandidates(20);
    TDrawTask& t = task();

    m_view.addedChoice = {0, 3, 2};
    t.AddedLottery();
    ASSERT_TRUE(t.active());
    EXPECT_TRUE(t.Added());
    EXPECT_EQ(t.currentPrize().Total, 8);
    EXPECT_EQ(m_view.title, QStringLiteral("正在补抽二等奖 (1/2)"));
    EXPECT_EQ(m_view.prizeTips, QStringLiteral("二等奖补抽3个名额 已抽取0名 还剩3名"));
    playRound();
    EXPECT_EQ(t.lastRound().Numbers.size(), 2);
    ASSERT_EQ(t.State(), dsContinue);
    continueRound();
    EXPECT_EQ(m_view.title, QStringLiteral("正在补抽二等奖 (2/2)"));
    playRound();
    EXPECT_EQ(t.lastRound().Numbers.size(), 1);
    // The three supplementary winners are flagged Added in the table, the count reaches 8 in
    // memory and on disk, and the history marks them as supplementary.
    EXPECT_EQ(m_prizes.at(0).Accumul, 8);
    EXPECT_EQ(storedAccumul(0), 8);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT COUNT(*) FROM winners WHERE Added = 1")), 3);
    EXPECT_TRUE(m_history.last().endsWith(QStringLiteral("(补抽)")));

    // Refusals: an unfinished prize, a prize that does not exist.
    m_prizes[0].Total = 10;
    t.AddedLottery();
    EXPECT_EQ(m_view.messages.last(), QStringLiteral("\"二等奖\" 还没有抽取完毕，请抽完该奖项后再补抽！"));
    m_view.addedChoice = {4, 3, 2};
    t.AddedLottery();
    EXPECT_EQ(m_view.messages.last(), QStringLiteral("奖项无效，请重新再试！"));
}

// A winner marked invalid leaves a place open: the supplementary dialog is
// told how many each prize has, and the round refills exactly that place.
TEST_F(DrawTaskTest, SupplementaryDialogLearnsTheInvalidatedPlaces)
{
    // The task opens at index 1 in order 0, and one round fills its 3 places. Marking its first
    // winner Invalid leaves one place open.
    m_prizes = {prize(QStringLiteral("特等奖"), 1, 1, 0), prize(QStringLiteral("一等奖"), 3, 3, 0)};
    addCandidates(20);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    ASSERT_EQ(t.PrizeIndex(), 1);
    playRound();
    ASSERT_EQ(m_prizes.at(1).Accumul, 3);
    exec(QStringLiteral("UPDATE winners SET Invalid = 1 WHERE ID = (SELECT MIN(ID) FROM winners WHERE PrizeID = 1)"));

    // The dialog is told that prize 1 has one invalidated place. The refill round takes exactly
    // that place: Accumul goes from 3 to 4 while the valid rows return to 3.
    m_view.addedChoice = {1, 1, 1, {}};
    t.AddedLottery();
    EXPECT_EQ(m_view.addedInvalidGiven, (QHash<int, int>{{1, 1}}));
    ASSERT_TRUE(t.Added());
    playRound();
    EXPECT_EQ(m_prizes.at(1).Accumul, 4);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = 1 AND NOT Invalid")), 3);
}

// SceneTextOption "001" switches the tips, the prize line and the button to neutral words and
// shows PrizeName without a label, while the title keeps its draw words. Clearing the option and
// refreshing brings the label back.
TEST_F(DrawTaskTest, NeutralWordingReplacesTheDrawWords)
{
    m_settings.SceneTextOption = QStringLiteral("001");
    m_prizes = {prize(QStringLiteral("三等奖"), 3, 3)};
    m_prizes[0].PrizeName = QStringLiteral("保温杯");
    addCandidates(5);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(m_view.operatTips, QStringLiteral("本轮将抽取3个名额,请按空格键开始抽取..."));
    EXPECT_EQ(m_view.prizeTips, QStringLiteral("三等奖名额3名 已抽取0名 还剩3名"));
    EXPECT_EQ(m_view.prizeName, QStringLiteral("保温杯"));
    EXPECT_EQ(m_view.title, QStringLiteral("正在抽取三等奖")) << "the title keeps its words";
    playRound();
    EXPECT_EQ(m_view.mainButton, QStringLiteral("抽中名单"));
    EXPECT_EQ(m_view.operatTips, QStringLiteral("所有项目已抽取完毕,请按空格键显示抽中名单"));

    m_settings.SceneTextOption.clear();
    t.RefreshPrize();
    EXPECT_EQ(m_view.prizeName, QStringLiteral("奖品:保温杯"));
}

// 7 candidates in a window of 5: each tick starts 5 places further on, modulo 7, so the windows
// start at 0, 5, 3 and 1. Each window must hold those pool positions, although not necessarily in
// pool order.
TEST_F(DrawTaskTest, TicksShowSuccessiveWindowsThatWrapAround)
{
    m_prizes = {prize(QStringLiteral("幸运奖"), 5, 5)};
    addCandidates(7);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    const QStringList order = poolNumbers();
    ASSERT_EQ(order.size(), 7);
    t.MainButtonClick();
    const QList<QList<int>> windows = {{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {3, 4, 5, 6, 0}, {1, 2, 3, 4, 5}};
    bool shuffledOnScreen = false;
    for (const QList<int>& window : windows) {
        t.RollTick();
        QStringList expected;
        for (int i : window) {
            expected << order.at(i);
        }
        EXPECT_EQ(toSet(itemTexts()), toSet(expected));
        EXPECT_EQ(m_view.items, t.listItems());
        // At least one of the four windows must be shown in an order other than pool order.
        shuffledOnScreen |= itemTexts() != expected;
    }
    EXPECT_TRUE(shuffledOnScreen);
    m_clock.advance(1);
    // One second is waited before stopping so the stop is not ignored; the stored winners then
    // equal the screen, item for item.
    t.MainButtonClick();
    EXPECT_EQ(winnerNumbers(), itemTexts()) << "the winners are the items on screen, in screen order";
}

// 3 candidates against 5 places: the first round is cut to 3, leaving 2 places, shown as
// RoundCount 2.
TEST_F(DrawTaskTest, APoolSmallerThanTheRoundCutsTheRoundAndThenEndsThePrize)
{
    m_prizes = {prize(QStringLiteral("幸运奖"), 5, 5)};
    addCandidates(3);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    EXPECT_EQ(t.currentPrize().RoundCount, 2) << "the remaining two, after a cut round of three";
    EXPECT_EQ(t.lastRound().Numbers.size(), 3);
    EXPECT_EQ(m_prizes.at(0).Accumul, 3);
    ASSERT_EQ(t.State(), dsContinue);
    continueRound();

    // The next roll finds the pool empty. On the first tick the task goes to dsAllWinners, stops
    // rolling, and shows one text item at font size 45 in text mode; nothing is stored and Accumul
    // stays at 3.
    t.MainButtonClick();
    t.RollTick();
    EXPECT_EQ(t.State(), dsAllWinners);
    EXPECT_FALSE(m_view.rolling);
    EXPECT_EQ(m_view.fontSize, 45);
    EXPECT_FALSE(m_view.pictureMode);
    ASSERT_EQ(m_view.items.size(), 1);
    EXPECT_EQ(m_view.items.first().Text, QStringLiteral("当前奖项的抽奖名单没有可抽奖记录"));
    EXPECT_EQ(winnerNumbers().size(), 3) << "no winner is stored";
    EXPECT_EQ(m_prizes.at(0).Accumul, 3);
}

// With EachWinningOnce on (the default here), invalidated winners still count as having won. Prize
// 1 takes 5 of the 8 candidates, and prize 0 can take only the 3 left over, with no overlap.
TEST_F(DrawTaskTest, EachWinningOnceSpansPrizesAndInvalidatedWinners)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 5, 5), prize(QStringLiteral("二等奖"), 5, 5)};
    addCandidates(8);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    exec(QStringLiteral("UPDATE winners SET Invalid = 1"));
    continueRound();
    playRound();
    const QStringList first = winnerNumbers(QStringLiteral("WHERE PrizeID = 1"));
    const QStringList second = winnerNumbers(QStringLiteral("WHERE PrizeID = 0"));
    EXPECT_EQ(first.size(), 5);
    EXPECT_EQ(second.size(), 3);
    EXPECT_TRUE(toSet(first).intersect(toSet(second)).isEmpty());

    // Off: the same candidates may win again in a later round, never twice in one.
    m_settings.EachWinningOnce = false;
    m_prizes = {prize(QStringLiteral("阳光奖"), 16, 8)};
    exec(QStringLiteral("DELETE FROM winners"));
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    continueRound();
    playRound();
    EXPECT_EQ(winnerNumbers().size(), 16);
    EXPECT_EQ(toSet(winnerNumbers(QStringLiteral("WHERE BatchNo = 2"))).size(), 8);
    EXPECT_EQ(toSet(winnerNumbers()).size(), 8);
}

// Run once with EachWinningOnce on and once off, each time with fresh winners, prizes and task.
TEST_F(DrawTaskTest, NextRoundOfTheSamePrizeRollsThePoolAFreshReadGivesWithoutReadingIt)
{
    addCandidates(40);
    for (const bool eachOnce : {true, false}) {
        m_settings.EachWinningOnce = eachOnce;
        exec(QStringLiteral("DELETE FROM winners"));
        m_prizes = {prize(QStringLiteral("三等奖"), 30, 5)};
        m_task.reset();
        TDrawTask& t = task();
        ASSERT_TRUE(t.OpenCurrentTask());
        t.MainButtonClick();
        t.RollTick();
        t.RollTick();
        const QStringList winners = itemTexts();
        // A row slipped in behind the task's back (the list manager closes the
        // pool; nothing here does) shows that the pool is not read again.
        exec(QStringLiteral("INSERT INTO users (Number, Group_ID) VALUES ('9999', 1)"));
        // 1000 s is far beyond any stop guard, so the press stops at once. Continuing within the
        // same prize keeps pool index 0 without reopening it.
        m_clock.advance(1000);
        t.MainButtonClick();
        ASSERT_EQ(t.State(), dsContinue);
        ASSERT_EQ(t.candidatePool().prizeIndex(), 0);

        // The extra row is deleted again, so a fresh read gives the same IDs as the kept pool only
        // if the task never read that row. Under the rule, 40 less 5 winners leaves 35; without
        // it, all 40.
        exec(QStringLiteral("DELETE FROM users WHERE Number = '9999'"));
        // The same candidates as a fresh read, in a new order.
        TCandidatePool fresh;
        TDrawFilter filter;
        filter.EachWinningOnce = eachOnce;
        TDbError error;
        TSeededRandom other(7);
        ASSERT_TRUE(fresh.open(*m_db, filter, 0, other, &error)) << error.message.toStdString();
        QList<qint64> kept = t.candidatePool().order();
        QList<qint64> read = fresh.order();
        std::sort(kept.begin(), kept.end());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(kept, read) << eachOnce;
        EXPECT_EQ(t.candidatePool().count(), eachOnce ? 35 : 40);
        EXPECT_EQ(t.candidatePool().position(), 0);

        // The next round rolls from it and never repeats a winner under the rule.
        continueRound();
        playRound();
        if (eachOnce) {
            for (const QString& number : itemTexts()) {
                EXPECT_FALSE(winners.contains(number)) << number.toStdString();
            }
        }
        EXPECT_EQ(itemTexts().size(), 5);
    }
}

// Each of the six orders has p = 1/6 over 6000 tries: mean 1000 and standard deviation sqrt(6000 x
// 1/6 x 5/6), about 28.9, so 120 is roughly four deviations.
TEST_F(DrawTaskTest, AReshuffledPoolRollsEveryOrderEquallyOften)
{
    // Three candidates, reshuffled 6000 times, the first position settled by
    // a one-candidate window before the rest: each of the six orders comes
    // up about 1000 times (four standard deviations either side).
    addCandidates(3);
    TCandidatePool pool;
    TDrawFilter filter;
    TDbError error;
    ASSERT_TRUE(pool.open(*m_db, filter, 0, m_random, &error)) << error.message.toStdString();
    std::map<QList<qint64>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        // An empty list is taken out each time, so only the reshuffle changes the pool. The
        // one-item window must be the first ID of the new order.
        pool.takeOutAndReshuffle({}, m_random);
        QList<TDrawCandidate> window;
        ASSERT_TRUE(pool.nextWindow(1, &window, &error));
        ASSERT_EQ(window.size(), 1);
        const QList<qint64>& order = pool.order();
        ASSERT_EQ(window.first().ID, order.first());
        ++seen[order];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, times] : seen) {
        EXPECT_NEAR(times, 1000, 120);
    }
}

// 10 places at 2 per round: after two rounds Accumul is 4 and the last batch is 2.
TEST_F(DrawTaskTest, UndoRemovesTheLastBatchAndItsNumberIsUsedAgain)
{
    m_prizes = {prize(QStringLiteral("二等奖"), 10, 2)};
    addCandidates(20);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    continueRound();
    playRound();
    ASSERT_EQ(t.lastRound().BatchNo, 2);
    ASSERT_EQ(m_prizes.at(0).Accumul, 4);

    // Undo shows the two rows of batch 2, and then lowers the count to 2 in memory and on disk and
    // leaves two rows. It reopens the task at (2/5), since 10 / 2 gives 5 rounds, and leaves no
    // journal behind.
    t.UndoLastRound();
    ASSERT_EQ(m_view.undoRows.size(), 2);
    EXPECT_EQ(m_view.undoRows.first().BatchNo, 2);
    EXPECT_EQ(m_prizes.at(0).Accumul, 2);
    EXPECT_EQ(storedAccumul(0), 2);
    EXPECT_EQ(winnerNumbers().size(), 2);
    EXPECT_EQ(t.State(), dsReady) << "the open task is reopened";
    EXPECT_EQ(m_view.title, QStringLiteral("正在抽取二等奖 (2/5)"));
    EXPECT_GE(m_view.winnerTextRefreshes, 1);
    EXPECT_FALSE(QFile::exists(TDrawJournal::fileNameIn(m_paths.DataPath)));

    // The undone batch number is used again by the next round.
    playRound();
    EXPECT_EQ(t.lastRound().BatchNo, 2);

    // Cancelled, or nothing to undo: nothing changes.
    m_view.undoAnswer = false;
    t.UndoLastRound();
    EXPECT_EQ(winnerNumbers().size(), 4);
    exec(QStringLiteral("DELETE FROM winners"));
    m_view.undoAnswer = true;
    QString error;
    EXPECT_FALSE(t.UndoLastBatch(&error));
    EXPECT_EQ(m_prizes.at(0).Accumul, 4);
}

// History.txt keeps an undone round's block as written; the view marks it
// from the draw log, and only it: not the round drawn again with the same
// batch number, nor rounds whose winners a restart cleared.
TEST_F(DrawTaskTest, UndoneRoundsAreMarkedInTheHistoryViewOnly)
{
    // In order 0 the task opens at 二等奖 (index 1). The clock moves 5 s before each round so that
    // headers, which carry the time to the second, differ between the undone batch 2 and its
    // redraw.
    m_prizes = {prize(QStringLiteral("一等奖"), 2, 2), prize(QStringLiteral("二等奖"), 10, 2)};
    addCandidates(30);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    ASSERT_EQ(t.PrizeIndex(), 1);
    playRound(); // 二等奖 batch 1, kept
    continueRound();
    m_clock.advance(5);
    playRound(); // 二等奖 batch 2, undone below
    t.UndoLastRound();
    m_clock.advance(5);
    playRound(); // 二等奖 batch 2 again, kept
    t.ChoosePrize(0);
    playRound(); // 一等奖 batch 1, cleared by a restart
    // restartChoice 1 clears prize index 0 here (0 clears all, as a later test shows), which
    // removes 一等奖's winners while its history block stays.
    m_view.restartChoice = 1;
    t.RestartTask();
    ASSERT_EQ(queryInt(QStringLiteral("SELECT COUNT(*) FROM winners WHERE PrizeID = 0")), 0);

    QStringList onDisk;
    ASSERT_TRUE(TDrawHistory::Load(m_paths.HistoryFile, &onDisk, nullptr));
    EXPECT_EQ(onDisk, m_history);
    QStringList headers;
    for (const QString& line : std::as_const(onDisk)) {
        if (line.startsWith(QStringLiteral(" 奖项名称:"))) {
            headers << line;
        }
    }
    // Four blocks were written (batch 1, undone batch 2, redrawn batch 2, 一等奖 batch 1), and
    // History.txt gets no undo marker.
    ASSERT_EQ(headers.size(), 4);
    EXPECT_FALSE(onDisk.join(u'\n').contains(QStringLiteral("已撤销"))) << "History.txt keeps its format";

    QHash<QString, int> undone;
    QString error;
    ASSERT_TRUE(TDrawHistory::UndoneHeaders(m_db->connection(), &undone, &error)) << error.toStdString();
    // Only the undone block's header is reported, once. The cleared 一等奖 block and the redrawn
    // batch 2 are not.
    EXPECT_EQ(undone, (QHash<QString, int>{{headers.at(1), 1}}));
    const QStringList shown = TDrawHistory::MarkUndone(onDisk, undone);
    ASSERT_EQ(shown.size(), onDisk.size());
    QStringList marked;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) != onDisk.at(i)) {
            marked << shown.at(i);
        }
    }
    EXPECT_EQ(marked, QStringList{headers.at(1) + QStringLiteral("  (已撤销)")});

    // The same header twice (redrawn within the second): the first is the
    // undone one.
    const QStringList twice = {headers.at(1), QStringLiteral(" 1"), headers.at(1)};
    EXPECT_EQ(TDrawHistory::MarkUndone(twice, {{headers.at(1), 1}}),
              QStringList({headers.at(1) + QStringLiteral("  (已撤销)"), QStringLiteral(" 1"), headers.at(1)}));
}

TEST_F(DrawTaskTest, HistoryKeepsItsFormatAndItsLast1999LinesAfterAnOverflow)
{
    // 1990 old lines plus a 13-line block (rule, header, rule, 10 numbers) make 2003, so 4 are
    // dropped from the front to keep 1999, and the first line left is old 4.
    for (int i = 0; i < 1990; ++i) {
        m_history << QStringLiteral("old %1").arg(i);
    }
    m_prizes = {prize(QStringLiteral("三等奖"), 10, 10)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    ASSERT_EQ(m_history.size(), 1999);
    EXPECT_EQ(m_history.first(), QStringLiteral("old 4"));
    // The block is the last 13 lines: two 81-dash rules around the header with the test clock's
    // time, then each number with a leading space.
    const QStringList block = m_history.mid(1999 - 13);
    EXPECT_EQ(block.at(0), QString(81, u'-'));
    EXPECT_EQ(block.at(1), QStringLiteral(" 奖项名称:三等奖  批次:1  中奖人数:10  中奖时间:2024-01-20 19:46:40"));
    EXPECT_EQ(block.at(2), QString(81, u'-'));
    QStringList shown;
    for (const QString& n : t.lastRound().Numbers) {
        shown << u' ' + n;
    }
    EXPECT_EQ(block.mid(3), shown);

    QFile file(m_paths.HistoryFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is the GBK encoding of every line followed by CRLF, including the last, and it
    // loads back to the same list.
    const QString crlfText = m_history.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    EXPECT_EQ(file.readAll(), TextCodec::toGbk(crlfText));
    QStringList reread;
    ASSERT_TRUE(TDrawHistory::Load(m_paths.HistoryFile, &reread, nullptr));
    EXPECT_EQ(reread, m_history);
}

// History.txt may hold bytes that do not decode (a name saved by another
// program, a cut multi-byte character). The next round appends its block and
// writes those bytes back as they were, also when old lines are trimmed off
// the front, never as the encoding of U+FFFD.
TEST_F(DrawTaskTest, HistoryBytesThatDoNotDecodeSurviveTheNextRound)
{
    // 0x80 is no GB18030 byte at all; 0x81 0x30 ends a four-byte sequence too
    // early; both are shown as U+FFFD.
    const QByteArray badLine = QByteArray(" \xD5\xC5\xC8\xFD\x80") + QByteArray(" \x81\x30");
    struct TCase
    {
        int oldLines; // plain lines before the bad one
        int trimmed; // of the file's first lines, gone after the round
    };
    // Case {2, 0}: 2 + 1 + a 5-line block is 8 lines, so nothing is trimmed. Case {1995, 2}: 1995
    // + 1 + 5 is 2001, so the first 2 lines go to keep 1999.
    for (const TCase& c : {TCase{2, 0}, TCase{1995, 2}}) {
        SCOPED_TRACE(c.oldLines);
        QByteArray before;
        for (int i = 0; i < c.oldLines; ++i) {
            before += "old " + QByteArray::number(i) + "\r\n";
        }
        before += badLine + "\r\n";
        {
            QFile file(m_paths.HistoryFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(before);
        }
        // The task appends to the list decoded from this file, so the bad line is held in memory
        // with U+FFFD in it.
        ASSERT_TRUE(TDrawHistory::Load(m_paths.HistoryFile, &m_history, nullptr));
        ASSERT_TRUE(m_history.constLast().contains(QChar(0xFFFD)));
        m_prizes = {prize(QStringLiteral("三等奖"), 2, 2)};
        exec(QStringLiteral("DELETE FROM users"));
        exec(QStringLiteral("DELETE FROM winners"));
        addCandidates(2);
        m_task.reset();
        TDrawTask& t = task();
        ASSERT_TRUE(t.OpenCurrentTask());
        playRound();
        ASSERT_TRUE(m_view.messages.isEmpty()) << m_view.messages.join(u'\n').toStdString();

        QFile file(m_paths.HistoryFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        // The old bytes, less the trimmed lines, then the new block.
        qsizetype cut = 0;
        // Each step moves cut past the next '\n', so after c.trimmed steps it points at the first
        // line kept.
        for (int i = 0; i < c.trimmed; ++i) {
            cut = before.indexOf('\n', cut) + 1;
        }
        const QByteArray kept = before.mid(cut);
        ASSERT_TRUE(after.startsWith(kept)) << after.left(200).toStdString();
        QStringList block;
        ASSERT_TRUE(TDrawHistory::Load(m_paths.HistoryFile, &block, nullptr));
        EXPECT_EQ(block, m_history);
        // The new block has 5 lines: 2 places give rule, header, rule and 2 numbers. The file must
        // be the kept old bytes followed by exactly that block in GBK.
        const QString newBlock = m_history.mid(m_history.size() - 5).join(u"\r\n") + u"\r\n";
        EXPECT_EQ(after.mid(kept.size()), TextCodec::toGbk(newBlock));
    }
}

TEST_F(DrawTaskTest, ZoneFiltersBindTheirListsAndKeepCandidatesWithoutZoneOnNotIn)
{
    QList<TCandidate> rows;
    // Z3 has no zone, so the filters show how a candidate without a zone is treated.
    const QList<std::optional<int>> zones = {1, 2, 3, std::nullopt, 1, 4};
    for (int i = 0; i < zones.size(); ++i) {
        TCandidate c;
        c.Number = QStringLiteral("Z%1").arg(i);
        c.Group_ID = 1;
        c.ZoneNo = zones.at(i);
        rows << c;
    }
    int added = 0;
    ASSERT_TRUE(TCandidateStore(*m_db).addCandidates(rows, &added));
    m_prizes = {prize(QStringLiteral("区域奖"), 5, 5)};
    TDrawTask& t = task();

    struct TCase
    {
        quint8 comp;
        QString value;
        QStringList expected;
    };
    // Comparison 1 with "1,3" keeps zones 1 and 3. Comparison 2 keeps the rest, including Z3
    // without a zone. Comparison 4 with "3" keeps zones 3 and 4, and not Z3. A value that is not a
    // number list opens nothing and adds a message.
    const QList<TCase> cases = {
        {1, QStringLiteral("1,3"), {QStringLiteral("Z0"), QStringLiteral("Z2"), QStringLiteral("Z4")}},
        {2, QStringLiteral("1,3"), {QStringLiteral("Z1"), QStringLiteral("Z3"), QStringLiteral("Z5")}},
        {4, QStringLiteral("3"), {QStringLiteral("Z2"), QStringLiteral("Z5")}},
        {1, QStringLiteral("1) OR 1=1 --"), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        m_prizes[0].FilterComp = c.comp;
        m_prizes[0].FilterValue = c.value;
        const qsizetype messages = m_view.messages.size();
        const bool opened = t.OpenCandidates(0);
        EXPECT_EQ(toSet(poolNumbers()), toSet(c.expected));
        EXPECT_EQ(opened, !c.expected.isEmpty());
        EXPECT_EQ(m_view.messages.size() > messages, c.expected.isEmpty()) << "a malformed filter is reported";
    }
}

TEST_F(DrawTaskTest, QuotesInAPrizeTitleAreStoredAsTyped)
{
    // The title mixes both quote kinds with SQL text. It must reach the winners table and the
    // history header unchanged, and nothing may be dropped: three rows remain.
    const QString title = QStringLiteral("员工\"特别\"奖'); DROP TABLE winners; --");
    m_prizes = {prize(title, 3, 3)};
    addCandidates(3);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    QSqlQuery q(m_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT DISTINCT Prize, PrizeName FROM winners")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), title);
    EXPECT_EQ(q.value(1).toString(), title + QStringLiteral("礼品"));
    EXPECT_EQ(winnerNumbers().size(), 3);
    // Index 1 is the header line, after the opening rule.
    EXPECT_TRUE(m_history.at(1).startsWith(QStringLiteral(" 奖项名称:") + title + QStringLiteral("  批次:1")));
}

TEST_F(DrawTaskTest, ARefusedInsertKeepsTheRoundOnScreenForARetry)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 4, 2)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    // The trigger aborts every insert into winners with the message "disk full".
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON winners BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    playRound();
    // The stop is refused as a whole: the state stays rolling while the view stands still with the
    // two drawn items. Nothing is counted, saved, written to history or left in a journal, and the
    // error text reaches a message.
    EXPECT_EQ(t.State(), dsRolling);
    EXPECT_FALSE(m_view.rolling);
    const QStringList onScreen = itemTexts();
    ASSERT_EQ(onScreen.size(), 2);
    EXPECT_EQ(m_prizes.at(0).Accumul, 0);
    EXPECT_EQ(storedAccumul(0), 0);
    EXPECT_TRUE(m_history.isEmpty());
    ASSERT_FALSE(m_view.messages.isEmpty());
    EXPECT_TRUE(m_view.messages.last().contains(QStringLiteral("disk full")));
    EXPECT_FALSE(QFile::exists(TDrawJournal::fileNameIn(m_paths.DataPath)));
    m_clock.advance(5);
    t.RollTick();
    EXPECT_EQ(itemTexts(), onScreen) << "a stray tick does not replace the stopped round";

    // Once the insert can succeed, the next press stores the items already on screen, so the retry
    // saves the same winners.
    exec(QStringLiteral("DROP TRIGGER refuse"));
    m_clock.advance(5);
    t.MainButtonClick();
    EXPECT_EQ(t.State(), dsContinue);
    EXPECT_EQ(winnerNumbers(), onScreen);
    EXPECT_EQ(m_prizes.at(0).Accumul, 2);
}

TEST_F(DrawTaskTest, ACountThatCouldNotBeWrittenIsRepairedAtTheNextStart)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 6, 3)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    QFile original(m_paths.PrizeFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    // A folder in the prize file's place makes every write of it fail.
    ASSERT_TRUE(QFile::remove(m_paths.PrizeFile));
    ASSERT_TRUE(QDir().mkdir(m_paths.PrizeFile));

    // The winners are already in the database, so the draw goes on. A message beginning with the
    // saved-winners text reports the failure, and the journal file stays as a record for recovery.
    playRound();
    EXPECT_EQ(t.State(), dsContinue) << "the winners are stored, the draw goes on";
    EXPECT_EQ(winnerNumbers().size(), 3);
    EXPECT_EQ(m_prizes.at(0).Accumul, 3);
    ASSERT_FALSE(m_view.messages.isEmpty());
    EXPECT_TRUE(m_view.messages.last().startsWith(QStringLiteral("中奖数据已保存")));
    EXPECT_TRUE(QFile::exists(TDrawJournal::fileNameIn(m_paths.DataPath)));

    // Next start: the file still says 0.
    ASSERT_TRUE(QDir(m_paths.PrizeFile).removeRecursively());
    QFile restored(m_paths.PrizeFile);
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.write(before);
    restored.close();
    TIniFileEx file(m_paths.PrizeFile);
    TPrizes prizes;
    LoadPrizes(prizes, file);
    ASSERT_EQ(prizes.at(0).Accumul, 0);
    TDrawEnvironment env = environment();
    env.prizes = &prizes;
    env.prizeFile = &file;
    QStringList repaired;
    QString error;
    ASSERT_TRUE(TDrawTask::RecoverInterruptedRound(env, &repaired, &error)) << error.toStdString();
    EXPECT_EQ(prizes.at(0).Accumul, 3);
    EXPECT_EQ(storedAccumul(0), 3);
    EXPECT_EQ(repaired, QStringList{QStringLiteral("一等奖")});
    EXPECT_FALSE(QFile::exists(TDrawJournal::fileNameIn(m_paths.DataPath)));
}

TEST_F(DrawTaskTest, JournalRecoveryFollowsTheRowsTheDatabaseHolds)
{
    // The file is saved with 3 for prize 0, but only prize 1 gets rows below (A and B), so the
    // database disagrees with the file for both prizes.
    m_prizes = {prize(QStringLiteral("一等奖"), 6, 3, 3), prize(QStringLiteral("二等奖"), 6, 3, 0)};
    ASSERT_TRUE(SavePrizes(m_prizes, *m_prizeFile));
    TDrawJournal journal(TDrawJournal::fileNameIn(m_paths.DataPath));
    // Prize 0: the commit did not happen although the count was written.
    // Prize 1: the commit happened, the count was not written.
    ASSERT_TRUE(
        journal.begin({{0, QStringLiteral("一等奖"), 0, 3, 0, 3}, {1, QStringLiteral("二等奖"), 0, 2, 0, 2}}, nullptr));
    TWinnerBatch batch;
    batch.PrizeID = 1;
    batch.Prize = QStringLiteral("二等奖");
    ASSERT_TRUE(TWinnerStore(*m_db).insertWinners(batch, {QStringLiteral("A"), QStringLiteral("B")}));
    QStringList repaired;
    // Recovery follows the rows the database holds: prize 0 goes back to 0, prize 1 up to 2, and
    // both are reported.
    ASSERT_TRUE(TDrawTask::RecoverInterruptedRound(environment(), &repaired, nullptr));
    EXPECT_EQ(m_prizes.at(0).Accumul, 0);
    EXPECT_EQ(m_prizes.at(1).Accumul, 2);
    EXPECT_EQ(storedAccumul(0), 0);
    EXPECT_EQ(storedAccumul(1), 2);
    EXPECT_EQ(repaired.size(), 2);

    // A note about a prize list that changed meanwhile touches nothing.
    ASSERT_TRUE(journal.begin({{0, QStringLiteral("别的奖"), 0, 5, 0, 5}}, nullptr));
    ASSERT_TRUE(TDrawTask::RecoverInterruptedRound(environment(), &repaired, nullptr));
    EXPECT_EQ(m_prizes.at(0).Accumul, 0);
    EXPECT_FALSE(QFile::exists(journal.fileName()));
}

TEST_F(DrawTaskTest, RestartClearsTheChosenWinnersAfterConfirmation)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 2, 2), prize(QStringLiteral("二等奖"), 2, 2)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    playRound();
    continueRound();
    playRound();
    ASSERT_EQ(winnerNumbers().size(), 4);

    // Choice 2 is prize index 1. With the confirmation declined the question names 二等奖 and all 4
    // winners remain.
    m_view.restartChoice = 2;
    m_view.confirmAnswer = false;
    t.RestartTask();
    EXPECT_EQ(m_view.questions.last(),
              QStringLiteral("执行此操作将清除\" 二等奖 \"的中奖数据！并且不能恢复！是否继续？"));
    EXPECT_EQ(winnerNumbers().size(), 4);

    // Confirmed, only 二等奖's two winners go: its count is 0 in memory and on disk, 一等奖 keeps 2, and
    // the task reopens ready on index 1.
    m_view.confirmAnswer = true;
    t.RestartTask();
    EXPECT_EQ(winnerNumbers().size(), 2);
    EXPECT_EQ(m_prizes.at(1).Accumul, 0);
    EXPECT_EQ(m_prizes.at(0).Accumul, 2);
    EXPECT_EQ(storedAccumul(1), 0);
    EXPECT_EQ(t.PrizeIndex(), 1);
    EXPECT_EQ(t.State(), dsReady);

    // Choice 0 clears every prize. The task restarts at index 1, the last prize, because order 0
    // starts there.
    m_view.restartChoice = 0;
    t.RestartTask();
    EXPECT_EQ(m_view.questions.last(),
              QStringLiteral("执行此操作将清除\" 所有奖项 \"的中奖数据！并且不能恢复！是否继续？"));
    EXPECT_TRUE(winnerNumbers().isEmpty());
    EXPECT_EQ(storedAccumul(0), 0);
    EXPECT_EQ(t.PrizeIndex(), 1) << "all prizes restart at the last one in order 0";
    EXPECT_TRUE(t.active());
}

TEST_F(DrawTaskTest, AnEmptyPrizeListOffersSampleData)
{
    // With no prizes the task asks whether to create sample data. Declining leaves the task closed
    // and the list empty.
    TDrawTask& t = task();
    m_view.sampleAnswer = false;
    EXPECT_FALSE(t.OpenCurrentTask());
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(m_prizes.isEmpty());

    // Accepting writes three sample prizes to the file, identical to those in memory, and 30
    // six-character candidates in group 1. The task opens at index 2, as order 0 starts at the
    // last prize; the question was asked once per open, two times in all.
    m_view.sampleAnswer = true;
    ASSERT_TRUE(t.OpenCurrentTask());
    ASSERT_EQ(m_prizes.size(), 3);
    EXPECT_EQ(m_prizes.at(0).Prize, QStringLiteral("一等奖"));
    EXPECT_EQ(m_prizes.at(0).FontSize, 70);
    EXPECT_EQ(m_prizes.at(2).Total, 10);
    EXPECT_EQ(m_prizes.at(2).EachDraw, 10);
    TIniFileEx file(m_paths.PrizeFile);
    TPrizes stored;
    LoadPrizes(stored, file);
    EXPECT_EQ(stored, m_prizes);
    QList<TCandidate> users;
    ASSERT_TRUE(TCandidateStore(*m_db).candidates(1, &users));
    ASSERT_EQ(users.size(), 30);
    for (const TCandidate& c : users) {
        EXPECT_EQ(c.Number.size(), 6);
    }
    EXPECT_EQ(t.PrizeIndex(), 2);
    EXPECT_EQ(m_view.sampleQuestions, 2);
}

TEST_F(DrawTaskTest, AutomaticStopWaitsForItsDeadlineAndTheStopGuard)
{
    // The automatic stop fires at the 5 s deadline and not at 4 s.
    m_settings.AutoStopEnabled = true;
    m_settings.AutoStopTime = QTime(0, 0, 5);
    m_prizes = {prize(QStringLiteral("一等奖"), 4, 1)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    t.MainButtonClick();
    t.RollTick();
    m_clock.advance(4);
    t.CheckAutoStop();
    EXPECT_EQ(t.State(), dsRolling);
    m_clock.advance(1);
    t.CheckAutoStop();
    EXPECT_EQ(t.State(), dsContinue);

    // With a stop guard of 8 s the 5 s deadline is not enough: at 6 s the roll goes on, and at 8
    // s, when both have passed, it stops.
    m_settings.StopMinInterva = 8;
    continueRound();
    t.MainButtonClick();
    t.RollTick();
    m_clock.advance(6);
    t.CheckAutoStop();
    EXPECT_EQ(t.State(), dsRolling);
    m_clock.advance(2);
    t.CheckAutoStop();
    EXPECT_EQ(t.State(), dsContinue);
}

TEST_F(DrawTaskTest, AutomaticExportAndPrintFollowTheirModes)
{
    // Export mode 1 waits until the prize is finished, while print mode 0 prints every round. 4
    // places at 2 per round give 2 rounds, so one export file appears and two prints are made.
    m_settings.AutoExportEnabled = true;
    m_settings.AutoExportMode = 1;
    m_settings.AutoExportPath = m_dir.filePath(QStringLiteral("export"));
    m_settings.AutoPrintEnabled = true;
    m_settings.AutoPrintMode = 0;
    m_prizes = {prize(QStringLiteral("一等奖"), 4, 2)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    const auto exported = [&] { return QDir(m_settings.AutoExportPath).entryList(QDir::Files); };
    playRound();
    EXPECT_TRUE(exported().isEmpty()) << "mode 1 waits for the prize to finish";
    EXPECT_EQ(m_view.prints, 1);
    continueRound();
    playRound();
    EXPECT_EQ(exported(), QStringList{QStringLiteral("一等奖中奖名单.txt")});
    EXPECT_TRUE(m_view.messages.isEmpty());
    EXPECT_EQ(m_view.prints, 2);
}

TEST_F(DrawTaskTest, ATemporaryPrizeIsSavedAndOpened)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 1, 1)};
    addCandidates(5);
    TDrawTask& t = task();
    QString error;
    // The temporary prize is appended at index 1, opened ready, and saved, so the file holds 2
    // prizes.
    ASSERT_TRUE(t.AddTemporaryPrize(prize(QStringLiteral("临时奖"), 2, 1), &error)) << error.toStdString();
    EXPECT_EQ(t.PrizeIndex(), 1);
    EXPECT_TRUE(t.active());
    EXPECT_EQ(t.State(), dsReady);
    TIniFileEx file(m_paths.PrizeFile);
    TPrizes stored;
    LoadPrizes(stored, file);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(1).Prize, QStringLiteral("临时奖"));

    // A second prize with the same title is refused with an error text, and the list stays at 2.
    EXPECT_FALSE(t.AddTemporaryPrize(prize(QStringLiteral("临时奖"), 2, 1), &error)) << "titles name sections";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_prizes.size(), 2);
}

TEST_F(DrawTaskTest, ChangingPrizeOrPausingAbandonsOrHoldsTheRoll)
{
    m_prizes = {prize(QStringLiteral("一等奖"), 2, 2), prize(QStringLiteral("二等奖"), 2, 2)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    t.MainButtonClick();
    t.RollTick();
    EXPECT_TRUE(m_view.playing);
    EXPECT_EQ(m_view.interval, 37);

    // Pausing stops the roll on screen but keeps dsRolling. Resuming closes the pool, so the next
    // tick reads it afresh, for prize 1 (where order 0 opened) and with its 2 places.
    t.PauseRolling();
    EXPECT_FALSE(m_view.rolling);
    EXPECT_EQ(t.State(), dsRolling);
    t.ResumeRolling();
    EXPECT_TRUE(m_view.rolling);
    EXPECT_FALSE(t.candidatePool().isOpen()) << "fresh data after the list manager";
    t.RollTick();
    EXPECT_EQ(t.candidatePool().prizeIndex(), 1);
    EXPECT_EQ(m_view.items.size(), 2);

    // Moving to another prize mid-roll abandons the roll: playback and rolling stop, the items are
    // cleared, nothing is stored, and the task is ready on index 0.
    t.NextPrize();
    EXPECT_FALSE(m_view.playing);
    EXPECT_FALSE(m_view.rolling);
    EXPECT_EQ(t.State(), dsReady);
    EXPECT_EQ(t.PrizeIndex(), 0);
    EXPECT_TRUE(winnerNumbers().isEmpty());
    EXPECT_TRUE(m_view.items.isEmpty());
}
