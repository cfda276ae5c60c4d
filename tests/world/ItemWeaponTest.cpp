/*
 * Checks items and weapons at two levels. The first half builds one object, calls Think by hand
 * and reads speeds, alpha, rotation and texture cells after an exact number of frames. The second
 * half puts the object into a TestWorld made from a character map and moves it with ThingFrame,
 * while BounceHeights and Fly gather what happens until death or a frame limit. Objects draw from
 * the shared mirel random source, so tests that need a certain draw seed it just before they build
 * the object.
 */
#include "world/Item.h"
#include "world/Weapon.h"

#include "mirel/Random.h"
#include "world/Enemy.h"
#include "world/PhysicManager.h"
#include "WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using fixture::ThinkFrames;

// With tiles of 36 pixels this is the middle of tile (1, 2): 1.5 * 36 = 54 and 2.5 * 36 = 90.
const sf::Vector2f BlockCentre(54.f, 90.f);
}

TEST(Item, CoinsAreThrownAtRandomReproducibly)
{
    // The coin draws its facing and speeds while it is built, so the seed is set right before each
    // construction. A draw in between would shift the sequence and break the comparison with the
    // second coin.
    mirel::seedRandom(5);
    const Item coin(Item::Coin, BlockCentre, false);
    EXPECT_EQ(coin.GetSize(), sf::Vector2f(25.f, 25.f));
    EXPECT_EQ(coin.GetPosition(), BlockCentre);
    EXPECT_GE(coin.GetMaxWalkSpeed(), 0.f);
    EXPECT_LE(coin.GetMaxWalkSpeed(), 4.f);
    EXPECT_GE(coin.GetVelocity().y, -9.f);
    EXPECT_LE(coin.GetVelocity().y, -4.f);

    // The same draws under time distortion: thrown lower, pushed as hard.
    mirel::seedRandom(5);
    const Item slowed(Item::Coin, BlockCentre, true);
    EXPECT_EQ(slowed.LooksRight(), coin.LooksRight());
    EXPECT_EQ(slowed.GetMaxWalkSpeed(), coin.GetMaxWalkSpeed());
    EXPECT_FLOAT_EQ(slowed.GetVelocity().y, coin.GetVelocity().y * 0.6f);

    // Both facings come up.
    bool right = false, left = false;
    // No new seed here: the draws go on from seed 5, so the outcome repeats from run to run. The
    // conditional yields the flag itself, which is why it can be assigned to.
    for (int i = 0; i < 50; ++i)
        (Item(Item::Coin, BlockCentre, false).LooksRight() ? right : left) = true;
    EXPECT_TRUE(right && left);
}

TEST(Item, ThrowsByKind)
{
    struct Case { Item::ItemType type; float walk; };
    for (const Case& c : {Case{Item::Life, 2.f}, Case{Item::Energy, 2.f}, Case{Item::Rocket, 0.f},
                          Case{Item::ThreeMines, 0.f}, Case{Item::JetpackSuit, 0.f}})
    {
        const Item item(c.type, BlockCentre, false);
        EXPECT_EQ(item.GetMaxWalkSpeed(), c.walk) << c.type;
        EXPECT_EQ(item.GetWalkAcceleration(), c.walk) << c.type;
        EXPECT_EQ(item.GetVelocity(), sf::Vector2f(0.f, -6.f)) << c.type;
        EXPECT_FLOAT_EQ(Item(c.type, BlockCentre, true).GetVelocity().y, -3.6f) << c.type;
        EXPECT_EQ(item.GetWalkInertia(), 1.f);
        EXPECT_EQ(item.GetWalkThreshold(), 0.1f);
        EXPECT_FALSE(item.IsFlying());
    }
    EXPECT_TRUE(Item(Item::Rocket, BlockCentre, false).LooksRight());
}

TEST(Item, CoinsSlideAfterTheirPush)
{
    Item coin(Item::Coin, BlockCentre, false);
    EXPECT_FLOAT_EQ(coin.GetWalkInertia(), 0.99f);
    const float push = coin.GetMaxWalkSpeed();
    coin.Think(false);
    EXPECT_EQ(coin.GetWalkAcceleration(), push);
    // The push drives the coin through one Think only. From the second on the acceleration is 0,
    // and the inertia of 0.99, against 1 for the kinds above, is left to slow it down.
    coin.Think(false);
    EXPECT_EQ(coin.GetWalkAcceleration(), 0.f);
}

