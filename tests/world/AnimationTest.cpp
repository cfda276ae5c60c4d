#include "world/Animation.h"
#include "world/AnimationData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
// The steps shown over the frames first to last, inclusive.
std::vector<int> Steps(const Animation& animation, unsigned first, unsigned last)
{
    std::vector<int> steps;
    for (unsigned frame = first; frame <= last; ++frame)
        steps.push_back(animation.GetStep(frame));
    return steps;
}

std::vector<int> Runs(std::initializer_list<std::pair<int, int>> stepAndCount)
{
    std::vector<int> steps;
    for (const auto& run : stepAndCount)
        steps.insert(steps.end(), static_cast<std::size_t>(run.second), run.first);
    return steps;
}

const Animation& TileAnimation(int type)
{
    return TileDetail::GetAnimation(static_cast<Tile::TileType>(type));
}
} // namespace

TEST(Animation, DefaultShowsStepZeroAlways)
{
    const Animation animation;
    EXPECT_EQ(animation.GetNbSteps(), 1);
    EXPECT_EQ(animation.GetNbFrames(), 1u);
    EXPECT_FALSE(animation.HasInverseTextureDirection());
    for (unsigned frame : {0u, 1u, 17u, 4294967295u})
        EXPECT_EQ(animation.GetStep(frame), 0);
}

TEST(Animation, PingPongRunsBackWithoutRepeatingTheEnds)
{
    const Animation& enemy = EnemyDetail::Animations[0];
    ASSERT_EQ(enemy.GetNbFrames(), 30u);
    EXPECT_EQ(Steps(enemy, 0, 29), Runs({{0, 6}, {1, 5}, {2, 5}, {3, 5}, {2, 5}, {1, 4}}));
    EXPECT_EQ(enemy.GetStep(30), 0);
}

TEST(Animation, PlainStepsAndLeadingRest)
{
    // The first step lasts one frame more than its duration; a 0 shows on frame 0 alone.
    EXPECT_EQ(Steps(TileAnimation(Tile::ActiveCheckpoint), 0, 19),
              Runs({{0, 1}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 3}}));
    EXPECT_EQ(Steps(PlayerDetail::Animations[2], 0, 9), Runs({{0, 1}, {1, 5}, {2, 4}}));
    const std::vector<int> dying = Steps(PlayerDetail::Animations[3], 0, 99);
    EXPECT_EQ(std::vector<int>(dying.begin() + 22, dying.end()), std::vector<int>(78, 7));
    EXPECT_EQ(dying[21], 6);
}

TEST(Animation, MovingSpikesSkipStepOneOnTheWayBack)
{
    EXPECT_EQ(Steps(TileAnimation(Tile::MovingSpikes), 0, 69),
              Runs({{0, 31}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 30}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}));
}

TEST(Animation, OffsetAndWrappingCounters)
{
    const Animation animation(Animation::NoFlags, {3, 3, 3, 3}, 2);
    EXPECT_EQ(animation.GetStep(2), 1);
    EXPECT_EQ(animation.GetStep(0), 0);

    // A negative counter arrives as its unsigned 32-bit value and wraps with it.
    const Animation& enemy = EnemyDetail::Animations[0];
    const unsigned minus25 = static_cast<unsigned>(-25);
    EXPECT_EQ(enemy.GetStep(minus25), enemy.GetStep(minus25 % 30u));
    EXPECT_EQ(enemy.GetStep(minus25), 2); // (2^32 - 25) mod 30 = 21

    const Animation wrapping(Animation::NoFlags, {3, 3, 3, 3}, 4294967295u);
    EXPECT_EQ(wrapping.GetStep(1), 0); // the sum wraps to 0
}

TEST(Animation, InverseDirectionIsOnlyAFlag)
{
    const Animation& switchBlock = TileAnimation(Tile::SwitchBlockOff);
    EXPECT_TRUE(switchBlock.HasInverseTextureDirection());
    EXPECT_EQ(switchBlock.GetStep(3), 2);
    EXPECT_FALSE(TileAnimation(Tile::SwitchBlockOn).HasInverseTextureDirection());
}

