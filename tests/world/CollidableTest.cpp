/*
 * Tests the moving box that world objects build on: its edges, its walking and jumping, its
 * situation, and which tiles it treats as solid or touches. A box is placed by its centre, and its
 * previous edges follow from its position minus its velocity, so many cases set a velocity merely
 * to say where the box came from. A frame is played by choosing a walking direction, calling
 * ApplyMovement and then ResetMovement. Tiles are 36 pixels wide and high.
 */
#include "WorldFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace
{
// The box spans x 90 to 110 and y 85 to 115.
TestBox MakeBox(BoxTraits traits = BoxTraits())
{
    return TestBox({100.f, 100.f}, {20.f, 30.f}, traits);
}
} // namespace

TEST(Collidable, EdgesAndSetters)
{
    TestBox box = MakeBox();
    EXPECT_EQ(box.GetLeft(), 90.f);
    EXPECT_EQ(box.GetRight(), 110.f);
    EXPECT_EQ(box.GetTop(), 85.f);
    EXPECT_EQ(box.GetBottom(), 115.f);
    EXPECT_EQ(box.GetSituation(), Collidable::OnGround);
    EXPECT_EQ(box.GetTransportingLift(), nullptr);
    // Setting the velocity does not move the box. It only shifts the previous edges, here to 90 -
    // 4 = 86 and 110 - 4 = 106.
    box.SetVelocity({4.f, 0.f});
    EXPECT_EQ(box.GetLastLeft(), 86.f);
    EXPECT_EQ(box.GetLastRight(), 106.f);
    // The edge setters move the box and keep its size: left 0 puts the centre at x 10, bottom 36
    // puts it at y 36 - 15 = 21.
    box.SetLeft(0.f);
    box.SetBottom(36.f);
    EXPECT_EQ(box.GetPosition(), sf::Vector2f(10.f, 21.f));
    box.SetRight(36.f);
    box.SetTop(0.f);
    EXPECT_EQ(box.GetPosition(), sf::Vector2f(26.f, 15.f));
}

// The walk velocity and the facing are updated as usual, and only the position stays.
TEST(Collidable, TeleportingBoxKeepsItsPlaceButTurns)
{
    TestBox box = MakeBox(BoxTraits::ThingLike(2.f, 0.f, false));
    box.SetSituation(Collidable::Teleporting);
    box.ResetMovement();
    box.WalkLeft();
    box.ApplyMovement(false);
    EXPECT_EQ(box.GetPosition(), sf::Vector2f(100.f, 100.f));
    EXPECT_EQ(box.GetWalkVelocity().x, -2.f);
    EXPECT_FALSE(box.LooksRight());
}

TEST(Collidable, WalkSpeedIsLimitedAndHalvedUnderTimeDistortion)
{
    TestBox box = MakeBox(BoxTraits::ThingLike(3.f, 0.f, false));
    box.SetSituation(Collidable::InAir);
    box.WalkRight();
    box.ApplyMovement(true);
    EXPECT_EQ(box.GetVelocity().x, 1.5f);
    // With inertia 1 the walk velocity keeps its value; under the threshold it goes.
    box.ResetMovement();
    EXPECT_EQ(box.GetWalkVelocity().x, 1.5f);
    EXPECT_EQ(box.GetVelocity().x, 0.f);
    // A walk of 0.29 is small enough to be dropped by ResetMovement, unlike the 1.5 above. The box
    // still looks the way it last walked.
    BoxTraits slow = BoxTraits::ThingLike(0.29f, 0.f, false);
    TestBox crawler = MakeBox(slow);
    crawler.WalkRight();
    crawler.ApplyMovement(false);
    crawler.ResetMovement();
    EXPECT_EQ(crawler.GetWalkVelocity().x, 0.f);
    EXPECT_TRUE(crawler.LooksRight());
}

// A lift is left in two stages, OnLift to WasOnLift to InAir, so a box counts as standing on it
// for one more reset. The rope situations survive the reset, and the simulated tiles are emptied
// in every case.
TEST(Collidable, ResetCollisionFlagsKeepsRopesAndDemotesLifts)
{
    struct Case { Collidable::Situation before, after; };
    const Case cases[] = {
        {Collidable::OnLift, Collidable::WasOnLift},
        {Collidable::WasOnLift, Collidable::InAir},
        {Collidable::OnGround, Collidable::InAir},
        {Collidable::OnSlopeLeft, Collidable::InAir},
        {Collidable::Teleporting, Collidable::InAir},
        {Collidable::Climbing, Collidable::Climbing},
        {Collidable::NearRopeInAir, Collidable::NearRopeInAir},
        {Collidable::NearRopeStanding, Collidable::NearRopeStanding},
    };
    for (const Case& c : cases)
    {
        TestBox box = MakeBox();
        box.SetSituation(c.before);
        box.AddSimulatedTile(SimulatedTile(1, 1, true));
        box.ResetCollisionFlags();
        EXPECT_EQ(box.GetSituation(), c.after) << c.before;
        EXPECT_TRUE(box.GetSimulatedTiles().empty());
    }
}

