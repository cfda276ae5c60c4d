#include "WorldFixture.h"

#include "world/Enemy.h"
#include "world/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace fixture;
using PhysicManagerDetail::Tolerance;

namespace
{
const std::vector<std::string> Room = {
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "##########",
};
} // namespace

TEST(PhysicManager, GravityAndItsLimitAreHalvedUnderTimeDistortion)
{
    TestWorld world(Room);
    TestBox enemy({100.f, 0.f}, {20.f, 20.f}, BoxTraits::EnemyLike(4));
    TestBox player({100.f, 0.f});
    for (int frame = 0; frame < 100; ++frame)
    {
        world.physics.HandleForces(enemy, true);
        world.physics.HandleForces(player, false);
        if (frame == 0)
        {
            EXPECT_FLOAT_EQ(enemy.GetVelocity().y, 0.175f);
            EXPECT_FLOAT_EQ(player.GetVelocity().y, 0.35f);
        }
    }
    EXPECT_EQ(enemy.GetVelocity().y, 5.86155f);
    EXPECT_EQ(player.GetVelocity().y, 11.7231f);
    // Upward speeds are not limited; flyers, riders, climbers and teleporting boxes take no gravity.
    player.SetVelocity({0.f, -30.f});
    world.physics.HandleForces(player, false);
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -29.65f);
    for (Collidable::Situation s : {Collidable::OnLift, Collidable::WasOnLift, Collidable::Climbing,
                                    Collidable::Teleporting})
    {
        player.SetSituation(s);
        world.physics.HandleForces(player, false);
        EXPECT_FLOAT_EQ(player.GetVelocity().y, -29.65f) << s;
    }
    TestBox bat({100.f, 0.f}, {20.f, 20.f}, BoxTraits::EnemyLike(8));
    world.physics.HandleForces(bat, false);
    EXPECT_EQ(bat.GetVelocity().y, 0.f);
}

