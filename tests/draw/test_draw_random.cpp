// SPDX-License-Identifier: GPL-3.0-or-later
// Fairness: the random sources and the shuffles the draw relies on.
#include "DrawTestFixture.h"

#include "draw/task/RandomShuffle.h"
#include "draw/task/TSodiumRandom.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// Pearson's statistic of observed counts against equal expected counts.
double chiSquare(const QList<int>& counts)
{
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    const double expected = total / double(counts.size());
    double sum = 0;
    for (int c : counts) {
        sum += (c - expected) * (c - expected) / expected;
    }
    return sum;
}

// Upper 0.1 % points of the chi-square distribution: a fair source fails a
// fixed-seed test with them only by a rare accident, which the fixed seed
// then makes permanent rather than flaky.
constexpr double kChiSquare999Df9 = 27.877;
constexpr double kChiSquare999Df23 = 49.728;

// The shuffle that looks right and is not: each item swaps with any position.
template <typename T> void naiveShuffle(QList<T>& list, IRandomSource& random)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        std::swap(list[i], list[qsizetype(random.uniform(quint32(list.size())))]);
    }
}

int permutationIndex(const QList<int>& order)
{
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    int index = 0;
    do {
        if (sorted == order) {
            return index;
        }
        ++index;
    } while (std::next_permutation(sorted.begin(), sorted.end()));
    return -1;
}

} // namespace

TEST(DrawRandom, SeededSourceIsReproducibleAndStaysInRange)
{
    TSeededRandom a(7);
    TSeededRandom b(7);
    TSeededRandom other(8);
    bool differs = false;
    for (const quint32 n : {1u, 2u, 7u, 10u, 1000000u, 0x80000001u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 200; ++i) {
            const quint32 x = a.uniform(n);
            EXPECT_EQ(x, b.uniform(n));
            EXPECT_LT(x, n);
            differs |= x != other.uniform(n);
        }
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.uniform(0), 0u);

    TSodiumRandom sodium;
    QList<int> counts(10, 0);
    for (int i = 0; i < 1000; ++i) {
        const quint32 x = sodium.uniform(10);
        ASSERT_LT(x, 10u);
        ++counts[int(x)];
    }
    EXPECT_EQ(sodium.uniform(0), 0u);
    EXPECT_EQ(sodium.uniform(1), 0u);
    EXPECT_GT(*std::min_element(counts.begin(), counts.end()), 0);
}

// A large n shows modulo bias if the source has any: 0xC0000000 leaves the
// lowest third of the values twice as likely under a plain "% n".
TEST(DrawRandom, SeededSourceHasNoModuloBias)
{
    TSeededRandom random(11);
    const quint32 n = 0xC0000000u;
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        low += random.uniform(n) < n / 3 ? 1 : 0;
    }
    // Fair: a third; "% n": a half.
    EXPECT_NEAR(double(low) / draws, 1.0 / 3.0, 0.02);
}

TEST(DrawRandom, ShuffleGivesEveryOrderTheSameChanceAndTheNaiveOneDoesNot)
{
    const QList<int> items = {0, 1, 2, 3};
    QList<int> fair(24, 0);
    QList<int> naive(24, 0);
    TSeededRandom random(2024);
    for (int i = 0; i < 24000; ++i) {
        QList<int> a = items;
        RandomShuffle(a, random);
        ++fair[permutationIndex(a)];
        QList<int> b = items;
        naiveShuffle(b, random);
        ++naive[permutationIndex(b)];
    }
    EXPECT_LT(chiSquare(fair), kChiSquare999Df23);
    EXPECT_GT(chiSquare(naive), kChiSquare999Df23) << "the check must be able to see a biased shuffle";
}

class DrawFairnessTest : public DrawTest
{
};

// One winner from ten candidates, round after round through the whole
// controller: every candidate must win equally often.
TEST_F(DrawFairnessTest, OneWinnerOfTenIsUniformlyChosen)
{
    constexpr int kRounds = 2000;
    m_settings.EachWinningOnce = false;
    m_prizes = {prize(QStringLiteral("幸运奖"), kRounds, 1)};
    addCandidates(10);
    TDrawTask& t = task();
    ASSERT_TRUE(t.OpenCurrentTask());

    QHash<QString, int> wins;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_EQ(t.State(), dsReady);
        t.MainButtonClick();
        t.RollTick();
        t.MainButtonClick();
        ASSERT_EQ(t.lastRound().Numbers.size(), 1);
        ++wins[t.lastRound().Numbers.first()];
        if (t.State() == dsContinue) {
            t.MainButtonClick();
        }
    }
    ASSERT_EQ(wins.size(), 10);
    const QList<int> counts = wins.values();
    EXPECT_LT(chiSquare(counts), kChiSquare999Df9);
    EXPECT_EQ(m_prizes.at(0).Accumul, kRounds);

    // The same check on the same draw with the naive shuffle of the pool: the
    // first shown candidate (what one tick shows) is then far from uniform.
    TSeededRandom random(99);
    QList<int> naive(10, 0);
    for (int round = 0; round < kRounds; ++round) {
        QList<int> pool = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        naiveShuffle(pool, random);
        ++naive[pool.first()];
    }
    EXPECT_GT(chiSquare(naive), kChiSquare999Df9);
}
