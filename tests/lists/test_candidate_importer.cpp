// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/ImportRun.h"
#include "lists/TCandidateImporter.h"

#include "DbTestFixture.h"

#include <QStringList>

#include <algorithm>

namespace {

using TAnswer = TCandidateImporter::TAnswer;

class CandidateImport : public DbTest
{
protected:
    // Reads a group's candidates in stored order, each as the number, or as number/memo when a
    // memo exists. A failed read counts as a failed expectation, not an abort.
    QStringList numbers(int groupId = 1)
    {
        QList<TCandidate> list;
        EXPECT_TRUE(m_candidates->candidates(groupId, &list));
        QStringList out;
        for (const TCandidate& c : list) {
            // The slash separator lets the expected lists show each memo next to its number.
            out << c.Number + (c.Memo.isEmpty() ? QString() : u'/' + c.Memo);
        }
        return out;
    }
};

struct TDuplicateCase
{
    // Used as the generated test name.
    const char* name;
    QList<TAnswer> answers; // given in order to the questions asked
    // How many times the duplicate callback is expected to be called.
    int questions;
    // The list's numbers afterwards, in stored order, as numbers() formats them.
    QStringList expected;
    // The exact summary text expected.
    const char* summary;
};

class DuplicateQuestion
    : public CandidateImport
    , public ::testing::WithParamInterface<TDuplicateCase>
{
};

// The file "001,a / 002,b / 001,c / 003,d / 002,e / 004,f" into a list that
// already holds 003.
TEST_P(DuplicateQuestion, AnswersDecideWhatIsAppended)
{
    const TDuplicateCase& c = GetParam();
    // 003 is already in the list, so the file's 003 is a duplicate even though it appears only
    // once in the file.
    addCandidate(QStringLiteral("003"));
    TCandidateImporter importer(*m_db, 1);
    int asked = 0;
    QStringList questions;
    // The callback records each question and answers from the case's list in order, falling back
    // to anKeep once the list runs out.
    importer.setDuplicates(TCandidateImporter::TDuplicates::dpAsk, [&](const QString& number) {
        questions << TCandidateImporter::duplicateQuestion(number);
        return c.answers.value(asked++, TAnswer::anKeep);
    });
    const QStringList lines = {QStringLiteral("001,a"), QStringLiteral("002,b"), QStringLiteral("001,c"),
                               QStringLiteral("003,d"), QStringLiteral("002,e"), QStringLiteral("004,f")};
    ImportRun::importTextLines(lines, importer);
    // Both a finished and a cancelled import are accepted here; the cases below tell them apart by
    // count and summary.
    EXPECT_TRUE(importer.finish() || importer.cancelled());
    EXPECT_EQ(asked, c.questions);
    EXPECT_EQ(numbers().join(u' ').toStdString(), c.expected.join(u' ').toStdString());
    EXPECT_EQ(importer.summary().toStdString(), std::string(c.summary));
    if (!questions.isEmpty()) {
        // Only the first question is checked; in every case it concerns the file's second 001.
        EXPECT_EQ(questions.first().toStdString(), "“001”记录重复，是否去掉所有重复记录？");
    }
}

// The file yields three duplicates in this order: 001 (line three), 003 (line four, against the
// list) and 002 (line five). Kept duplicates get a suffix with a running count: 1, 2, 3. Answering
// remove-all at the second question drops 003 and 002 without asking again. Cancelling at the
// second question keeps the first three rows. Cancelling at the first keeps only the first two.
INSTANTIATE_TEST_SUITE_P(
    Answers, DuplicateQuestion,
    ::testing::Values(TDuplicateCase{"NoToEveryQuestionKeepsAllWithRunningSuffixes",
                                     {TAnswer::anKeep, TAnswer::anKeep, TAnswer::anKeep},
                                     3,
                                     {QStringLiteral("003"), QStringLiteral("001/a"), QStringLiteral("002/b"),
                                      QStringLiteral("001(重复1)/c"), QStringLiteral("003(重复2)/d"),
                                      QStringLiteral("002(重复3)/e"), QStringLiteral("004/f")},
                                     "数据导入完成！本次导入6条记录(其中重复记录3条)。"},
                      TDuplicateCase{"YesOnceRemovesEveryLaterDuplicateWithoutAsking",
                                     {TAnswer::anKeep, TAnswer::anRemoveAll},
                                     2,
                                     {QStringLiteral("003"), QStringLiteral("001/a"), QStringLiteral("002/b"),
                                      QStringLiteral("001(重复1)/c"), QStringLiteral("004/f")},
                                     "数据导入完成！本次导入4条记录(其中重复记录1条)，去除2条重复记录。"},
                      TDuplicateCase{"CancelStopsAndKeepsWhatWasAppended",
                                     {TAnswer::anKeep, TAnswer::anCancel},
                                     2,
                                     {QStringLiteral("003"), QStringLiteral("001/a"), QStringLiteral("002/b"),
                                      QStringLiteral("001(重复1)/c")},
                                     "数据导入完成！本次导入3条记录(其中重复记录1条)。"},
                      TDuplicateCase{"CancelAtTheFirstQuestion",
                                     {TAnswer::anCancel},
                                     1,
                                     {QStringLiteral("003"), QStringLiteral("001/a"), QStringLiteral("002/b")},
                                     "数据导入完成！本次导入2条记录。"}),
    [](const ::testing::TestParamInfo<TDuplicateCase>& info) { return std::string(info.param.name); });

TEST_F(CandidateImport, DuplicatesAcrossListsAndCaseAreDuplicates)
{
    int other = 0;
    // other is a second group, which already holds A01.
    ASSERT_TRUE(m_candidates->addGroup(QStringLiteral("其他"), &other));
    addCandidate(QStringLiteral("A01"), other);
    TCandidateImporter importer(*m_db, 1);
    importer.setDuplicates(TCandidateImporter::TDuplicates::dpSkip);
    // a01 counts as a duplicate of A01 in the other group: the check spans all groups and ignores
    // case.
    EXPECT_TRUE(importer.add(QStringLiteral("a01"), {}));
    // Number and memo are stored trimmed, so this row becomes B02/x.
    EXPECT_TRUE(importer.add(QStringLiteral(" B02 "), QStringLiteral(" x ")));
    // A number that is blank after trimming is left out and counted neither as imported nor as a
    // duplicate.
    EXPECT_TRUE(importer.add(QStringLiteral("   "), QStringLiteral("no number")));
    EXPECT_TRUE(importer.finish());
    EXPECT_EQ(numbers().join(u' ').toStdString(), "B02/x");
    // One row imported (B02) and one duplicate removed (a01).
    EXPECT_EQ(importer.summary().toStdString(), "数据导入完成！本次导入1条记录，去除1条重复记录。");
}

// A suffixed number that an earlier import already created is refused by the
// database: the import ends there, what came before stays and the summary
// still counts it.
TEST_F(CandidateImport, RefusedSuffixEndsTheImportKeepingEarlierRows)
{
    addCandidate(QStringLiteral("7"));
    // With 7 kept, the next 7 is given the suffix 1. That name already exists, so the database
    // refuses it.
    addCandidate(QStringLiteral("7(重复1)"));
    TCandidateImporter importer(*m_db, 1);
    importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
    EXPECT_TRUE(importer.add(QStringLiteral("8"), {}));
    // The refusal makes add return false.
    EXPECT_FALSE(importer.add(QStringLiteral("7"), {}));
    // After the refusal every later add also returns false.
    EXPECT_FALSE(importer.add(QStringLiteral("9"), {}));
    EXPECT_FALSE(importer.finish());
    // The error carries the duplicate-number code and the refused suffixed name.
    EXPECT_EQ(importer.error().code, TDbError::DuplicateNumber);
    EXPECT_EQ(importer.error().message.toStdString(), "抽奖名单已存在记录\"7(重复1)\"，不能重复！");
    EXPECT_EQ(numbers().join(u' ').toStdString(), "7 7(重复1) 8");
    // Only 8 is counted; the refused 7 is not.
    EXPECT_EQ(importer.summary().toStdString(), "数据导入完成！本次导入1条记录。");
}

TEST_F(CandidateImport, ManyRowsSpanSeveralTransactionsAndNothingIsSaidForNothing)
{
    // A summary with nothing imported, removed or skipped is the empty string.
    EXPECT_TRUE(TCandidateImporter::summaryText(0, 0, 0).isEmpty());
    {
        TCandidateImporter importer(*m_db, 1);
        // kBatch * 2 + 10 rows cross two batch boundaries, so several transactions are used.
        for (int i = 0; i < TCandidateImporter::kBatch * 2 + 10; ++i) {
            ASSERT_TRUE(importer.add(QString::number(i), {}));
        }
        // Not finished: the destructor writes what is pending.
    }
    int count = 0;
    ASSERT_TRUE(m_candidates->candidateCount(1, &count));
    // Every row is stored, including the ten the destructor wrote.
    EXPECT_EQ(count, TCandidateImporter::kBatch * 2 + 10);
}

// A stray file must not become a giant candidate: a number past the limit is
// left out, a remark past it is cut (never inside a surrogate pair), and the
// summary says both.
TEST_F(CandidateImport, OverlongNumbersAreLeftOutAndOverlongRemarksCut)
{
    const int maxNumber = TCandidateImporter::kMaxNumberLength;
    const int maxMemo = TCandidateImporter::kMaxMemoLength;
    // A number exactly at the limit is accepted whole.
    const QString longest(maxNumber, u'1');
    // One character over the limit and the row is left out, counted by tooLong.
    const QString tooLong(maxNumber + 1, u'2');
    const QString memoAtLimit(maxMemo, u'm');
    // A character outside the BMP straddles the limit.
    const QString memoStraddling = QString(maxMemo - 1, u'x') + QString::fromUcs4(U"\U0001F600");
    // Forty times the limit is cut to exactly maxMemo.
    const QString memoTooLong(maxMemo * 40, u'y');

    TCandidateImporter importer(*m_db, 1);
    EXPECT_TRUE(importer.add(longest, memoAtLimit));
    EXPECT_TRUE(importer.add(tooLong, QStringLiteral("left out")));
    EXPECT_TRUE(importer.add(QStringLiteral("b"), memoStraddling));
    EXPECT_TRUE(importer.add(QStringLiteral("c"), memoTooLong));
    EXPECT_TRUE(importer.finish());

    QList<TCandidate> list;
    ASSERT_TRUE(m_candidates->candidates(1, &list));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0).Number, longest);
    EXPECT_EQ(list.at(0).Memo, memoAtLimit);
    // The straddling memo keeps only its maxMemo - 1 x characters.
    EXPECT_EQ(list.at(1).Memo, QString(maxMemo - 1, u'x'));
    EXPECT_EQ(list.at(2).Memo, QString(maxMemo, u'y'));
    EXPECT_EQ(importer.tooLong(), 1);
    // Two memos were cut: the straddling one and the forty-fold one. The one exactly at the limit
    // is not counted.
    EXPECT_EQ(importer.memosCut(), 2);
    EXPECT_EQ(importer.summary().toStdString(),
              "数据导入完成！本次导入3条记录，跳过1条号码超过255个字符的记录，2条备注超过2000个字符已截断。");
}

