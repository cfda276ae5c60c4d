/*
 * Checks how an Animation turns a frame counter into a step, and that the built-in tables for
 * enemies, weapons, the player, sceneries and tiles hold the expected flags and durations. The
 * first tests spell out the expected steps by hand as runs. The table tests then build a second
 * Animation from each expected entry and compare the two frame by frame, so they rely on the
 * arithmetic pinned down before. An array index without an expected entry must behave like a
 * default-constructed Animation.
 */
#include "world/Animation.h"
#include "world/AnimationData.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The steps shown over the frames first to last, inclusive.
std::vector<int> Steps(const Animation& animation, unsigned first, unsigned last)
{
    // The loop ends only when frame has passed last, so last must stay below the largest unsigned
    // value, after which the counter would wrap to 0. A first above last gives an empty list.
    std::vector<int> steps;
    for (unsigned frame = first; frame <= last; ++frame)
        steps.push_back(animation.GetStep(frame));
    return steps;
}

// Writes out pairs of step and frame count as one step per frame, in the form Steps returns: {{0,
// 2}, {1, 1}} becomes 0, 0, 1. Counts must not be negative, as they are cast to an unsigned size.
std::vector<int> Runs(std::initializer_list<std::pair<int, int>> stepAndCount)
{
    std::vector<int> steps;
    for (const auto& run : stepAndCount)
        steps.insert(steps.end(), static_cast<std::size_t>(run.second), run.first);
    return steps;
}

// Takes a plain number so that tests can also ask for values without a tile type, such as 999 or
// -3.
const Animation& TileAnimation(int type)
{
    return TileDetail::GetAnimation(static_cast<Tile::TileType>(type));
}
} // namespace

// The cycle is one frame long, so even the largest 32-bit counter falls on step 0.
TEST(Animation, DefaultShowsStepZeroAlways)
{
    const Animation animation;
    EXPECT_EQ(animation.GetNbSteps(), 1);
    EXPECT_EQ(animation.GetNbFrames(), 1u);
    EXPECT_FALSE(animation.HasInverseTextureDirection());
    for (unsigned frame : {0u, 1u, 17u, 4294967295u})
        EXPECT_EQ(animation.GetStep(frame), 0);
}

// Four steps of 5 frames are followed by steps 2 and 1 again, which makes 6 * 5 = 30 frames. Step
// 3 is not doubled at the turn. Step 0 gets its sixth frame at the cost of the closing step 1,
// which keeps 4.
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
    // Seven steps of 3 frames and one of 79 make a cycle of 100. Step 0 holds frames 0 to 3, so
    // step 6 ends at frame 21 and step 7 fills the remaining 78 frames, 22 to 99.
    const std::vector<int> dying = Steps(PlayerDetail::Animations[3], 0, 99);
    EXPECT_EQ(std::vector<int>(dying.begin() + 22, dying.end()), std::vector<int>(78, 7));
    EXPECT_EQ(dying[21], 6);
}

// The durations 30, five times 1, and 30 run forth and back in 30 + 5 + 30 + 5 = 70 frames. The
// extra frame of step 0 is the one that the returning step 1 would have had, so step 2 at frame 69
// is followed directly by step 0.
TEST(Animation, MovingSpikesSkipStepOneOnTheWayBack)
{
    EXPECT_EQ(Steps(TileAnimation(Tile::MovingSpikes), 0, 69),
              Runs({{0, 31}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 30}, {5, 1}, {4, 1}, {3, 1}, {2, 1}}));
}

TEST(Animation, OffsetAndWrappingCounters)
{
    // The offset is added to the counter before the lookup: frame 2 is looked up as 4, the first
    // frame of step 1, because step 0 holds 0 to 3.
    const Animation animation(Animation::NoFlags, {3, 3, 3, 3}, 2);
    EXPECT_EQ(animation.GetStep(2), 1);
    EXPECT_EQ(animation.GetStep(0), 0);

    // A negative counter arrives as its unsigned 32-bit value and wraps with it.
    const Animation& enemy = EnemyDetail::Animations[0];
    const unsigned minus25 = static_cast<unsigned>(-25);
    EXPECT_EQ(enemy.GetStep(minus25), enemy.GetStep(minus25 % 30u));
    // A signed reading would give -25 + 30 = 5 and thus step 0, so the expected 2 tells the two
    // apart.
    EXPECT_EQ(enemy.GetStep(minus25), 2); // (2^32 - 25) mod 30 = 21

    // A sum in a wider type would be 2^32, which lies at 4 in the cycle of 12 frames and would
    // show step 1.
    const Animation wrapping(Animation::NoFlags, {3, 3, 3, 3}, 4294967295u);
    EXPECT_EQ(wrapping.GetStep(1), 0); // the sum wraps to 0
}