// The accepted jump has the speed 6 * 0.6 = 3.6, negative because y grows downwards. It leaves the
// box InAir, from where a further jump is refused.
TEST(Collidable, JumpIsRefusedInTheAir)
{
    struct Case { Collidable::Situation situation; bool accepted; };
    const Case cases[] = {
        {Collidable::OnGround, true},       {Collidable::InAir, false},
        {Collidable::NearRopeInAir, false}, {Collidable::NearRopeStanding, true},
        {Collidable::WasOnLift, true},      {Collidable::Climbing, true},
    };
    for (const Case& c : cases)
    {
        TestBox box = MakeBox(BoxTraits::ThingLike(1.f, 6.f, false));
        box.SetSituation(c.situation);
        EXPECT_EQ(box.Jump(0.6f), c.accepted) << c.situation;
        if (c.accepted)
        {
            EXPECT_FLOAT_EQ(box.GetVelocity().y, -3.6f);
            EXPECT_EQ(box.GetSituation(), Collidable::InAir);
        }
    }
}

// A simulated tile overrides the real type in both directions: one marked false makes even a Solid
// cell passable, one marked true makes a NotSolid cell solid.
TEST(Collidable, SimulatedTilesDecideFirst)
{
    TestBox box = MakeBox();
    const TileCoord solid(3, 3);
    box.AddSimulatedTile(SimulatedTile(3, 3, false));
    box.AddSimulatedTile(SimulatedTile(3, 3, true)); // the first for a cell wins
    for (Collidable::SolidTileType type : {Collidable::Solid, Collidable::SolidFromAbove, Collidable::NotSolid})
        EXPECT_FALSE(box.TreatsTileAsSolid(solid, type, true));
    box.AddSimulatedTile(SimulatedTile(4, 3, true));
    EXPECT_TRUE(box.TreatsTileAsSolid(TileCoord(4, 3), Collidable::NotSolid, false));
}

// A one-way tile holds the box only if the check runs along the tile's axis, the box moves against
// its closed side, and its leading edge was not too deep inside before the move. The two types at
// the end, for creatures and enemies, do not hold a plain box.
TEST(Collidable, OneWayRulesOfTheBase)
{
    // A box of width 20 and height 30 next to the tile (3, 3): x 108 to 144, y 108 to 144.
    struct Case
    {
        sf::Vector2f centre;
        sf::Vector2f velocity;
        Collidable::SolidTileType type;
        // True for the check of vertical movement, false for the horizontal one.
        bool vertical;
        bool solid;
    };
    // Sideways at speed 2 the limit is 108 + 4 + 2 = 114. The centre 106 had its right edge at 116
    // - 2 = 114 and is held, 106.5 had it at 114.5 and passes. Falling has no such allowance for
    // speed: the centre 99 had its bottom at 114 - 2 = 112, exactly 4 below the top, and 99.5 is
    // already too deep.
    const Case cases[] = {
        // Moving right into a one-way-left tile from its left; the tolerance is 4 plus the speed.
        {{102.f, 120.f}, {2.f, 0.f}, Collidable::SolidFromLeft, false, true},
        {{106.f, 120.f}, {2.f, 0.f}, Collidable::SolidFromLeft, false, true},
        {{106.5f, 120.f}, {2.f, 0.f}, Collidable::SolidFromLeft, false, false},
        {{110.5f, 120.f}, {6.f, 0.f}, Collidable::SolidFromLeft, false, true},
        {{102.f, 120.f}, {2.f, 0.f}, Collidable::SolidFromLeft, true, false},
        {{102.f, 120.f}, {-2.f, 0.f}, Collidable::SolidFromLeft, false, false},
        // Moving left into a one-way-right tile from its right; the tolerance grows with the speed too.
        {{152.f, 120.f}, {-2.f, 0.f}, Collidable::SolidFromRight, false, true},
        {{144.f, 120.f}, {-2.f, 0.f}, Collidable::SolidFromRight, false, false},
        {{141.f, 120.f}, {-6.f, 0.f}, Collidable::SolidFromRight, false, true},
        {{137.5f, 120.f}, {-6.f, 0.f}, Collidable::SolidFromRight, false, false},
        // Falling onto a one-way-up tile from above.
        {{120.f, 95.f}, {0.f, 2.f}, Collidable::SolidFromAbove, true, true},
        {{120.f, 99.f}, {0.f, 2.f}, Collidable::SolidFromAbove, true, true},
        {{120.f, 99.5f}, {0.f, 2.f}, Collidable::SolidFromAbove, true, false},
        {{120.f, 95.f}, {0.f, -2.f}, Collidable::SolidFromAbove, true, false},
        {{120.f, 95.f}, {0.f, 2.f}, Collidable::SolidFromAbove, false, false},
        // Rising into a one-way-down tile from below.
        {{120.f, 157.f}, {0.f, -2.f}, Collidable::SolidFromBelow, true, true},
        {{120.f, 150.f}, {0.f, -2.f}, Collidable::SolidFromBelow, true, false},
        {{120.f, 120.f}, {0.f, 0.f}, Collidable::SolidForCreatures, true, false},
        {{120.f, 120.f}, {0.f, 0.f}, Collidable::SolidForEnemies, false, false},
    };
    for (const Case& c : cases)
    {
        TestBox box(c.centre, {20.f, 30.f}, BoxTraits::ThingLike(1.f, 1.f, false));
        box.SetVelocity(c.velocity);
        EXPECT_EQ(box.TreatsTileAsSolid(TileCoord(3, 3), c.type, c.vertical), c.solid)
            << c.centre.x << ", " << c.centre.y << " type " << c.type;
    }
}

