/*
 * Checks that a seed fixes the sequence of draws, that draws stay in range, and that a scoped
 * keeper puts the earlier seed back, also when an exception leaves the scope. The seed is shared
 * state, so the tests set it before they draw.
 */
#include "platform/rtl/Random.h"

#include <gtest/gtest.h>

#include <QList>
#include <QSet>
#include <stdexcept>

namespace {

QList<int> Draw(quint32 Seed, int Count, int Range)
{
    Random::SetRandSeed(Seed);
    QList<int> values;
    for (int i = 0; i < Count; ++i)
        values << Random::Random(Range);
    return values;
}

TEST(Random, SameSeedSameSequenceAndValuesStayInRange)
{
    const QList<int> first = Draw(9294703, 500, 255);
    EXPECT_EQ(first, Draw(9294703, 500, 255));
    EXPECT_NE(first, Draw(9294704, 500, 255));
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 255);
    }
    // Not stuck on a few values.
    EXPECT_GT(QSet<int>(first.begin(), first.end()).size(), 200);
    // A range of 1 leaves 0 as the one possible value; the zero and negative ranges below also
    // give 0 instead of an error.
    for (int v : Draw(1, 50, 1))
        EXPECT_EQ(v, 0);
    EXPECT_EQ(Random::Random(0), 0);
    EXPECT_EQ(Random::Random(-5), 0);
}

TEST(Random, SeedKeeperRestoresTheSeedAlsoOnAnException)
{
    Random::SetRandSeed(42);
    {
        Random::TSeedKeeper keeper(7);
        EXPECT_EQ(Random::RandSeed(), 7u);
        Random::Random(10);
    }
    EXPECT_EQ(Random::RandSeed(), 42u);
    try {
        Random::TSeedKeeper keeper(7);
        Random::Random(10);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Random::RandSeed(), 42u);
}

} // namespace