TEST(Animation, InverseDirectionIsOnlyAFlag)
{
    const Animation& switchBlock = TileAnimation(Tile::SwitchBlockOff);
    EXPECT_TRUE(switchBlock.HasInverseTextureDirection());
    // The steps still run forwards: step 0 holds frame 0, step 1 frames 1 and 2, and step 2 begins
    // at frame 3.
    EXPECT_EQ(switchBlock.GetStep(3), 2);
    EXPECT_FALSE(TileAnimation(Tile::SwitchBlockOn).HasInverseTextureDirection());
}

// An animation needs a step, ping-pong needs two, and the cycle must not be 0 frames long.
// Ping-pong over {0, 1} just passes: no step lies between the ends, so the cycle is 0 + 1 = 1
// frame.
TEST(Animation, InvalidStepsAreRefused)
{
    EXPECT_THROW(Animation(Animation::NoFlags, {}, 0), std::invalid_argument);
    EXPECT_THROW(Animation(Animation::PingPong, {5}, 0), std::invalid_argument);
    EXPECT_THROW(Animation(Animation::NoFlags, {0, 0}, 0), std::invalid_argument);
    EXPECT_NO_THROW(Animation(Animation::PingPong, {0, 1}, 0));
    // The tables' shorthand for equal steps refuses no step at all.
    EXPECT_THROW(AnimationDetail::Repeat(5, 0), std::logic_error);
    EXPECT_EQ(AnimationDetail::Repeat(5, 1), std::vector<unsigned>{5});
    EXPECT_EQ(AnimationDetail::Repeat(3, 4), (std::vector<unsigned>{3, 3, 3, 3}));
}

