/*
 * Checks the bounds of the random functions, their answer to empty ranges and that a seed repeats
 * the sequence.
 */
#include "mirel/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

TEST(Random, IntegerRangeReachesBothBoundsAndNothingElse)
{
    mirel::seedRandom(7);
    std::set<int> seen;
    // 2000 draws over four values make a missed one next to impossible, and the fixed seed gives
    // the same result in each run.
    for (int i = 0; i < 2000; ++i)
        seen.insert(mirel::random(1, 4));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(mirel::random(5, 5), 5);
    // An empty range has no answer.
    EXPECT_THROW(mirel::random(5, 4), std::logic_error);
    EXPECT_THROW(mirel::random(1, -1), std::logic_error);
}

TEST(Random, FloatRangesStayInside)
{
    mirel::seedRandom(11);
    for (int i = 0; i < 1000; ++i)
    {
        const float f = mirel::random(0.f, 1.f);
        EXPECT_GE(f, 0.f);
        EXPECT_LE(f, 1.f);
        const float d = mirel::random(0.0, 360.0);
        EXPECT_GE(d, 0.f);
        EXPECT_LE(d, 360.f);
        // The arguments are the middle and the largest deviation: 10 and 2 give 8 to 12.
        const float dev = mirel::randomDev(10.f, 2.f);
        EXPECT_GE(dev, 8.f);
        EXPECT_LE(dev, 12.f);
    }
    EXPECT_EQ(mirel::random(3.f, 3.f), 3.f);
}

TEST(Random, SeedingRepeatsTheSequence)
{
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i)
        {
            // Whole numbers, fractions and deviations are mixed, so seedRandom must govern all
            // three for the lists to be equal.
            values.push_back(static_cast<float>(mirel::random(0, 300)));
            values.push_back(mirel::random(0.f, 1.f));
            values.push_back(mirel::randomDev(0.f, 5.f));
        }
        return values;
    };
    mirel::seedRandom(1234);
    const auto first = draw();
    mirel::seedRandom(1234);
    EXPECT_EQ(first, draw());
    mirel::seedRandom(4321);
    EXPECT_NE(first, draw());
}