TEST(Animation, InvalidStepsAreRefused)
{
    EXPECT_THROW(Animation(Animation::NoFlags, {}, 0), std::invalid_argument);
    EXPECT_THROW(Animation(Animation::PingPong, {5}, 0), std::invalid_argument);
    EXPECT_THROW(Animation(Animation::NoFlags, {0, 0}, 0), std::invalid_argument);
    EXPECT_NO_THROW(Animation(Animation::PingPong, {0, 1}, 0));
}

namespace
{
// Every frame of a cycle maps to a step inside the animation.
void ExpectCycleIsWellFormed(const Animation& animation, unsigned expectedFrames, const std::string& name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(animation.GetNbFrames(), expectedFrames);
    for (unsigned frame = 0; frame < animation.GetNbFrames(); ++frame)
    {
        const int step = animation.GetStep(frame);
        ASSERT_GE(step, 0);
        ASSERT_LT(step, animation.GetNbSteps());
    }
}
} // namespace

TEST(AnimationTables, EveryEntryHasItsCycleLength)
{
    const unsigned enemyFrames[] = {30, 30, 100, 1, 40, 40, 40, 40, 40, 40, 40, 1, 12, 30, 30, 30, 42, 42, 42};
    for (std::size_t kind = 0; kind < EnemyDetail::Animations.size(); ++kind)
        ExpectCycleIsWellFormed(EnemyDetail::Animations[kind], enemyFrames[kind], "enemy " + std::to_string(kind));

    const unsigned weaponFrames[] = {12, 1, 67, 12, 1, 1, 1, 1, 18, 18};
    for (std::size_t kind = 0; kind < WeaponDetail::Animations.size(); ++kind)
        ExpectCycleIsWellFormed(WeaponDetail::Animations[kind], weaponFrames[kind], "weapon " + std::to_string(kind));

    const unsigned playerFrames[] = {18, 1, 10, 100, 18, 60};
    for (std::size_t state = 0; state < PlayerDetail::Animations.size(); ++state)
        ExpectCycleIsWellFormed(PlayerDetail::Animations[state], playerFrames[state], "player " + std::to_string(state));
    ExpectCycleIsWellFormed(PlayerDetail::WindMachineAnim, 28, "wind machine");
    EXPECT_EQ(PlayerDetail::WindMachineAnim.GetNbSteps(), 14);

    std::vector<unsigned> sceneryFrames(43, 1);
    for (int kind : {4, 12, 14, 17, 23})
        sceneryFrames[kind] = 42;
    sceneryFrames[5] = 80, sceneryFrames[13] = 36, sceneryFrames[15] = 56, sceneryFrames[16] = 75;
    sceneryFrames[19] = 20, sceneryFrames[20] = 54;
    for (std::size_t kind = 0; kind < SceneryDetail::Animations.size(); ++kind)
        ExpectCycleIsWellFormed(SceneryDetail::Animations[kind], sceneryFrames[kind], "scenery " + std::to_string(kind));

    const std::map<int, unsigned> tileFrames = {
        {6, 20},  {7, 24},  {8, 72},  {9, 12},  {10, 12},  {11, 14},  {12, 14},  {13, 14},  {14, 48},
        {15, 70}, {17, 21}, {18, 21}, {19, 21}, {20, 21},  {21, 48},  {170, 28}, {177, 28}, {184, 28},
        {198, 36}, {212, 36}, {226, 36}, {240, 36},
    };
    EXPECT_EQ(TileDetail::Animations.size(), tileFrames.size());
    for (const auto& entry : TileDetail::Animations)
        ExpectCycleIsWellFormed(entry.second, tileFrames.at(entry.first), "tile " + std::to_string(entry.first));
}

TEST(AnimationTables, TileTypesWithoutEntryGetTheDefault)
{
    for (int type : {0, 1, 16, 100, 999, -3})
    {
        EXPECT_EQ(TileAnimation(type).GetNbFrames(), 1u) << type;
        EXPECT_EQ(TileAnimation(type).GetNbSteps(), 1) << type;
    }
    EXPECT_EQ(TileDetail::Animations.count(static_cast<Tile::TileType>(999)), 0u);
}