// A file of nothing but one overlong line still gets a summary: it is not
// silently empty.
TEST_F(CandidateImport, AFileOfOneHugeLineSaysWhyNothingCameIn)
{
    TCandidateImporter importer(*m_db, 1);
    // A single line of 2^20 digits followed by a remark.
    const QStringList lines = {QString(1 << 20, u'9') + QStringLiteral(",remark")};
    EXPECT_TRUE(ImportRun::importTextLines(lines, importer));
    EXPECT_TRUE(importer.finish());
    EXPECT_TRUE(numbers().isEmpty());
    // Nothing is stored, but the summary still reports zero imported and one overlong number
    // skipped.
    EXPECT_EQ(importer.summary().toStdString(), "数据导入完成！本次导入0条记录，跳过1条号码超过255个字符的记录。");
}

// The characters of what was stored, each once and in code point order:
// the suffix of a kept duplicate counts, a left-out duplicate, an overlong
// number, a remark and the trimmed spaces do not; a character beyond the
// BMP is one, a lone surrogate stands for itself. Off unless asked.
TEST_F(CandidateImport, CollectsTheCharactersOfStoredNumbersOnly)
{
    // Z is already in the list, so the file's Z becomes a kept duplicate.
    addCandidate(QStringLiteral("Z"));
    const QString face = QString::fromUcs4(U"\U0001F600", 1);
    struct TRow
    {
        QString number;
        QString memo;
    };
    // Traced with dpKeep. " b王 " adds b and 王; its memo adds nothing. The second b王 is stored with
    // the suffix 1, adding the brackets, the suffix characters and 1. Z is stored with the suffix
    // 2, adding Z and 2. The overlong x number is left out. "a" plus the emoji adds a and one code
    // point, U+1F600. "c" plus a lone 0xD800 adds c and 0xD800.
    const QList<TRow> rows = {
        {QStringLiteral(" b王 "), QStringLiteral("备注不算")},
        {QStringLiteral("b王"), {}}, // kept: "b王(重复1)"
        {QStringLiteral("Z"), {}}, // kept: "Z(重复2)"
        {QString(TCandidateImporter::kMaxNumberLength + 1, u'x'), {}},
        {QStringLiteral("a") + face, {}},
        {QStringLiteral("c") + QChar(0xD800), {}},
    };
    // An importer without setCollectCharacters collects nothing, even after storing a row.
    TCandidateImporter quiet(*m_db, 1);
    quiet.setDuplicates(TCandidateImporter::TDuplicates::dpSkip);
    ASSERT_TRUE(quiet.add(QStringLiteral("q"), {}));
    ASSERT_TRUE(quiet.finish());
    EXPECT_TRUE(quiet.characters().isEmpty());

    TCandidateImporter importer(*m_db, 1);
    importer.setDuplicates(TCandidateImporter::TDuplicates::dpKeep);
    // Collection is switched on before any row is added.
    importer.setCollectCharacters(true);
    for (const TRow& row : rows) {
        ASSERT_TRUE(importer.add(row.number, row.memo));
    }
    ASSERT_TRUE(importer.finish());
    const QString expected = QStringLiteral("()12Zabc重复王");
    QList<char32_t> want;
    // toUcs4 turns the expected text into code points. The lone surrogate and the emoji are
    // appended on their own.
    for (const char32_t c : expected.toUcs4()) {
        want.append(c);
    }
    want.append(0xD800);
    want.append(U'\U0001F600');
    // Sorting puts the expectation in code point order, which is what characters() must return.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(importer.characters(), want);
}

} // namespace
