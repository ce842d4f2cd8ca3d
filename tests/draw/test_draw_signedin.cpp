// SPDX-License-Identifier: GPL-3.0-or-later
// A prize limited to those present draws only among the signed-in
// candidates of its list, takes in guests who sign in between rounds, and
// says so when nobody present is left.
#include "DrawTestFixture.h"

#include "signin/TSignInStore.h"

namespace {

class SignedInDrawTest : public DrawTest
{
protected:
    void signIn(const QString& number)
    {
        const qint64 id = queryInt(QStringLiteral("SELECT ID FROM users WHERE Number = '%1'").arg(number));
        ASSERT_EQ(TSignInStore(*m_db).signInByHand(id).Outcome, TSignInOutcome::soSignedIn);
    }
};

TEST_F(SignedInDrawTest, PoolFollowsTheSignInsAndRunsDryWithItsOwnMessage)
{
    TPrize p = prize(QStringLiteral("到场奖"), 3, 1);
    p.Group_ID = 1;
    p.SignedInOnly = true;
    m_prizes = {p};
    addCandidates(30);
    signIn(QStringLiteral("0007"));
    signIn(QStringLiteral("0021"));
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    EXPECT_EQ(t.candidatePool().count(), 2);
    QStringList pool = poolNumbers();
    pool.sort();
    EXPECT_EQ(pool, (QStringList{QStringLiteral("0007"), QStringLiteral("0021")}));

    playRound();
    const QStringList first = itemTexts();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first.first() == u"0007" || first.first() == u"0021");
    // A guest who arrives now is in the next round; the winner is not.
    signIn(QStringLiteral("0013"));
    continueRound();
    playRound();
    const QStringList second = itemTexts();
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second.first(), first.first());
    EXPECT_TRUE(second.first() == u"0007" || second.first() == u"0021" || second.first() == u"0013");
    continueRound();
    playRound();
    continueRound();
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM winners")), 3);
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM winners w JOIN users u ON u.Number = w.Number "
                                      "WHERE u.ID NOT IN (SELECT UserID FROM signins)")),
              0);
}

TEST_F(SignedInDrawTest, NobodyPresentShowsTheEmptyMessageOfThosePresent)
{
    TPrize p = prize(QStringLiteral("到场奖"), 2, 1);
    p.Group_ID = 1;
    p.SignedInOnly = true;
    m_prizes = {p};
    addCandidates(5);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());
    t.MainButtonClick();
    m_clock.advanceMs(40);
    t.RollTick();
    EXPECT_EQ(itemTexts(), QStringList{QStringLiteral("当前奖项的已签到人员中没有可抽奖记录")});
    EXPECT_EQ(queryInt(QStringLiteral("SELECT count(*) FROM winners")), 0);
}

} // namespace