TEST(Item, BouncesDieDownExceptForEnergy)
{
    Item rocket(Item::Rocket, BlockCentre, false);
    EXPECT_EQ(rocket.GetJumpSpeed(), 6.f);
    // The values fit a jump speed of (550 - 3 * age) * 6 / 550. After 152 frames that is 94 * 6 /
    // 550 = 1.03; one frame later it would be 0.99, and a speed below 1 is cut to 0 so that the
    // item comes to rest.
    ThinkFrames(rocket, 152);
    EXPECT_GT(rocket.GetJumpSpeed(), 1.f);
    rocket.Think(false);
    EXPECT_EQ(rocket.GetJumpSpeed(), 0.f);

    Item energy(Item::Energy, BlockCentre, false);
    Item life(Item::Life, BlockCentre, false);
    ThinkFrames(energy, 400);
    EXPECT_EQ(energy.GetJumpSpeed(), 4.f);
    EXPECT_EQ(life.GetJumpSpeed(), 0.f);
}

TEST(Item, StandingItemBouncesInItsThink)
{
    Item rocket(Item::Rocket, BlockCentre, false);
    // Think throws the item up again only when it finds it standing. The jump speed is lowered
    // first, so even the first bounce uses 547 * 6 / 550 = 5.97 and not 6.
    rocket.SetSituation(Collidable::OnGround);
    rocket.Think(false);
    EXPECT_FLOAT_EQ(rocket.GetVelocity().y, -(550.f - 3.f) * 6.f / 550.f);
    EXPECT_EQ(rocket.GetSituation(), Collidable::InAir);
}

TEST(Item, FadesOutAndDies)
{
    Item item(Item::Mine, BlockCentre, false);
    // The values fit (550 - age) * 255 / 100, capped at 255 and cut to a whole number: 99 * 2.55
    // gives 252 at age 451, 2.55 gives 2 at age 549, and age 550 gives 0 and death.
    ThinkFrames(item, 449);
    EXPECT_EQ(item.GetAlpha(), 255);
    ThinkFrames(item, 2);
    EXPECT_EQ(item.GetAlpha(), 252);
    ThinkFrames(item, 98);
    EXPECT_FALSE(item.IsDead());
    EXPECT_EQ(item.GetAlpha(), 2);
    item.Think(false);
    EXPECT_TRUE(item.IsDead());
    EXPECT_EQ(item.GetAlpha(), 0);
    // Left in the list for longer, it stays invisible instead of wrapping round.
    ThinkFrames(item, 10);
    EXPECT_EQ(item.GetAlpha(), 0);
}

TEST(Item, TextureCells)
{
    Item coin(Item::Coin, BlockCentre, false);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 6, 25, 25));
    // Three Thinks move the picture one cell down, 6 + 36 = 42; after 26 in all the animation is
    // back at its first cell.
    ThinkFrames(coin, 3);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 42, 25, 25));
    ThinkFrames(coin, 23);
    EXPECT_EQ(coin.GetTextureRect(), sf::IntRect(401, 6, 25, 25));

    struct Case { Item::ItemType type; sf::IntRect cell; };
    for (const Case& c : {Case{Item::Life, {25, 102, 25, 25}}, Case{Item::Mine, {125, 102, 25, 25}},
                          Case{Item::ThreeRockets, {0, 128, 25, 25}}, Case{Item::JetpackSuit, {125, 128, 25, 25}}})
        EXPECT_EQ(Item(c.type, BlockCentre, false).GetTextureRect(), c.cell) << c.type;
}

TEST(Item, WallsTurnItAround)
{
    Item item(Item::Life, BlockCentre, false);
    const bool facing = item.LooksRight();
    item.ReactToWall();
    EXPECT_EQ(item.LooksRight(), !facing);
    item.Die();
    EXPECT_TRUE(item.IsDead());
}

