// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/TNumberGenerator.h"

#include "DbTestFixture.h"

namespace {

class NumberGeneration : public DbTest
{
protected:
    QStringList numbers()
    {
        QList<TCandidate> list;
        EXPECT_TRUE(m_candidates->candidates(1, &list));
        QStringList out;
        for (const TCandidate& c : list) {
            out << c.Number;
        }
        return out;
    }
};

// The run covers 1 to 20, which is 20 numbers; excluding last digit 4 drops 4 and 14, which leaves
// 18.
TEST_F(NumberGeneration, ExcludedLastDigitsFixedDigitsAndPrefix)
{
    TNumberRun run;
    run.start = 1;
    run.end = 20;
    run.digits = 3;
    run.prefix = QStringLiteral("A");
    run.excluded = QStringLiteral("4");
    EXPECT_EQ(run.count(), 18);
    qint64 added = 0;
    TDbError error;
    // generate writes the run into list 1 and reports the count it inserted through added; on
    // failure, error.message says why.
    ASSERT_TRUE(NumberGenerator::generate(*m_db, 1, run, &added, &error)) << error.message.toStdString();
    EXPECT_EQ(added, 18);
    const QStringList got = numbers();
    ASSERT_EQ(got.size(), 18);
    // With three digits and the prefix "A", 1 is padded to "001" and then prefixed.
    EXPECT_EQ(got.first().toStdString(), "A001");
    EXPECT_EQ(got.last().toStdString(), "A020");
    EXPECT_FALSE(got.contains(QStringLiteral("A004")));
    EXPECT_FALSE(got.contains(QStringLiteral("A014")));
}

TEST(NumberRun, FormatAndValidation)
{
    TNumberRun run;
    run.digits = 6;
    run.suffix = QStringLiteral("号");
    // Padding only widens: 8 becomes six digits, but 12345678 is longer than six digits and stays
    // whole.
    EXPECT_EQ(run.format(8).toStdString(), "000008号");
    EXPECT_EQ(run.format(12345678).toStdString(), "12345678号");
    run.fixedDigits = false;
    // Both fixedDigits false and digits 0 turn padding off.
    EXPECT_EQ(run.format(8).toStdString(), "8号");
    run.fixedDigits = true;
    run.digits = 0;
    EXPECT_EQ(run.format(8).toStdString(), "8号");

    run.start = 5;
    run.end = 5;
    // validate returns a message for a bad run and an empty string for a good one; equal start and
    // end are refused.
    EXPECT_EQ(run.validate().toStdString(), "起始数和结束数不能相同！");
    run.end = 4;
    EXPECT_EQ(run.validate().toStdString(), "起始数不能大于结束数！");
    run.end = 6;
    EXPECT_TRUE(run.validate().isEmpty());

    run.start = 0;
    run.end = 99;
    run.excluded = QStringLiteral("4,7,0");
    // 0 to 99 is 100 numbers; each excluded last digit removes ten of them, so 100 - 3 × 10 = 70.
    EXPECT_EQ(run.count(), 70);
}

TEST(NumberRun, ExcludedEditTakesSingleDigitsBetweenCommas)
{
    using NumberGenerator::acceptsExcludedKey;
    // The arguments are the current text, whether all of it is selected, and the key; digits are
    // taken only at the start or after a comma, and a comma only after a digit.
    EXPECT_TRUE(acceptsExcludedKey({}, false, u'4'));
    EXPECT_FALSE(acceptsExcludedKey({}, false, u','));
    EXPECT_FALSE(acceptsExcludedKey(QStringLiteral("4"), false, u'7'));
    EXPECT_TRUE(acceptsExcludedKey(QStringLiteral("4"), false, u','));
    EXPECT_TRUE(acceptsExcludedKey(QStringLiteral("4,"), false, u'7'));
    EXPECT_FALSE(acceptsExcludedKey(QStringLiteral("4,"), false, u','));
    EXPECT_FALSE(acceptsExcludedKey(QStringLiteral("4"), false, u'a'));
    EXPECT_TRUE(acceptsExcludedKey(QStringLiteral("4"), false, u'\b'));
    // With the whole text selected the key replaces it.
    EXPECT_TRUE(acceptsExcludedKey(QStringLiteral("4"), true, u'7'));
    // A selected text is replaced, so the key is judged as if the text were empty, and a leading
    // comma is refused.
    EXPECT_FALSE(acceptsExcludedKey(QStringLiteral("4"), true, u','));
}

TEST_F(NumberGeneration, ExistingNumberStopsTheRunKeepingThoseBefore)
{
    // "5" is already in list 1, so the run from 1 to 9 collides at its fifth number.
    addCandidate(QStringLiteral("5"));
    TNumberRun run;
    run.start = 1;
    run.end = 9;
    qint64 added = 0;
    TDbError error;
    // The run fails at 5 but does not roll back: 1 to 4 stay inserted and are counted in added.
    EXPECT_FALSE(NumberGenerator::generate(*m_db, 1, run, &added, &error));
    EXPECT_EQ(error.code, TDbError::DuplicateNumber);
    EXPECT_EQ(error.message.toStdString(), "抽奖名单已存在记录\"5\"，不能重复！");
    EXPECT_EQ(added, 4);
    // The earlier "5" comes first, ahead of the four generated numbers.
    EXPECT_EQ(numbers().join(u' ').toStdString(), "5 1 2 3 4");
}

} // namespace