TEST(PhysicManager, WallsAndFloorsStopBoxesExactly)
{
    TestWorld world(Room);
    TestBox box({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(5.f, 0.f, false), false);
    box.traits.turnsAtWalls = false;
    StandOnTile(box, 2, 4);
    for (int frame = 0; frame < 20; ++frame)
        world.StepBox(box, StepRequest::Left());
    EXPECT_FLOAT_EQ(box.GetLeft(), 36.f + Tolerance);
    // Pushing on, it meets the wall again in every frame.
    const int walls = box.walls;
    EXPECT_GE(walls, 10);
    EXPECT_EQ(box.GetBottom(), 144.f);
    EXPECT_TRUE(StandsOnGround(box));
    world.StepBox(box, StepRequest::Right());
    EXPECT_EQ(box.walls, walls);
    for (int frame = 0; frame < 60; ++frame)
        world.StepBox(box, StepRequest::Right());
    EXPECT_FLOAT_EQ(box.GetRight(), 9 * 36.f - Tolerance);
    // A wall is reported only when faced: a box pushed backwards into it is
    // stopped silently.
    TestBox pushed({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(1.f, 0.f, false), false);
    StandOnTile(pushed, 8, 4);
    pushed.SetMidX(9 * 36.f - 11.f);
    pushed.SetVelocity({3.f, 0.f});
    pushed.Move(3.f, 0.f);
    world.physics.HandleMapCollisions(pushed);
    EXPECT_FLOAT_EQ(pushed.GetRight(), 9 * 36.f - Tolerance);
    EXPECT_EQ(pushed.walls, 0);
    TestBox pushedLeft({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(1.f, 0.f, false), true);
    StandOnTile(pushedLeft, 1, 4);
    pushedLeft.SetMidX(36.f + 11.f);
    pushedLeft.SetVelocity({-3.f, 0.f});
    pushedLeft.Move(-3.f, 0.f);
    world.physics.HandleMapCollisions(pushedLeft);
    EXPECT_FLOAT_EQ(pushedLeft.GetLeft(), 36.f + Tolerance);
    EXPECT_EQ(pushedLeft.walls, 0);

    // Landing puts the bottom exactly on the tile top.
    TestBox faller({100.f, 10.f}, {20.f, 20.f}, BoxTraits::ThingLike(0.f, 0.f, false));
    faller.SetSituation(Collidable::InAir);
    for (int frame = 0; frame < 40; ++frame)
        world.StepBox(faller, StepRequest::None());
    EXPECT_EQ(faller.GetBottom(), 144.f);
    EXPECT_EQ(faller.GetVelocity().y, 0.f);
}

TEST(PhysicManager, RecordsWhatThePlayersBoxMet)
{
    TestWorld world(Room);
    TestBox box({0.f, 0.f}, {20.f, 50.f}, BoxTraits::PlayerLike(), false);
    StandOnTile(box, 1, 4);
    box.SetMidX(36.f + 10.f + 0.5f);
    world.physics.EnableCollisionResults(true);
    box.SetVelocity({-2.f, 0.35f});
    box.Move(-2.f, 0.35f);
    world.physics.HandleMapCollisions(box);
    const PhysicManager::CollisionResults& results = world.physics.GetCollisionResults();
    // The box touches the wall tiles of rows 2 and 3 and stood on row 4.
    EXPECT_EQ(results.at(TileCoord(0, 2)), PhysicManager::SideHit);
    EXPECT_EQ(results.at(TileCoord(0, 3)), PhysicManager::SideHit);
    EXPECT_EQ(results.at(TileCoord(1, 4)), PhysicManager::FloorHit);
    EXPECT_EQ(results.at(TileCoord(1, 2)), PhysicManager::HeadTile);
    EXPECT_EQ(results.at(TileCoord(1, 3)), PhysicManager::Overlap);

    // With records off a scan stops at its first solid tile and records nothing.
    world.physics.EnableCollisionResults(false);
    int column = 0;
    EXPECT_TRUE(world.physics.CollidesHorizontally(box, 35.f, column));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(results.size(), 5u);

    // Spanning two columns, no head tile.
    world.physics.EnableCollisionResults(true);
    TestBox wide({0.f, 0.f}, {20.f, 20.f});
    StandOnTile(wide, 3, 4);
    wide.SetMidX(4 * 36.f);
    world.physics.HandleMapCollisions(wide);
    for (const auto& entry : world.physics.GetCollisionResults())
        EXPECT_NE(entry.second, PhysicManager::HeadTile);
}

TEST(PhysicManager, RecordedRowsAndColumnsOfTheBox)
{
    // 20 by 20 boxes in the room; records on, nothing solid under them matters.
    using Records = std::map<TileCoord, PhysicManager::CollisionType, CompareTileCoords>;
    struct Case
    {
        const char* name;
        sf::Vector2f centre;
        sf::Vector2f velocity;
        Records records;
    };
    const Case cases[] = {
        {"feet on a row boundary record the row under them", {50.f, 98.f}, {0.f, 0.f},
         {{TileCoord(1, 2), PhysicManager::HeadTile}, {TileCoord(1, 3), PhysicManager::Overlap}}},
        {"a right edge on a column boundary stays in its column", {62.f, 50.f}, {0.f, 0.f},
         {{TileCoord(1, 1), PhysicManager::HeadTile}}},
        {"the head tile is where the top was before the vertical move", {50.f, 80.f}, {0.f, -5.f},
         {{TileCoord(1, 1), PhysicManager::Overlap}, {TileCoord(1, 2), PhysicManager::HeadTile}}},
        {"the columns are those before the horizontal move", {50.f, 50.f}, {-20.f, 0.f},
         {{TileCoord(1, 1), PhysicManager::Overlap}, {TileCoord(2, 1), PhysicManager::Overlap}}},
    };
    TestWorld world(Room);
    world.physics.EnableCollisionResults(true);
    for (const Case& c : cases)
    {
        TestBox box(c.centre, {20.f, 20.f});
        box.SetVelocity(c.velocity);
        world.physics.FillCollisionResults(box);
        EXPECT_EQ(world.physics.GetCollisionResults(), c.records) << c.name;
    }
}

TEST(PhysicManager, OneWayTilesFromEachSide)
{
    // Rows: a one-way-up shelf, a one-way-down lid, and one-way walls left and right.
    const std::vector<std::string> picture = {
        "#..........#",
        "#..ddd.....#",
        "#..........#",
        "#..........#",
        "#uuu..l.r..#",
        "#.....l.r..#",
        "############",
    };
    struct Case
    {
        const char* name;
        int column;
        int row; // the tile the box stands on
        StepRequest request;
        int frames;
        // where the box ends: its bottom, and whether its centre is right of x
        float bottom;
        float beyondX;
        bool passes;
    };
    const Case cases[] = {
        // Jumping up through the shelf from below, and landing on it from above.
        {"up through shelf", 2, 6, StepRequest::Jump(), 70, 4 * 36.f, 0.f, true},
        // The lid lets a box fall through from above but stops it from below.
        {"down lid from below", 4, 6, StepRequest::Jump(), 30, 0.f, 0.f, false},
        // Walking right: the one-way-left wall at column 6 stops, one-way-right at 8 lets through.
        {"left wall walking right", 5, 6, StepRequest::Right(), 40, 6 * 36.f, 6 * 36.f, false},
        {"right wall walking right", 7, 6, StepRequest::Right(), 40, 6 * 36.f, 9 * 36.f, true},
        {"right wall walking left", 10, 6, StepRequest::Left(), 40, 6 * 36.f, 8 * 36.f, false},
        {"left wall walking left", 7, 6, StepRequest::Left(), 60, 6 * 36.f, 6 * 36.f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWorld world(picture);
        TestBox box({0.f, 0.f}, {20.f, 30.f});
        StandOnTile(box, c.column, c.row);
        world.StepPlayer(box, c.request);
        StepRequest walk = c.request;
        walk.jump = false;
        for (int frame = 1; frame < c.frames; ++frame)
            world.StepPlayer(box, walk);
        if (c.request.jump)
        {
            if (c.passes)
            {
                EXPECT_EQ(box.GetBottom(), c.bottom);
                EXPECT_TRUE(StandsOnGround(box));
            }
            else
            {
                EXPECT_GE(box.ceilings, 1);
                EXPECT_GE(box.GetTop(), 2 * 36.f);
            }
        }
        else if (c.request.right)
            EXPECT_EQ(box.GetMidX() > c.beyondX, c.passes) << box.GetMidX();
        else
            EXPECT_EQ(box.GetMidX() < c.beyondX, c.passes) << box.GetMidX();
    }

    // Falling through the lid from above.
    TestWorld world(picture);
    TestBox box({4 * 36.f + 18.f, 10.f}, {20.f, 20.f});
    box.SetSituation(Collidable::InAir);
    for (int frame = 0; frame < 60; ++frame)
        world.StepPlayer(box, StepRequest::None());
    EXPECT_EQ(box.GetBottom(), 6 * 36.f);
}

TEST(PhysicManager, CreatureFencesAndEnemyBarriersStopOnlyTheirKinds)
{
    const std::vector<std::string> picture = {
        "#.........#",
        "#...f..e..#",
        "###########",
    };
    struct Case { const char* name; BoxTraits traits; float stopX; };
    const Case cases[] = {
        {"player", BoxTraits::PlayerLike(), 4 * 36.f},
        {"enemy", BoxTraits::EnemyLike(4), 4 * 36.f},
        {"item", BoxTraits::ThingLike(3.f, 0.f, false), 10 * 36.f},
    };
    for (const Case& c : cases)
    {
        TestWorld world(picture);
        TestBox box({0.f, 0.f}, {20.f, 20.f}, c.traits);
        box.traits.turnsAtWalls = false;
        StandOnTile(box, 1, 2);
        for (int frame = 0; frame < 200; ++frame)
            world.StepBox(box, StepRequest::Right());
        EXPECT_NEAR(box.GetRight(), c.stopX, 0.01f) << c.name;
    }
    // Enemies are stopped by barriers too.
    TestWorld world(picture);
    BoxTraits enemy = BoxTraits::EnemyLike(4);
    enemy.turnsAtWalls = false;
    TestBox box({0.f, 0.f}, {20.f, 20.f}, enemy);
    StandOnTile(box, 5, 2);
    for (int frame = 0; frame < 100; ++frame)
        world.StepBox(box, StepRequest::Right());
    EXPECT_NEAR(box.GetRight(), 7 * 36.f, 0.01f);
}

TEST(PhysicManager, CellsOutsideTheMapAreSolidAndNeverRecorded)
{
    // No border ring: the map's own edges must hold boxes in, on every side and
    // in every frame, not only in the end.
    const std::vector<std::string> slopes = {
        "......",
        "......",
        "/....\\",
    };
    const std::vector<std::string> flat = {
        "......",
        "......",
        "######",
    };
    const struct
    {
        const char* name;
        const std::vector<std::string>& picture;
        bool rightwards;
        bool jumps;
    } cases[] = {
        {"slope at the left edge", slopes, false, false},
        {"slope at the right edge", slopes, true, false},
        {"flat floor to the left edge", flat, false, false},
        {"flat floor to the right edge", flat, true, false},
        {"jumps against the top edge, leftwards", flat, false, true},
        {"jumps against the top edge, rightwards", flat, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestWorld world(c.picture);
        TestBox box({0.f, 0.f}, {20.f, 20.f}, BoxTraits::PlayerLike(), c.rightwards);
        box.SetMidX(3 * 36.f);
        box.SetBottom(c.jumps ? 72.f : 60.f);
        for (int frame = 0; frame < 100; ++frame)
        {
            StepRequest request = c.rightwards ? StepRequest::Right() : StepRequest::Left();
            if (c.jumps)
                request.AndJump();
            world.StepPlayer(box, request);
            for (const auto& entry : world.physics.GetCollisionResults())
                ASSERT_TRUE(entry.first.x < 6 && entry.first.y < 3);
            const bool inside = box.GetLeft() >= 0.f && box.GetTop() >= 0.f && box.GetRight() <= 6 * 36.f
                && box.GetBottom() <= 3 * 36.f;
            if (!inside)
            {
                ADD_FAILURE() << "left the map at frame " << frame << ": left " << box.GetLeft() << ", top "
                              << box.GetTop();
                break;
            }
        }
        if (!c.jumps)
        {
            EXPECT_TRUE(IsStanding(box));
        }
    }

    TestWorld world(slopes);
    // Boxes far outside, even at non-finite places, are handled without harm.
    const float far = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (sf::Vector2f place : {sf::Vector2f(-500.f, -500.f), sf::Vector2f(5000.f, 5000.f),
                               sf::Vector2f(-far, far), sf::Vector2f(nan, nan)})
    {
        TestBox box(place, {20.f, 20.f}, BoxTraits::PlayerLike());
        world.StepPlayer(box, StepRequest::Right().AndJump());
        world.StepBox(box, StepRequest::Left());
        EXPECT_TRUE(world.physics.GetCollisionResults().empty());
    }
    EXPECT_EQ(ToTileCoordinate(35.9f), 0);
    EXPECT_EQ(ToTileCoordinate(-35.9f), 0);
    EXPECT_EQ(ToTileCoordinate(-36.f), -1);
    EXPECT_EQ(ToTileCoordinate(72.f), 2);
    // Scans round down below 0, so the cells left of and above the map are outside.
    EXPECT_EQ(ToScanCell(35.9f), 0);
    EXPECT_EQ(ToScanCell(-0.001f), -1);
    EXPECT_EQ(ToScanCell(-36.f), -1);
    EXPECT_EQ(ToScanCell(-36.5f), -2);
}

TEST(PhysicManager, ObjectContactAndStomping)
{
    TestBox a({0.f, 0.f}, {20.f, 20.f});
    TestBox b({20.f, 0.f}, {20.f, 20.f});
    EXPECT_FALSE(PhysicManager::DoObjectsCollide(a, b));
    b.Move(-0.5f, 0.f);
    EXPECT_TRUE(PhysicManager::DoObjectsCollide(a, b));

    // Kind 0 is 21 by 35: its top is at -17.5. The player is 24 by 32.
    Player player{Player::PlayerState()};
    Enemy enemy(static_cast<Enemy::EnemyType>(0), {0.f, 0.f}, true);
    player.SetPosition({0.f, -31.5f});
    player.SetVelocity({0.f, 3.f});
    player.SetSituation(Collidable::InAir);
    // The feet at -15.5 crossed the top in this frame (they were at -18.5).
    EXPECT_TRUE(PhysicManager::HasJumpedOnEnemy(player, enemy));
    player.SetVelocity({0.f, 1.f});
    EXPECT_FALSE(PhysicManager::HasJumpedOnEnemy(player, enemy));
    // An enemy climbing a slope rises towards the feet by its horizontal speed.
    enemy.SetSituation(Collidable::OnSlopeLeft);
    enemy.SetVelocity({2.f, 10.f});
    EXPECT_TRUE(PhysicManager::HasJumpedOnEnemy(player, enemy));
    // One going down the slope as fast as the player falls is not stomped,
    // though the feet crossed its top; facing up the slope it would be.
    player.SetVelocity({0.f, 3.f});
    ASSERT_TRUE(PhysicManager::HasJumpedOnEnemy(player, Enemy(static_cast<Enemy::EnemyType>(0), {0.f, 0.f}, true)));
    for (bool looksRight : {false, true})
    {
        Enemy onSlope(static_cast<Enemy::EnemyType>(0), {0.f, 0.f}, looksRight);
        onSlope.SetSituation(Collidable::OnSlopeLeft);
        onSlope.SetVelocity({looksRight ? 3.f : -3.f, 0.f});
        EXPECT_EQ(PhysicManager::HasJumpedOnEnemy(player, onSlope), looksRight) << looksRight;
    }
    // Nor does a player standing on a slope stomp.
    player.SetSituation(Collidable::OnSlopeRight);
    EXPECT_FALSE(PhysicManager::HasJumpedOnEnemy(player, enemy));
}
