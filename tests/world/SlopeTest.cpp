// Walking on ramps: the slope passes put boxes onto the surface and steer
// the full-tile pass around the ramps.

#include "WorldFixture.h"

#include "world/Enemy.h"
#include "world/LogicData.h"
#include "world/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace fixture;

namespace
{
// A hill: ramps up to a plateau and down again, blocks underneath.
const std::vector<std::string> Hill = {
    "....................",
    "....................",
    "....../##\\..........",
    "...../####\\.........",
    "..../######\\........",
    "####################",
};

// The height of the hill's surface under x.
float HillSurface(float x)
{
    if (x <= 144.f)
        return 180.f;
    if (x <= 252.f)
        return 180.f - (x - 144.f);
    if (x <= 324.f)
        return 72.f;
    if (x <= 432.f)
        return 72.f + (x - 324.f);
    return 180.f;
}

struct Walker
{
    const char* name;
    BoxTraits traits;
    sf::Vector2f size;
};

std::vector<Walker> Walkers()
{
    BoxTraits enemy = BoxTraits::EnemyLike(4);
    enemy.turnsAtWalls = false;
    return {
        {"player", BoxTraits::PlayerLike(), {24.f, 32.f}},
        {"enemy", enemy, {31.f, 44.f}},
        {"wide item", BoxTraits::ThingLike(2.f, 0.f, false), {30.f, 6.f}},
    };
}

// Walks a box across the hill and checks every frame: it never sinks under the
// surface, never floats more than its frame's fall, and never stops; and it
// stands in all but a frame or two.
void CrossHill(TestWorld& world, Collidable& box, const std::string& name, bool rightwards,
               const StepRequest& request, float minStep)
{
    const float end = rightwards ? 17 * 36.f : 2 * 36.f;
    int frames = 0;
    int airFrames = 0;
    bool climbed = false;
    while ((rightwards ? box.GetMidX() < end : box.GetMidX() > end) && frames < 800)
    {
        const float x = box.GetMidX();
        world.StepBox(box, request, true);
        ++frames;
        const float surface = HillSurface(box.GetMidX());
        SCOPED_TRACE(name + (rightwards ? " rightwards" : " leftwards") + " frame " + std::to_string(frames)
                     + " x " + std::to_string(box.GetMidX()));
        airFrames += !IsStanding(box);
        ASSERT_LE(box.GetBottom(), surface + 0.01f);
        // In the air only while stepping over an edge, and only by one frame's fall.
        ASSERT_GE(box.GetBottom(), surface - 12.f);
        ASSERT_GT(std::fabs(box.GetMidX() - x), minStep);
        climbed = climbed || box.GetBottom() == 72.f;
    }
    EXPECT_TRUE(climbed) << name;
    EXPECT_EQ(box.GetBottom(), 180.f) << name;
    // Off the ground only for a frame at an edge, or for an enemy's jump test.
    EXPECT_LE(airFrames, 2) << name;
}

void CrossHill(const Walker& walker, bool rightwards)
{
    TestWorld world(Hill);
    TestBox box({0.f, 0.f}, walker.size, walker.traits, rightwards);
    StandOnTile(box, rightwards ? 1 : 18, 5);
    const StepRequest request = rightwards ? StepRequest::Right() : StepRequest::Left();
    for (int frame = 0; frame < 12; ++frame)
        world.StepBox(box, request, true);
    CrossHill(world, box, walker.name, rightwards, request, 0.5f * walker.traits.walkSpeed);
    EXPECT_EQ(box.walls, 0);
}
} // namespace

TEST(Slopes, WalkersCrossAHillBothWaysWithoutStickingOrSinking)
{
    for (const Walker& walker : Walkers())
    {
        CrossHill(walker, true);
        CrossHill(walker, false);
    }
}