TEST(Weapon, LaunchSpeedsAndBoxesByKind)
{
    struct Case { Weapon::WeaponType type; sf::Vector2f size; float speed; bool flying; float bounce; };
    for (const Case& c : {Case{Weapon::Rocket, {22, 17}, 12.f, true, 0.f},
                          Case{Weapon::RollingBomb, {21, 21}, 4.f, false, 0.f},
                          Case{Weapon::Mine, {30, 6}, 0.f, false, 0.f},
                          Case{Weapon::Arrow, {19, 8}, 10.f, true, 0.f},
                          Case{Weapon::BouncingFireball, {10, 10}, 6.f, false, 6.f},
                          Case{Weapon::Darkball, {19, 14}, 12.f, true, 0.f},
                          Case{Weapon::BouncingDarkball, {13, 13}, 7.f, false, 5.f},
                          Case{Weapon::UfoDrop2, {9, 23}, 0.f, false, 0.f}})
    {
        const Weapon right(c.type, BlockCentre, true);
        const Weapon left(c.type, BlockCentre, false);
        EXPECT_EQ(right.GetSize(), c.size) << c.type;
        EXPECT_EQ(right.GetVelocity().x, c.speed) << c.type;
        // For the kinds that lie still this compares 0 with -0, which are equal as floats.
        EXPECT_EQ(left.GetVelocity().x, -c.speed) << c.type;
        EXPECT_EQ(right.GetMaxWalkSpeed(), c.speed) << c.type;
        EXPECT_EQ(right.IsFlying(), c.flying) << c.type;
        EXPECT_EQ(right.GetJumpSpeed(), c.bounce) << c.type;
    }
}

TEST(Weapon, RollingBombTurnsWithinAFullCircle)
{
    Weapon bomb(Weapon::RollingBomb, BlockCentre, true);
    // Each Think turns the bomb by 12 degrees: 29 * 12 = 348, and the 30th step reaches 360, which
    // reads as 0. The 3001 steps that follow are 100 full circles and one step, hence 12.
    ThinkFrames(bomb, 29);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 348.f);
    bomb.Think(false);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 0.f);
    ThinkFrames(bomb, 3001);
    EXPECT_FLOAT_EQ(bomb.GetRotation(), 12.f);
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    ThinkFrames(rocket, 10);
    EXPECT_EQ(rocket.GetRotation(), 0.f);
}

TEST(Weapon, RisingFireballIsThrownUpWithARandomDrift)
{
    for (bool timeDistorted : {false, true})
    {
        mirel::seedRandom(9);
        Weapon fireball(Weapon::RisingFireball, BlockCentre, true);
        EXPECT_EQ(fireball.GetMaxWalkSpeed(), 0.f);
        // The situation is set by hand because no world updates it here, and this kind dies in a
        // Think that takes it for landed.
        fireball.SetSituation(Collidable::InAir);
        fireball.Think(timeDistorted);
        EXPECT_EQ(fireball.GetVelocity().y, -13.f);
        // The drift is drawn in the first Think, not in the constructor, as the top speed was
        // still 0 before it. Later Thinks have to keep the value, or the shot would waver in
        // flight.
        const float drift = fireball.GetMaxWalkSpeed();
        EXPECT_GE(drift, 0.f);
        EXPECT_LE(drift, 0.6f);
        EXPECT_EQ(fireball.GetRotation(), drift);
        fireball.Think(timeDistorted);
        EXPECT_EQ(fireball.GetMaxWalkSpeed(), drift);
        EXPECT_FALSE(fireball.IsDead());
    }
    mirel::seedRandom(9);
    Weapon first(Weapon::RisingFireball, BlockCentre, true);
    first.Think(false);
    mirel::seedRandom(9);
    Weapon again(Weapon::RisingFireball, BlockCentre, true);
    again.Think(false);
    EXPECT_EQ(first.GetMaxWalkSpeed(), again.GetMaxWalkSpeed());
    EXPECT_EQ(first.LooksRight(), again.LooksRight());
}

TEST(Weapon, FallingShotsDieOnLanding)
{
    for (Weapon::WeaponType type : {Weapon::RisingFireball, Weapon::UfoDrop, Weapon::UfoDrop2})
    {
        Weapon shot(type, BlockCentre, true);
        shot.SetSituation(Collidable::InAir);
        ThinkFrames(shot, 3);
        EXPECT_FALSE(shot.IsDead()) << type;
        shot.SetSituation(Collidable::OnGround);
        shot.Think(false);
        EXPECT_TRUE(shot.IsDead()) << type;
    }
    Weapon mine(Weapon::Mine, BlockCentre, true);
    ThinkFrames(mine, 100);
    EXPECT_FALSE(mine.IsDead());
}

TEST(Weapon, BouncingKindsJumpWhenStanding)
{
    Weapon fireball(Weapon::BouncingFireball, BlockCentre, true);
    // A new shot counts as standing, so its first Think already makes it jump. After that it is in
    // the air and Think leaves the vertical speed alone, as the 2 set below shows.
    fireball.Think(false);
    EXPECT_EQ(fireball.GetVelocity().y, -6.f);
    fireball.SetVelY(2.f);
    fireball.Think(false);
    EXPECT_EQ(fireball.GetVelocity().y, 2.f);
    Weapon slowed(Weapon::BouncingDarkball, BlockCentre, true);
    slowed.Think(true);
    EXPECT_FLOAT_EQ(slowed.GetVelocity().y, -3.f);
}