namespace
{
using Durations = std::vector<unsigned>;
constexpr Animation::Flags None = Animation::NoFlags;
constexpr Animation::Flags PingPong = Animation::PingPong;
constexpr Animation::Flags Inverse = Animation::InverseTextureDirection;

Durations Times(unsigned duration, unsigned count)
{
    // The parentheses matter: Times(5, 4) gives 5, 5, 5, 5, while braces would make the
    // two-element list 4, 5.
    return Durations(count, duration);
}

// Takes first by value, so it can append to its own copy: Then({0}, Times(2, 3)) gives 0, 2, 2, 2.
Durations Then(Durations first, const Durations& rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// An entry as the table should hold it: its flags and step durations. Null
// durations: the default animation.
struct Entry
{
    Animation::Flags flags;
    Durations durations;
};

// The entry shows the same step at every frame of two cycles, has the same
// flags, and every step lies inside the animation.
void ExpectEntry(const Animation& actual, const Entry& expected, const std::string& name)
{
    SCOPED_TRACE(name);
    // The constructor refuses empty durations, so the default is chosen here and the entry's flags
    // are ignored in that case.
    const Animation wanted = expected.durations.empty() ? Animation()
                                                        : Animation(expected.flags, expected.durations, 0);
    // A differing cycle length ends the check of this entry, because the comparisons below would
    // then cover different ranges. The assertion leaves only this function, so a caller's loop
    // goes on with the next entry.
    ASSERT_EQ(actual.GetNbFrames(), wanted.GetNbFrames());
    EXPECT_EQ(actual.GetNbSteps(), wanted.GetNbSteps());
    EXPECT_EQ(actual.IsPingPong(), wanted.IsPingPong());
    EXPECT_EQ(actual.HasInverseTextureDirection(), wanted.HasInverseTextureDirection());
    // The range is inclusive and so ends on the first frame of the third cycle, which checks the
    // wrap twice.
    EXPECT_EQ(Steps(actual, 0, 2 * actual.GetNbFrames()), Steps(wanted, 0, 2 * wanted.GetNbFrames()));
    for (unsigned frame = 0; frame < actual.GetNbFrames(); ++frame)
    {
        ASSERT_GE(actual.GetStep(frame), 0);
        ASSERT_LT(actual.GetStep(frame), actual.GetNbSteps());
    }
}

// Walks the whole array, so an index missing from entries is checked too, against the default.
// Keys must be below N, as larger ones are not looked up.
template <std::size_t N>
void ExpectTable(const std::array<Animation, N>& table, const std::map<std::size_t, Entry>& entries,
                 const std::string& kind)
{
    for (std::size_t index = 0; index < N; ++index)
    {
        const auto found = entries.find(index);
        ExpectEntry(table[index], found == entries.end() ? Entry{None, {}} : found->second,
                    kind + " " + std::to_string(index));
    }
}
} // namespace

TEST(AnimationTables, EveryEntryHasItsFlagsAndDurations)
{
    // Kinds 3 and 11 are left out on purpose of the map and must therefore show the default
    // animation.
    std::map<std::size_t, Entry> enemies = {{2, {None, {20, 70, 5, 5}}}, {12, {None, Times(3, 4)}}};
    for (std::size_t kind : {0, 1, 13, 14, 15})
        enemies[kind] = {PingPong, Times(5, 4)};
    for (std::size_t kind = 4; kind <= 10; ++kind)
        enemies[kind] = {PingPong, Times(5, 5)};
    for (std::size_t kind : {16, 17, 18})
        enemies[kind] = {PingPong, Times(7, 4)};
    ExpectTable(EnemyDetail::Animations, enemies, "enemy");

    ExpectTable(WeaponDetail::Animations,
                {{0, {None, Times(2, 6)}},
                 {2, {None, {60, 7}}},
                 {3, {PingPong, Times(2, 4)}},
                 {8, {PingPong, Times(3, 4)}},
                 {9, {PingPong, Times(3, 4)}}},
                "weapon");

    ExpectTable(PlayerDetail::Animations,
                {{0, {PingPong, Times(3, 4)}},
                 {2, {None, {0, 5, 5}}},
                 {3, {None, Then(Times(3, 7), {79})}},
                 {4, {PingPong, Times(3, 4)}},
                 {5, {PingPong, {20, 5, 5, 20}}}},
                "player");
    ExpectEntry(PlayerDetail::WindMachineAnim, {None, Times(2, 14)}, "wind machine");

    std::map<std::size_t, Entry> sceneries = {
        {5, {PingPong, {40, 8, 8, 8}}},  {13, {PingPong, Times(6, 4)}}, {15, {PingPong, Times(7, 5)}},
        {16, {PingPong, {35, 8, 8, 8}}}, {19, {None, Times(4, 5)}},     {20, {PingPong, Times(9, 4)}}};
    for (std::size_t kind : {4, 12, 14, 17, 23})
        sceneries[kind] = {PingPong, Times(7, 4)};
    ExpectTable(SceneryDetail::Animations, sceneries, "scenery");

    std::map<int, Entry> tiles = {
        {Tile::ActiveCheckpoint, {None, Then({0}, Times(4, 5))}},
        {Tile::LevelEndFlag, {None, Times(3, 8)}},
        {Tile::Teleporter, {None, {9, 9, 9, 9, 36}}},
        {Tile::Switch, {Inverse, Then({0}, Times(2, 6))}},
        {Tile::PressedSwitch, {None, Then({0}, Times(2, 6))}},
        {Tile::SwitchBlockOn, {None, Then({0}, Times(2, 7))}},
        {Tile::SwitchBlockOff, {Inverse, Then({0}, Times(2, 7))}},
        {Tile::Trampoline, {PingPong, {0, 2, 2, 2, 2}}},
        {Tile::Bomb, {PingPong, {12, 4, 4, 4, 12}}},
        {Tile::MovingSpikes, {PingPong, {30, 1, 1, 1, 1, 1, 30}}},
        {Tile::Coin, {PingPong, Times(2, 13)}},
    };
    // Counts through the enumerators, so the one-way types must stay consecutive from OneWayLeft
    // to OneWayDown.
    for (int oneWay = Tile::OneWayLeft; oneWay <= Tile::OneWayDown; ++oneWay)
        tiles[oneWay] = {None, Times(3, 7)};
    for (int crumbling : {170, 177, 184})
        tiles[crumbling] = {None, Times(4, 7)};
    for (int acid : {198, 212, 226, 240})
        tiles[acid] = {None, Times(3, 12)};
    // The equal sizes and the lookup of each table key below work together: the lookup finds a
    // tile that is not expected, the size one that is missing.
    EXPECT_EQ(TileDetail::Animations.size(), tiles.size());
    for (const auto& entry : TileDetail::Animations)
    {
        const auto expected = tiles.find(entry.first);
        // Must stop the test, as the next line dereferences the iterator.
        ASSERT_NE(expected, tiles.end()) << "tile " << entry.first;
        ExpectEntry(entry.second, expected->second, "tile " + std::to_string(entry.first));
    }
}

TEST(AnimationTables, TileTypesWithoutEntryGetTheDefault)
{
    for (int type : {0, 1, 16, 100, 999, -3})
    {
        EXPECT_EQ(TileAnimation(type).GetNbFrames(), 1u) << type;
        EXPECT_EQ(TileAnimation(type).GetNbSteps(), 1) << type;
    }
    // Asked after the lookups above, so it also shows that asking for 999 did not insert an entry.
    EXPECT_EQ(TileDetail::Animations.count(static_cast<Tile::TileType>(999)), 0u);
}