TEST(Slopes, TheGamesPlayerAndEnemiesCrossTheHill)
{
    for (bool rightwards : {true, false})
    {
        TestWorld world(Hill);
        Player player{Player::PlayerState()};
        StandOnTile(player, rightwards ? 1 : 18, 5);
        const StepRequest walk = rightwards ? StepRequest::Right() : StepRequest::Left();
        for (int frame = 0; frame < 12; ++frame)
            world.StepBox(player, walk, true);
        CrossHill(world, player, "player", rightwards, walk, 3.f);

        // Kinds that do not jump; one of them slowed by time distortion.
        for (int kind : {0, 4, 7, 12})
        {
            TestWorld enemyWorld(Hill);
            enemyWorld.timeDistorted = kind == 7;
            Enemy enemy(static_cast<Enemy::EnemyType>(kind), {0.f, 0.f}, rightwards);
            StandOnTile(enemy, rightwards ? 1 : 18, 5);
            enemy.Activate();
            for (int frame = 0; frame < 20; ++frame)
                enemyWorld.StepBox(enemy, StepRequest::None());
            ASSERT_TRUE(enemy.IsAlive());
            const float speed = EnemyDetail::Data[kind].walkSpeed / (enemyWorld.timeDistorted ? 2.f : 1.f);
            CrossHill(enemyWorld, enemy, "enemy " + std::to_string(kind), rightwards,
                      StepRequest::Autonomous(), 0.5f * speed);
        }
    }
}

TEST(Slopes, ABoxUnderTheSurfaceIsPutOntoIt)
{
    // Left slope tile (2, 2): surface y = 108 - (x - 72) across x 72 to 108.
    const std::vector<std::string> picture = {
        "......",
        "......",
        "../###",
        "######",
    };
    struct Case
    {
        BoxTraits traits;
        StepRequest request;
        float vy;
    };
    const Case cases[] = {
        {BoxTraits::ThingLike(2.f, 0.f, false), StepRequest::Left(), 10.f},
        {BoxTraits::ThingLike(2.f, 0.f, false), StepRequest::None(), 10.f},
        {BoxTraits::ThingLike(2.f, 0.f, false), StepRequest::Right(), -0.001f},
        {BoxTraits::PlayerLike(), StepRequest::Right(), 10.f},
    };
    for (const Case& c : cases)
    {
        TestWorld world(picture);
        TestBox box({0.f, 0.f}, {20.f, 20.f}, c.traits);
        box.SetSituation(Collidable::OnSlopeLeft);
        box.SetMidX(90.f);
        box.SetVelocity({0.f, 0.f});
        // After the move the bottom centre lies 2 pixels under the surface.
        const float dx = c.request.right ? c.traits.walkAcceleration > 0 ? 0.5f : 2.f
                                         : (c.request.left ? -2.f : 0.f);
        box.SetBottom(108.f - (90.f + dx - 72.f) + 2.f - 0.35f);
        world.StepBox(box, c.request);
        EXPECT_FLOAT_EQ(box.GetBottom(), 108.f - (box.GetMidX() - 72.f));
        EXPECT_EQ(box.GetSituation(), Collidable::OnSlopeLeft);
        EXPECT_FLOAT_EQ(box.GetVelocity().y, c.vy);
    }
}

TEST(Slopes, AFlyerMeetsARampAsAWall)
{
    const std::vector<std::string> picture = {
        "......",
        "......",
        "...\\..",
        "######",
    };
    TestWorld world(picture);
    TestBox bat({0.f, 0.f}, {20.f, 10.f}, BoxTraits::EnemyLike(8), false);
    // Right slope (3, 2) rises to the left; fly into its surface from the right.
    bat.SetMidX(4 * 36.f - 2.f);
    bat.SetBottom(2 * 36.f + 33.f);
    const float x = bat.GetMidX();
    world.StepBox(bat, StepRequest::Autonomous());
    EXPECT_EQ(bat.walls, 1);
    EXPECT_TRUE(bat.LooksRight());
    EXPECT_EQ(bat.GetMidX(), x);
}