TEST(Weapon, WallsEndIt)
{
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    EXPECT_FALSE(rocket.IsDead());
    rocket.ReactToWall();
    EXPECT_TRUE(rocket.IsDead());
}

TEST(Weapon, TextureFollowsTheAge)
{
    Weapon rocket(Weapon::Rocket, BlockCentre, true);
    EXPECT_EQ(rocket.GetTextureRect(), sf::IntRect(0, 0, 22, 17));
    ThinkFrames(rocket, 3);
    EXPECT_EQ(rocket.GetAnimationStep(), 1);
    EXPECT_EQ(rocket.GetTextureRect(), sf::IntRect(0, 17, 22, 17));
    Weapon mine(Weapon::Mine, BlockCentre, true);
    ThinkFrames(mine, 61);
    EXPECT_EQ(mine.GetTextureRect(), sf::IntRect(43, 6, 30, 6));
}

namespace
{
using namespace fixture;

// Items and shots walk the way they face, every frame.
void ThingFrame(TestWorld& world, Collidable& thing, bool exempt = false)
{
    // The reset comes first so that the walk does not add to the movement of the last frame, and
    // the world comes last to carry the movement out. Think is not called here, yet things age and
    // die in these loops, so ComputeObject has to run it.
    thing.ResetMovement();
    thing.WalkAutonomously();
    world.ComputeObject(thing, exempt);
}

// B is the border and # a block, in 20 columns by 10 rows. The blocks at columns 1 and 18 reach
// only from row 6 to row 8: what stays near the floor has 16 free columns, while a shot flying
// higher passes over them and meets the border.
const std::vector<std::string> Hall = {
    "BBBBBBBBBBBBBBBBBBBB",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B#................#B",
    "B#................#B",
    "B#................#B",
    "BBBBBBBBBBBBBBBBBBBB",
};
// The top edge of row 9, 324. As y grows downwards, a standing object has its bottom at exactly
// this value, and anything smaller means it is in the air.
const float HallFloor = 9 * 36.f;

// The heights of successive bounces, measured from the floor.
std::vector<float> BounceHeights(TestWorld& world, Item& item, int frames)
{
    std::vector<float> heights;
    float highest = 0.f;
    bool wasInAir = false;
    for (int frame = 0; frame < frames && !item.IsDead(); ++frame)
    {
        ThingFrame(world, item);
        const bool inAir = item.GetBottom() < HallFloor;
        if (inAir)
            highest = std::max(highest, HallFloor - item.GetBottom());
        else if (wasInAir)
        {
            // A peak is stored in the frame of landing. A flight still under way when the loop
            // ends is left out, and frames spent lying on the floor add nothing.
            heights.push_back(highest);
            highest = 0.f;
        }
        wasInAir = inAir;
    }
    return heights;
}
}

TEST(ItemInWorld, ThrownFromABlockBouncesLowerAndLower)
{
    TestWorld world(Hall);
    // Thrown from an opened block at (9, 5), the tile centre.
    Item item(Item::ThreeRockets, sf::Vector2f(ColumnCentre(9), 5.5f * 36.f), false);
    const std::vector<float> heights = BounceHeights(world, item, 600);
    ASSERT_GE(heights.size(), 4u);
    // Starts at 2 because the first height belongs to the throw from the block, not to a bounce
    // off the floor.
    for (std::size_t i = 2; i < heights.size(); ++i)
        EXPECT_LT(heights[i], heights[i - 1]) << i;
    // It does not walk, bounces no more after its first 153 frames, and is gone at 550.
    EXPECT_EQ(item.GetMidX(), ColumnCentre(9));
    EXPECT_TRUE(item.IsDead());
    EXPECT_EQ(item.GetBottom(), HallFloor);
}

