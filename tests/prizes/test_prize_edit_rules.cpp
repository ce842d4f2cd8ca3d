// SPDX-License-Identifier: GPL-3.0-or-later
#include "prizes/PrizeEditRules.h"

#include <gtest/gtest.h>

using namespace PrizeEditRules;

namespace {

// Converting to std::string lets EXPECT_EQ compare the Chinese texts and print them readably when
// a case fails.
std::string s(const QString& t)
{
    return t.toStdString();
}

} // namespace

TEST(PrizeEditRules, RoundSplitAndItsExplanation)
{
    struct TCase
    {
        qint64 total;
        std::optional<qint64> each;
        int rounds;
        const char16_t* explain;
    };
    // The round count is the total divided by the per-round count, rounded up. 10 by 3 gives 4
    // rounds: three of 3 and a last of 10 − 9 = 1. 10,000,000 by 32767 gives 305 full rounds
    // (9,993,935) and a 306th of 6065. A missing or zero per-round count still gives 1 round, with
    // a prompt instead of a sentence. A zero total gives no sentence.
    const TCase cases[] = {
        {10, 3, 4, u"该奖项分成 4 次抽取，前 3 次每次抽取3个名额 ，最后一次抽取1个名额"},
        {10, 6, 2, u"该奖项分成 2 次抽取，第一次抽取6个名额 ，第二次抽取4个名额"},
        {10, 5, 2, u"该奖项分成 2 次抽取，每次抽取5个名额"},
        {10, 10, 1, u"该奖项一次全部抽完"},
        {10, 1, 10, u"该奖项分成 10 次抽取，每次抽取一个名额"},
        {10, std::nullopt, 1, u"请填写每次抽取名额(1-10)"},
        {10, 0, 1, u"请填写每次抽取名额(1-10)"},
        {0, 5, 1, u""},
        {0, std::nullopt, 1, u""},
        // More per round than in total: no sentence the editor would store.
        {3, 5, 1, u""},
        {10000000, 32767, 306, u"该奖项分成 306 次抽取，前 305 次每次抽取32767个名额 ，最后一次抽取6065个名额"},
    };
    for (const TCase& c : cases) {
        const TRoundSplit split = SplitRounds(c.total, c.each);
        SCOPED_TRACE(c.total);
        // A missing per-round count shows as -1 in the failure trace.
        SCOPED_TRACE(c.each.value_or(-1));
        EXPECT_EQ(split.Rounds, c.rounds);
        EXPECT_EQ(s(split.Explain), s(QString::fromUtf16(c.explain)));
    }
}

TEST(PrizeEditRules, FilterTextsAndCloseChecks)
{
    // The FilterText checks below show what the indexes mean. Index 0 is no filter and returns the
    // placeholder text it is given. Indexes 1, 2, 4 and 6 put ＝, ≠, ≥ and ≤ between "区号" and the
    // value.
    EXPECT_EQ(FilterComparisonItems().size(), 7);
    EXPECT_EQ(FilterComparisonItems().at(2), QStringLiteral("≠(不等于)"));
    EXPECT_EQ(s(FilterText(0, QString(), QStringLiteral("(无筛选条件)"))), "(无筛选条件)");
    EXPECT_EQ(s(FilterText(1, QStringLiteral("1,3"), QString())), "区号＝1,3");
    EXPECT_EQ(s(FilterText(2, QStringLiteral("1,3"), QString())), "区号≠1,3");
    EXPECT_EQ(s(FilterText(4, QStringLiteral("5"), QString())), "区号≥5");
    EXPECT_EQ(s(FilterText(6, QStringLiteral("5"), QString())), "区号≤5");

    struct TCase
    {
        int index;
        const char16_t* value;
        TFilterCheck expected;
    };
    // Blanks around commas are accepted. An empty or blank value is incomplete for a comparison
    // that needs one. A leading, trailing or doubled comma, a blank in place of a comma, or an
    // over-long number is invalid.
    const TCase cases[] = {
        {0, u"", TFilterCheck::fcOk},
        {1, u"1,3", TFilterCheck::fcOk},
        {1, u"1, 2 ,5", TFilterCheck::fcOk},
        {3, u"7", TFilterCheck::fcOk},
        {3, u"", TFilterCheck::fcIncomplete},
        {1, u"  ", TFilterCheck::fcIncomplete},
        {1, u",1", TFilterCheck::fcInvalid},
        {2, u"1,", TFilterCheck::fcInvalid},
        // What the draw's parser refuses never leaves the dialog.
        {1, u"1,,2", TFilterCheck::fcInvalid},
        {1, u"1 2", TFilterCheck::fcInvalid},
        {5, u"99999999999", TFilterCheck::fcInvalid},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        SCOPED_TRACE(s(QString::fromUtf16(c.value)));
        EXPECT_EQ(CheckFilter(c.index, QString::fromUtf16(c.value)), c.expected);
    }

    // A comma passes only for the list comparisons 1 and 2. Digits and blanks pass for a
    // single-number comparison, and other characters are refused.
    EXPECT_TRUE(FilterCharAccepted(1, u','));
    EXPECT_TRUE(FilterCharAccepted(2, u','));
    EXPECT_FALSE(FilterCharAccepted(3, u','));
    EXPECT_TRUE(FilterCharAccepted(3, u'7'));
    EXPECT_TRUE(FilterCharAccepted(3, u' '));
    EXPECT_FALSE(FilterCharAccepted(1, u'-'));
    EXPECT_FALSE(FilterCharAccepted(1, u'a'));
}