TEST(Slopes, WalkingOffAPlateauOntoARampSnapsAtOnce)
{
    // A plateau left of a right slope and the same mirrored; walking off
    // the high side puts the box on the ramp although its feet are above it.
    const std::vector<std::string> picture = {
        "........",
        "##\\../##",
        "###\\/###",
        "########",
    };
    TestWorld world(picture);
    for (bool rightwards : {true, false})
    {
        TestBox box({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(3.f, 0.f, false), rightwards);
        box.SetSituation(Collidable::OnGround);
        box.SetBottom(36.f);
        box.SetMidX(rightwards ? 2 * 36.f - 1.f : 6 * 36.f + 1.f);
        world.StepBox(box, StepRequest::Autonomous());
        EXPECT_EQ(box.GetSituation(), rightwards ? Collidable::OnSlopeRight : Collidable::OnSlopeLeft);
        const float depth = rightwards ? box.GetMidX() - 72.f : 216.f - box.GetMidX();
        EXPECT_FLOAT_EQ(box.GetBottom(), 36.f + depth);
        EXPECT_FLOAT_EQ(box.GetVelocity().y, 10.f);
    }
}

TEST(Slopes, APeakIsNoSideWall)
{
    // A left slope directly left of a right slope: a roof to walk over.
    const std::vector<std::string> picture = {
        "..........",
        "..........",
        "..../\\....",
        ".../##\\...",
        "##########",
    };
    for (const Walker& walker : Walkers())
        for (bool rightwards : {true, false})
        {
            TestWorld world(picture);
            TestBox box({0.f, 0.f}, walker.size, walker.traits, rightwards);
            StandOnTile(box, rightwards ? 1 : 8, 4);
            const StepRequest request = rightwards ? StepRequest::Right() : StepRequest::Left();
            const float end = rightwards ? 7.5f * 36.f : 2.5f * 36.f;
            float highest = 1000.f;
            for (int frame = 0; frame < 120 && (rightwards ? box.GetMidX() < end : box.GetMidX() > end); ++frame)
            {
                world.StepBox(box, request, true);
                ASSERT_TRUE(IsStanding(box)) << walker.name << " frame " << frame;
                highest = std::min(highest, box.GetBottom());
            }
            EXPECT_EQ(box.walls, 0) << walker.name;
            // The feet pass within a step of the peak's point.
            EXPECT_LT(highest, 72.f + walker.traits.walkSpeed) << walker.name;
            EXPECT_GE(highest, 72.f) << walker.name;
            EXPECT_EQ(box.GetBottom(), 144.f) << walker.name;
        }
}

TEST(Slopes, ARampsBackFaceIsAWallFromTheLowSide)
{
    // A left slope standing alone: its right side is a vertical face.
    const std::vector<std::string> picture = {
        "........",
        "........",
        "...../..",
        "########",
    };
    TestWorld world(picture);
    TestBox box({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(3.f, 0.f, false), false);
    StandOnTile(box, 7, 3);
    for (int frame = 0; frame < 30; ++frame)
        world.StepBox(box, StepRequest::Autonomous());
    // It met the face, turned, and walks away.
    EXPECT_GE(box.walls, 1);
    EXPECT_TRUE(box.LooksRight());
    EXPECT_EQ(box.GetBottom(), 108.f);
}

TEST(Slopes, FeetOnATileBoundaryLookAtBothRows)
{
    // Left slope (2, 2); at x 107 its surface is at 73, a pixel under the row boundary.
    const std::vector<std::string> picture = {
        "......",
        "......",
        "../###",
        "######",
    };
    TestWorld world(picture);
    TestBox box({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(2.f, 0.f, false), false);
    box.SetMidX(107.f);
    box.SetBottom(72.f);
    box.SetSituation(Collidable::InAir);
    // Above the surface the box falls freely ...
    world.StepBox(box, StepRequest::None());
    EXPECT_EQ(box.GetSituation(), Collidable::InAir);
    EXPECT_FLOAT_EQ(box.GetBottom(), 72.35f);
    // ... until its feet pass under it in the row below the boundary.
    world.StepBox(box, StepRequest::None());
    EXPECT_EQ(box.GetSituation(), Collidable::OnSlopeLeft);
    EXPECT_FLOAT_EQ(box.GetBottom(), 73.f);
}

TEST(Slopes, JumpingUpIntoARampFromBelowHitsItsUnderside)
{
    // A left slope hanging from a ceiling; its underside is flat.
    const std::vector<std::string> picture = {
        "######",
        "..../#",
        "......",
        "......",
        "######",
    };
    TestWorld world(picture);
    TestBox box({0.f, 0.f}, {20.f, 30.f}, BoxTraits::PlayerLike());
    StandOnTile(box, 4, 4);
    world.StepPlayer(box, StepRequest::Jump());
    for (int frame = 0; frame < 20; ++frame)
        world.StepPlayer(box, StepRequest::None());
    // The head stopped at the ramp's underside.
    EXPECT_GE(box.ceilings, 1);
    EXPECT_GE(box.GetTop(), 72.f);
}

namespace
{
using Pass = void (PhysicManager::*)(Collidable&);

// One pass of the slope handling on a box as the frame's move left it: the
// simulated tiles it adds, in order, and where it leaves the box.
struct PassCase
{
    const char* name;
    std::vector<std::string> picture;
    Pass pass;
    sf::Vector2f centre;
    sf::Vector2f velocity;
    Collidable::Situation situation;
    std::vector<std::pair<TileCoord, bool>> tiles;
    sf::Vector2f centreAfter;
};

std::vector<std::pair<TileCoord, bool>> Simulated(const TestBox& box)
{
    std::vector<std::pair<TileCoord, bool>> tiles;
    for (const SimulatedTile& tile : box.GetSimulatedTiles())
        tiles.emplace_back(tile.coord, tile.solid);
    return tiles;
}

const std::vector<std::string> FloatingRamp = {
    "......",
    "../...",
    "......",
    "######",
};
const std::vector<std::string> TwoTileRamp = {
    "......",
    ".../##",
    "../###",
    "######",
};
const std::vector<std::string> FloatingRightRamp = {
    "......",
    "...\\..",
    "......",
    "######",
};
const std::vector<std::string> LowRamp = {
    "......",
    "......",
    "../...",
    "######",
};
const std::vector<std::string> LowCeiling = {
    "......",
    "..#...",
    "......",
    "######",
};
} // namespace

TEST(Slopes, EachPassAddsItsTilesAndMovesTheBox)
{
    // Boxes of 20 by 20 pixels.
    const PassCase cases[] = {
        {"a ramp over the box's upper half is hit from below", FloatingRamp, &PhysicManager::CollisionSlopeFloor,
         {90.f, 80.f}, {0.f, -2.f}, Collidable::InAir, {{TileCoord(2, 1), true}}, {90.f, 80.f}},
        {"a box beside a ramp's lower edge lands on the tile under it", FloatingRamp,
         &PhysicManager::CollisionSlopeFloor, {90.f, 65.f}, {0.f, 2.f}, Collidable::InAir,
         {{TileCoord(2, 2), true}}, {90.f, 65.f}},
        {"a box standing on a ramp lands on nothing under it", FloatingRamp, &PhysicManager::CollisionSlopeFloor,
         {90.f, 65.f}, {0.f, 2.f}, Collidable::OnSlopeLeft, {}, {90.f, 65.f}},
        // The third rule and the rule for the row below name the same tile.
        {"under the upper ramp tile of a two-tile ramp the block is passable", TwoTileRamp,
         &PhysicManager::IgnoreFullTiles, {90.f, 60.f}, {0.f, 0.f}, Collidable::InAir,
         {{TileCoord(3, 2), false}, {TileCoord(3, 2), false}}, {90.f, 60.f}},
        {"the right pass looks from the row the top left in this frame: falling", FloatingRightRamp,
         &PhysicManager::CollisionSlopeSideR, {101.f, 80.f}, {3.f, 8.f}, Collidable::InAir,
         {{TileCoord(3, 1), true}}, {98.f, 80.f}},
        {"the right pass looks from the row the top left in this frame: rising", FloatingRightRamp,
         &PhysicManager::CollisionSlopeSideR, {101.f, 80.f}, {3.f, -8.f}, Collidable::InAir, {}, {101.f, 80.f}},
        {"the left pass stops a box 0.001 past a ramp's back face and takes back its move", LowRamp,
         &PhysicManager::CollisionSlopeSideL, {115.001f, 98.f}, {-3.f, 0.f}, Collidable::OnGround,
         {{TileCoord(2, 2), true}}, {118.001f, 98.f}},
        {"a box on a ramp that hits a ceiling loses its horizontal move", LowCeiling, &PhysicManager::CollisionFull,
         {90.f, 81.f}, {2.f, -0.001f}, Collidable::OnSlopeLeft, {}, {88.f, 82.f}},
    };
    for (const PassCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWorld world(c.picture);
        TestBox box(c.centre, {20.f, 20.f}, BoxTraits::ThingLike(3.f, 0.f, false));
        box.SetVelocity(c.velocity);
        box.SetSituation(c.situation);
        (world.physics.*c.pass)(box);
        EXPECT_EQ(Simulated(box), c.tiles);
        EXPECT_NEAR(box.GetMidX(), c.centreAfter.x, 1e-4f);
        EXPECT_NEAR(box.GetMidY(), c.centreAfter.y, 1e-4f);
    }
}
