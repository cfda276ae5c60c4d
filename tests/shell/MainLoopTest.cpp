// The arithmetic of the fixed-step main loop, driven by a fake clock.
#include "shell/Master.h"

#include <gtest/gtest.h>

#include <vector>

using MasterDetail::SplitIntoLogicSteps;

namespace
{
// The main loop's bookkeeping of one pass, with the clock's readings handed in.
class FakeClockLoop
{
public:
    unsigned Pass(sf::Time sincePreviousPass)
    {
        accumulator += sincePreviousPass;
        const MasterDetail::LogicSteps split = SplitIntoLogicSteps(accumulator);
        accumulator = split.carried;
        return split.steps;
    }
    sf::Time Carried() const { return accumulator; }

private:
    sf::Time accumulator = sf::Time::Zero;
};
}

TEST(MainLoopTest, StepsAndCarriedTimeOfOnePass)
{
    struct Case
    {
        sf::Int64 accumulatedMicros;
        unsigned steps;
        sf::Int64 carriedMicros;
    };
    const Case cases[] = {
        {0, 0, 0},             // the first pass renders without a logic step
        {24999, 0, 24999},     // just short of a step: all of it is carried
        {25000, 1, 0},
        {50000, 2, 0},
        {99999, 3, 24999},
        {100000, 4, 0},
        {182000, 4, 7000},     // a stall: 7 due, 4 run, the backlog is dropped
        {10000000, 4, 0},      // ten seconds of stall still run only 4 steps
        {10012345, 4, 12345},
    };
    for (const Case& c : cases)
    {
        const MasterDetail::LogicSteps split = SplitIntoLogicSteps(sf::microseconds(c.accumulatedMicros));
        EXPECT_EQ(c.steps, split.steps) << c.accumulatedMicros << " us";
        EXPECT_EQ(c.carriedMicros, split.carried.asMicroseconds()) << c.accumulatedMicros << " us";
    }
}

TEST(MainLoopTest, ShortPassesAddUpToOneStepPerInterval)
{
    FakeClockLoop loop;
    std::vector<unsigned> steps;
    for (int pass = 0; pass < 10; ++pass)
        steps.push_back(loop.Pass(sf::milliseconds(10)));
    EXPECT_EQ((std::vector<unsigned>{0, 0, 1, 0, 1, 0, 0, 1, 0, 1}), steps);
    EXPECT_EQ(sf::Time::Zero, loop.Carried());
}

TEST(MainLoopTest, StallDropsTheBacklogButKeepsTheRemainder)
{
    FakeClockLoop loop;
    EXPECT_EQ(0u, loop.Pass(sf::milliseconds(2)));
    EXPECT_EQ(4u, loop.Pass(sf::milliseconds(180)));
    EXPECT_EQ(sf::milliseconds(7), loop.Carried());
    // The game goes on at its own pace after the stall.
    EXPECT_EQ(0u, loop.Pass(sf::milliseconds(17)));
    EXPECT_EQ(1u, loop.Pass(sf::milliseconds(1)));
    EXPECT_EQ(sf::Time::Zero, loop.Carried());
}