TEST(ItemInWorld, EnergyBouncesForeverAndLifeSlidesBetweenWalls)
{
    TestWorld world(Hall);
    Item energy(Item::Energy, sf::Vector2f(ColumnCentre(9), 8.f * 36.f), false);
    // 540 frames stay below the item's life of 550, so it is still alive at the end and its last
    // bounces can be compared.
    const std::vector<float> heights = BounceHeights(world, energy, 540);
    ASSERT_GE(heights.size(), 10u);
    EXPECT_NEAR(heights.back(), heights[heights.size() - 2], 0.5f);
    EXPECT_GT(heights.back(), 15.f);

    mirel::seedRandom(3);
    Item life(Item::Life, sf::Vector2f(ColumnCentre(9), 8.f * 36.f), false);
    bool facing = life.LooksRight();
    int turns = 0;
    for (int frame = 0; frame < 540; ++frame)
    {
        ThingFrame(world, life);
        if (life.LooksRight() != facing)
            ++turns;
        facing = life.LooksRight();
        if (frame > 60)
        {
            // On the floor for good, at its sliding speed.
            ASSERT_EQ(life.GetBottom(), HallFloor) << frame;
            ASSERT_TRUE(std::fabs(life.GetVelocity().x) == 2.f || life.GetVelocity().x == 0.f) << frame;
        }
    }
    // The blocks at columns 1 and 18 leave 576 pixels: a turn every 275 frames or so.
    EXPECT_GE(turns, 1);
    // The 275 frames are (576 - 25) / 2, as the item is 25 pixels wide and slides at 2 a frame.
    EXPECT_GE(life.GetLeft(), 2 * 36.f);
    EXPECT_LE(life.GetRight(), 18 * 36.f);
}

TEST(ItemInWorld, CoinsStopAtWalls)
{
    TestWorld world({
        "BBBBBBB",
        "B#...#B",
        "B#...#B",
        "B#...#B",
        "B#...#B",
        "BBBBBBB",
    });
    mirel::seedRandom(1);
    Item coin(Item::Coin, sf::Vector2f(ColumnCentre(3), 3.5f * 36.f), false);
    // The seed has to give a push that reaches a wall. From the middle of the three free columns
    // the coin has 54 - 12.5 = 41.5 pixels to go on either side.
    ASSERT_GT(coin.GetMaxWalkSpeed(), 1.f);
    for (int frame = 0; frame < 300; ++frame)
        ThingFrame(world, coin);
    // It slid into one of the blocks and rests there, pressing against it.
    const bool atLeft = coin.GetLeft() == 2 * 36.f + 0.001f;
    const bool atRight = coin.GetRight() == 5 * 36.f - 0.001f;
    EXPECT_TRUE(atLeft || atRight) << coin.GetLeft() << " " << coin.GetRight();
    EXPECT_EQ(coin.GetBottom(), 5 * 36.f);
}

namespace
{
// What Fly saw of a shot. As y grows downwards, lowest is the largest bottom and highest the
// smallest top, and both start far outside the map so that the first frame replaces them.
struct Flight
{
    int frames = 0;
    bool died = false;
    float lowest = -1e9f;
    float highest = 1e9f;
    float lastY = 0.f;
};

Flight Fly(TestWorld& world, Weapon& shot, int limit, bool exempt)
{
    Flight flight;
    // The limit ends the loop for a shot that does not die, such as a mine. The frame of death is
    // counted too, and positions are read after the move, so the last ones are those at the wall
    // or floor.
    while (!shot.IsDead() && flight.frames < limit)
    {
        ThingFrame(world, shot, exempt);
        ++flight.frames;
        flight.lowest = std::max(flight.lowest, shot.GetBottom());
        flight.highest = std::min(flight.highest, shot.GetTop());
    }
    flight.died = shot.IsDead();
    flight.lastY = shot.GetMidY();
    return flight;
}
}

TEST(WeaponInWorld, StraightShotsFlyLevelUntilTheWall)
{
    for (Weapon::WeaponType type : {Weapon::Rocket, Weapon::Arrow, Weapon::Darkball})
    {
        TestWorld world(Hall);
        Weapon shot(type, sf::Vector2f(ColumnCentre(9), 100.f), true);
        const Flight flight = Fly(world, shot, 200, type == Weapon::Rocket);
        EXPECT_TRUE(flight.died) << type;
        EXPECT_EQ(flight.lastY, 100.f) << type;
        // The border at column 19 ends it.
        EXPECT_FLOAT_EQ(shot.GetRight(), 19 * 36.f - 0.001f) << type;
        const float distance = 19 * 36.f - ColumnCentre(9) - shot.GetSize().x / 2;
        // The rocket has 684 - 342 - 11 = 331 pixels to go at 12 a frame, which is 27.6, so it
        // dies in frame 28: the last, shortened step still takes a whole frame.
        EXPECT_EQ(flight.frames, static_cast<int>(std::ceil(distance / shot.GetMaxWalkSpeed()))) << type;
    }
}