TEST(Collidable, TileContactTests)
{
    // Box x 93 to 113, y 103 to 133. Tile (3, 2) spans x 108 to 144, y 72 to 108.
    TestBox box({103.f, 118.f}, {20.f, 30.f});
    EXPECT_TRUE(TouchesTile(box, TileCoord(3, 2)));
    // The box reaches only 5 pixels into this tile, less than the margin of 7 that being inside
    // asks for.
    EXPECT_FALSE(IsInsideTile(box, TileCoord(3, 2)));
    EXPECT_TRUE(IsInsideTile(box, TileCoord(2, 3)));
    EXPECT_TRUE(TouchesLowerPart(box, TileCoord(3, 3)));
    EXPECT_FALSE(TouchesTile(box, TileCoord(3, 1)));
    // The tile's midpoint is (90, 90), and the box's centre lies 13 to the right of it and 28
    // below. The limit of 8 in the next check fails on the 13.
    EXPECT_TRUE(IsNearTileMidpoint(box, TileCoord(2, 2), 36.f, 36.f));
    EXPECT_FALSE(IsNearTileMidpoint(box, TileCoord(2, 2), 8.f, 36.f));
    // The bottom 125 is only 17 pixels into tile (3, 3).
    box.Move(0.f, -8.f);
    EXPECT_FALSE(TouchesLowerPart(box, TileCoord(3, 3)));
    // Horizontally the box counts where it was before its move.
    box.SetVelocity({-20.f, 0.f});
    // Before its move the box spanned x 113 to 133, which is wholly in column 3, although it now
    // starts at 93.
    EXPECT_FALSE(TouchesTile(box, TileCoord(2, 3)));
    EXPECT_TRUE(TouchesTile(box, TileCoord(3, 3)));
}

TEST(Collidable, TileContactEdges)
{
    // Tile (3, 3) spans x 108 to 144, y 108 to 144. The box's left and top
    // must lie strictly inside, its right and bottom may touch the tile's edge.
    struct Case
    {
        const char* name;
        sf::Vector2f centre;
        bool touches;
    };
    // Each case puts one edge exactly on a tile border, so a comparison changed between strict and
    // inclusive shows up here.
    const Case cases[] = {
        {"right edge on the tile's left edge", {98.f, 126.f}, true},
        {"left edge on the tile's right edge", {154.f, 126.f}, false},
        {"bottom on the tile's top edge", {126.f, 93.f}, true},
        {"top on the tile's bottom edge", {126.f, 159.f}, false},
    };
    for (const Case& c : cases)
    {
        const TestBox box(c.centre, {20.f, 30.f});
        EXPECT_EQ(TouchesTile(box, TileCoord(3, 3)), c.touches) << c.name;
    }
    // The margins shift the same edges: inside by 7 on each side.
    EXPECT_TRUE(IsInsideTile(TestBox({91.f + 14.f, 126.f}, {20.f, 30.f}), TileCoord(3, 3)));
    // The left edge lies at 137, which is 144 - 7, and has to be strictly within the margin. The
    // right edge at 108 + 7 = 115 above may lie on it.
    EXPECT_FALSE(IsInsideTile(TestBox({161.f - 14.f, 126.f}, {20.f, 30.f}), TileCoord(3, 3)));
}

TEST(Collidable, ExternalVelocityKeepsTheBoxsOwnWalk)
{
    TestBox box = MakeBox(BoxTraits::ThingLike(2.f, 0.f, false));
    box.WalkRight();
    box.ApplyMovement(false);
    ASSERT_EQ(box.GetWalkVelocity().x, 2.f);
    box.SetExternalVelocity({-3.f, 1.5f});
    EXPECT_EQ(box.GetVelocity(), sf::Vector2f(-1.f, 1.5f));
}

// The predicates overlap. The same slope situation is mounting or descending depending on the
// box's walk, WasOnLift still counts as standing on the lift, and NearRopeInAir is both near a
// rope and in the air.
TEST(Collidable, SituationPredicates)
{
    TestBox box = MakeBox();
    box.SetSituation(Collidable::OnSlopeLeft);
    EXPECT_TRUE(IsMountingSlope(box));
    box.WalkLeft();
    box.ApplyMovement(false);
    EXPECT_TRUE(IsDescendingSlope(box));
    box.SetSituation(Collidable::WasOnLift);
    EXPECT_TRUE(StandsOnLift(box) && IsStanding(box) && !IsInAir(box));
    box.SetSituation(Collidable::NearRopeInAir);
    EXPECT_TRUE(IsNearRope(box) && IsInAir(box) && !IsStanding(box));
}