TEST(WeaponInWorld, RollingAndBouncingShotsRunAlongTheFloor)
{
    struct Case { Weapon::WeaponType type; float speed; float bounce; };
    for (const Case& c : {Case{Weapon::RollingBomb, 4.f, 0.f}, Case{Weapon::BouncingFireball, 6.f, 6.f},
                          Case{Weapon::BouncingDarkball, 7.f, 5.f}})
    {
        TestWorld world(Hall);
        Weapon shot(c.type, sf::Vector2f(), false);
        // Sets the place of the shot, so the position given to the constructor does not matter. It
        // faces left, with the block at column 18 behind it.
        StandOnTile(shot, 17, 9);
        const Flight flight = Fly(world, shot, 300, false);
        EXPECT_TRUE(flight.died) << c.type;
        // Stopped by the block at column 1, the first wall it faces.
        EXPECT_FLOAT_EQ(shot.GetLeft(), 2 * 36.f + 0.001f) << c.type;
        EXPECT_EQ(flight.lowest, HallFloor) << c.type;
        // A bounce at speed v rises v * v / (2 * 0.35) or so.
        const float rise = c.bounce * c.bounce / 0.7f;
        // The rise is counted from the top of a standing shot. For the fireball it is 36 / 0.7 =
        // 51.4; since one frame moves it by up to its bounce speed, the peak may miss the formula
        // by about that much.
        EXPECT_NEAR(HallFloor - shot.GetSize().y - flight.highest, rise, c.bounce + 0.5f) << c.type;
    }
}

TEST(WeaponInWorld, MinesLieWhereTheyAreLaid)
{
    TestWorld world(Hall);
    Weapon mine(Weapon::Mine, sf::Vector2f(ColumnCentre(9), 8.5f * 36.f), true);
    const Flight flight = Fly(world, mine, 500, true);
    EXPECT_FALSE(flight.died);
    EXPECT_EQ(mine.GetBottom(), HallFloor);
    EXPECT_EQ(mine.GetMidX(), ColumnCentre(9));
}

TEST(WeaponInWorld, DroppedAndThrownShotsDieOnLanding)
{
    for (Weapon::WeaponType type : {Weapon::UfoDrop, Weapon::UfoDrop2, Weapon::RisingFireball})
    {
        mirel::seedRandom(4);
        TestWorld world(Hall);
        Weapon shot(type, sf::Vector2f(ColumnCentre(9), 6.f * 36.f), true);
        const Flight flight = Fly(world, shot, 300, false);
        EXPECT_TRUE(flight.died) << type;
        EXPECT_EQ(shot.GetBottom(), HallFloor) << type;
        if (type == Weapon::RisingFireball)
        {
            // Thrown up at 13 first, drifting sideways by its own small speed.
            EXPECT_LT(flight.highest, 6.f * 36.f - 150.f);
            // One frame less than the flight: ThingFrame walks before Think runs, and the drift is
            // drawn in the first Think, so the first frame brings no sideways movement.
            EXPECT_NEAR(shot.GetMidX(), ColumnCentre(9) + (shot.LooksRight() ? 1 : -1) * shot.GetMaxWalkSpeed() *
                                            static_cast<float>(flight.frames - 1), 0.01f);
        }
        else
            EXPECT_EQ(shot.GetMidX(), ColumnCentre(9)) << type;
    }
}

TEST(WeaponInWorld, RocketMeetsAnEnemyInItsWay)
{
    TestWorld world(Hall);
    Enemy enemy(static_cast<Enemy::EnemyType>(4), sf::Vector2f(), true);
    StandOnTile(enemy, 12, 9);
    Weapon rocket(Weapon::Rocket, sf::Vector2f(ColumnCentre(4), enemy.GetMidY()), true);
    int frames = 0;
    // A step of 12 pixels is shorter than the rocket's 22, so it cannot jump past the enemy
    // between two tests. The 8 columns are 288 pixels or 24 frames, well under the limit of 50.
    while (!PhysicManager::DoObjectsCollide(rocket, enemy) && frames < 50)
    {
        ThingFrame(world, rocket, true);
        ++frames;
    }
    EXPECT_LT(frames, 50);
    // Touching the enemy does not end the rocket by itself, as ThingFrame handles it without
    // knowing of the enemy.
    EXPECT_FALSE(rocket.IsDead());
}
