#include "world/Enemy.h"

#include "world/LogicData.h"
#include "mirel/Random.h"
#include "world/Player.h"
#include "WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{
Enemy::EnemyType Kind(int number)
{
    return static_cast<Enemy::EnemyType>(number);
}

using fixture::ThinkFrames;

// Woken and born: alive from the next frame on.
Enemy LivingEnemy(int kind, bool looksRight = true)
{
    Enemy enemy(Kind(kind), sf::Vector2f(100.f, 100.f), looksRight);
    enemy.Activate();
    ThinkFrames(enemy, 19);
    return enemy;
}

// Frames until FiresWeapon first says yes, or -1 within the limit.
int FramesUntilShot(Enemy& enemy, int limit, Weapon::WeaponType& kind, bool timeDistorted = false)
{
    for (int frame = 1; frame <= limit; ++frame)
    {
        enemy.Think(timeDistorted);
        if (enemy.FiresWeapon(kind))
            return frame;
    }
    return -1;
}
}

TEST(Enemy, ConstructionTakesTheKindsBox)
{
    const Enemy archer(Kind(2), sf::Vector2f(50.f, 60.f), false);
    EXPECT_EQ(archer.GetSize(), sf::Vector2f(24.f, 35.f));
    EXPECT_EQ(archer.GetRectOffset(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(archer.GetPosition(), sf::Vector2f(50.f, 60.f));
    EXPECT_FALSE(archer.LooksRight());
    EXPECT_EQ(archer.GetDeathStyle(), Enemy::JumpedOn);
    EXPECT_EQ(archer.GetScore(), 20);
    EXPECT_FALSE(archer.IsActive());
    EXPECT_FALSE(archer.IsAlive());
    EXPECT_FLOAT_EQ(archer.GetLifeState(), 1.f);

    const Enemy robot(Kind(12), sf::Vector2f(), true);
    EXPECT_EQ(robot.GetSize(), sf::Vector2f(26.f, 63.f));
    EXPECT_TRUE(Enemy(Kind(5), sf::Vector2f(), true).IsResistant());
    EXPECT_TRUE(Enemy(Kind(9), sf::Vector2f(), true).HasFlyingAbility());

    // A falling object hangs, alive and active, until its trigger drops it.
    const Enemy faller(Enemy::FallingObj, sf::Vector2f(), true);
    EXPECT_TRUE(faller.IsFallingObj());
    EXPECT_TRUE(faller.IsActive());
    EXPECT_TRUE(faller.IsAlive());
    EXPECT_TRUE(faller.IsFlying());
}

TEST(Enemy, UnknownKindIsRejected)
{
    EXPECT_THROW(Enemy(Kind(19), sf::Vector2f(), true), std::out_of_range);
    EXPECT_THROW(Enemy(Kind(-1), sf::Vector2f(), true), std::out_of_range);
}

TEST(Enemy, WakingStartsTheBirthOnce)
{
    Enemy enemy(Kind(0), sf::Vector2f(), true);
    enemy.Activate();
    EXPECT_TRUE(enemy.IsActive());
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_FLOAT_EQ(enemy.GetLifeState(), 19.f / 20.f);
    ThinkFrames(enemy, 18);
    // Waking again during the birth changes nothing.
    enemy.Activate();
    EXPECT_FALSE(enemy.IsAlive());
    enemy.Think(false);
    EXPECT_TRUE(enemy.IsAlive());
    EXPECT_FLOAT_EQ(enemy.GetLifeState(), 0.f);
    enemy.Activate();
    ThinkFrames(enemy, 5);
    EXPECT_TRUE(enemy.IsAlive());

    enemy.Die(Enemy::JumpedOn);
    enemy.Activate();
    EXPECT_TRUE(enemy.IsDying());

    Enemy faller(Enemy::FallingObj, sf::Vector2f(), true);
    faller.Activate();
    EXPECT_TRUE(faller.IsAlive());
    EXPECT_FALSE(faller.IsFlying());
    faller.Activate();
    EXPECT_FALSE(faller.IsFlying());
}

TEST(Enemy, FirstShotComesTwentyFiveFramesAfterBirth)
{
    Enemy archer = LivingEnemy(2);
    Weapon::WeaponType kind = Weapon::Rocket;
    EXPECT_EQ(FramesUntilShot(archer, 500, kind), 25);
    EXPECT_EQ(kind, Weapon::Arrow);
    EXPECT_EQ(archer.GetFirePosition(), sf::Vector2f(100.f, 100.f - 17.5f + 21.f));
    // Then one shot per fire interval, twice as long under time distortion.
    EXPECT_EQ(FramesUntilShot(archer, 500, kind), 100);
    EXPECT_EQ(FramesUntilShot(archer, 500, kind, true), 200);
}

TEST(Enemy, UnarmedKindNeverFiresAndWaitsForever)
{
    Enemy walker = LivingEnemy(0);
    Weapon::WeaponType kind = Weapon::Rocket;
    ThinkFrames(walker, 25);
    EXPECT_FALSE(walker.FiresWeapon(kind));
    EXPECT_EQ(kind, NoWeapon);
    EXPECT_EQ(FramesUntilShot(walker, 1000, kind), -1);
}

TEST(Enemy, DesynchronisedFireIsReproducible)
{
    auto firstShot = [](unsigned seed) {
        mirel::seedRandom(seed);
        Enemy spitter = LivingEnemy(3);
        Weapon::WeaponType kind = Weapon::Rocket;
        const int frame = FramesUntilShot(spitter, 500, kind);
        EXPECT_EQ(kind, Weapon::RisingFireball);
        return frame;
    };
    const int first = firstShot(42);
    // About a third of the counting is skipped, so the shot comes late.
    EXPECT_GT(first, 25);
    EXPECT_LT(first, 80);
    EXPECT_EQ(firstShot(42), first);
}

TEST(Enemy, JumpTimingFollowsTheAnimationCounter)
{
    Enemy jumper = LivingEnemy(1);
    ThinkFrames(jumper, 24);
    EXPECT_EQ(jumper.GetVelocity().y, 0.f);
    jumper.Think(false);
    EXPECT_EQ(jumper.GetVelocity().y, -7.f);
    EXPECT_EQ(jumper.GetSituation(), Collidable::InAir);

    // Under time distortion a standing enemy jumps lower; the halved counter
    // truncates towards zero, so it reaches 0 one frame early, and holds it
    // for two frames, where the second try is refused in the air.
    Enemy slowed = LivingEnemy(1);
    ThinkFrames(slowed, 48, true);
    EXPECT_EQ(slowed.GetVelocity().y, 0.f);
    slowed.Think(true);
    EXPECT_FLOAT_EQ(slowed.GetVelocity().y, -4.2f);
    slowed.SetVelY(-1.f);
    slowed.Think(true);
    EXPECT_EQ(slowed.GetVelocity().y, -1.f);

    // Kind 6 tries in every frame.
    Enemy hopper = LivingEnemy(6);
    hopper.Think(false);
    EXPECT_EQ(hopper.GetVelocity().y, -8.f);
}

TEST(Enemy, DyingRunsToDeath)
{
    Enemy enemy = LivingEnemy(4);
    enemy.WalkAutonomously();
    enemy.ApplyMovement(false);
    enemy.Die(Enemy::JumpedOn);
    EXPECT_EQ(enemy.GetVelocity().x, 0.f);
    EXPECT_TRUE(enemy.IsKilledNow());
    EXPECT_TRUE(enemy.IsDying());
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_FLOAT_EQ(enemy.GetLifeState(), 1.f / 30.f);
    EXPECT_FLOAT_EQ(enemy.GetWalkInertia(), 0.9f);
    enemy.Think(false);
    EXPECT_FALSE(enemy.IsKilledNow());
    ThinkFrames(enemy, 27);
    EXPECT_FALSE(enemy.IsDead());
    enemy.Think(false);
    EXPECT_TRUE(enemy.IsDead());
}

TEST(Enemy, KickedAwayEnemyKeepsItsKick)
{
    Enemy enemy = LivingEnemy(4);
    enemy.Die(Enemy::KickedAway);
    EXPECT_FLOAT_EQ(enemy.GetWalkInertia(), 0.99f);
    enemy.KickAway(sf::Vector2f(20.f, -15.f));
    enemy.ResetMovement();
    enemy.ApplyMovement(false);
    // Far beyond the kind's walking speed of 2.5.
    EXPECT_FLOAT_EQ(enemy.GetVelocity().x, 19.8f);
    EXPECT_EQ(enemy.GetVelocity().y, -15.f);

    // A kick without a direction leaves the enemy as it is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const sf::Vector2f& bad : {sf::Vector2f(nan, 1.f), sf::Vector2f(1.f, nan), sf::Vector2f(inf, 0.f)})
    {
        const sf::Vector2f before = enemy.GetVelocity();
        enemy.KickAway(bad);
        EXPECT_EQ(enemy.GetVelocity(), before);
        enemy.ResetMovement();
        enemy.ApplyMovement(false);
        EXPECT_TRUE(std::isfinite(enemy.GetPosition().x) && std::isfinite(enemy.GetPosition().y));
    }
}

TEST(Enemy, KickVelocityPointsAwayOrStraightUp)
{
    const sf::Vector2f along = GetKickVelocity(sf::Vector2f(3.f, -4.f), 25.f);
    EXPECT_FLOAT_EQ(along.x, 15.f);
    EXPECT_FLOAT_EQ(along.y, -20.f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::max();
    for (const sf::Vector2f& d : {sf::Vector2f(0.f, 0.f), sf::Vector2f(nan, 1.f), sf::Vector2f(huge, huge)})
        EXPECT_EQ(GetKickVelocity(d, 12.f), sf::Vector2f(0.f, -12.f));
}

TEST(Enemy, DyingFlyersFallAndLandedFallersHang)
{
    Enemy flyer = LivingEnemy(8);
    EXPECT_TRUE(flyer.IsFlying());
    flyer.Die(Enemy::KickedAway);
    EXPECT_FALSE(flyer.IsFlying());

    Enemy faller(Enemy::FallingObj, sf::Vector2f(), true);
    faller.SetSituation(Collidable::InAir);
    faller.Activate();
    faller.Think(false);
    EXPECT_TRUE(faller.IsAlive());
    // Standing ends its fall.
    faller.SetSituation(Collidable::OnGround);
    faller.Think(false);
    EXPECT_EQ(faller.GetDeathStyle(), Enemy::Landed);
    EXPECT_TRUE(faller.IsDying());
    EXPECT_TRUE(faller.IsFlying());
}

TEST(Enemy, BarriersHoldOnlyLivingEnemies)
{
    Enemy enemy = LivingEnemy(0);
    const TileCoord somewhere(3, 4);
    EXPECT_TRUE(enemy.TreatsTileAsSolid(somewhere, Collidable::SolidForCreatures, false));
    EXPECT_TRUE(enemy.TreatsTileAsSolid(somewhere, Collidable::SolidForEnemies, false));
    EXPECT_FALSE(enemy.TreatsTileAsSolid(somewhere, Collidable::NotSolid, false));
    enemy.Die(Enemy::KickedAway);
    EXPECT_TRUE(enemy.TreatsTileAsSolid(somewhere, Collidable::SolidForCreatures, false));
    EXPECT_FALSE(enemy.TreatsTileAsSolid(somewhere, Collidable::SolidForEnemies, false));
}

TEST(Enemy, WallsTurnItAround)
{
    Enemy enemy = LivingEnemy(0);
    enemy.ReactToWall();
    EXPECT_FALSE(enemy.LooksRight());
    enemy.ChangeDirection();
    EXPECT_TRUE(enemy.LooksRight());
}

TEST(Enemy, TextureCellByState)
{
    Enemy walker = LivingEnemy(0);
    // Kinds 0 to 2 show the cell below their animation while in the air.
    walker.SetSituation(Collidable::InAir);
    EXPECT_EQ(walker.GetTextureRect(), sf::IntRect(152, 90 + 4 * 35, 21, 35));
    // Animation counter 0 after 25 frames alive, where even a kind that never
    // jumps passes its jump test once and leaves the ground for a frame.
    walker.SetSituation(Collidable::OnGround);
    ThinkFrames(walker, 25);
    EXPECT_EQ(walker.GetSituation(), Collidable::InAir);
    walker.SetSituation(Collidable::OnGround);
    EXPECT_EQ(walker.GetAnimationStep(), 0);
    EXPECT_EQ(walker.GetTextureRect(), sf::IntRect(152, 90, 21, 35));
    ThinkFrames(walker, 6);
    EXPECT_EQ(walker.GetTextureRect(), sf::IntRect(152, 90 + 35, 21, 35));

    // While it is born the counters rest: the animation shows the step of
    // its starting counter -50 (frame -25, step 2 of kind 0) throughout.
    Enemy newborn(Kind(0), sf::Vector2f(100.f, 100.f), true);
    newborn.SetSituation(Collidable::OnGround);
    newborn.Activate();
    for (int frame = 0; frame < 19; ++frame)
    {
        ASSERT_LT(newborn.GetLifeState(), 1.f);
        EXPECT_EQ(newborn.GetTextureRect(), sf::IntRect(152, 90 + 2 * 35, 21, 35)) << frame;
        newborn.Think(false);
    }
    EXPECT_TRUE(newborn.IsAlive());

    Enemy flyer = LivingEnemy(8);
    flyer.SetSituation(Collidable::InAir);
    ThinkFrames(flyer, 25);
    EXPECT_EQ(flyer.GetTextureRect(), sf::IntRect(152, 0, 48, 18));

    // A landed falling object crashes through seven cells.
    Enemy faller(Enemy::FallingObj, sf::Vector2f(), true);
    faller.Die(Enemy::Landed);
    ThinkFrames(faller, 4);
    EXPECT_EQ(faller.GetTextureRect(), sf::IntRect(296, 46, 22, 46));
    ThinkFrames(faller, 24);
    EXPECT_EQ(faller.GetTextureRect(), sf::IntRect(296, 6 * 46, 22, 46));
}

namespace
{
using namespace fixture;

// An enemy's frame as the level screen runs it: woken enemies only; only
// living ones walk.
void EnemyFrame(TestWorld& world, Enemy& enemy)
{
    if (!enemy.IsActive())
        return;
    enemy.ResetMovement();
    if (enemy.IsAlive())
        enemy.WalkAutonomously();
    world.ComputeObject(enemy, false);
}

void EnemyFrames(TestWorld& world, Enemy& enemy, int frames)
{
    for (int i = 0; i < frames; ++i)
        EnemyFrame(world, enemy);
}

const float GroundTop = 8 * 36.f;

// A walled room with its ground at row 8: the row standing on the ground is
// given, the six rows above it are empty.
std::vector<std::string> Room(const std::string& groundRow)
{
    const std::string wall(groundRow.size(), 'B');
    const std::string empty = "B" + std::string(groundRow.size() - 2, '.') + "B";
    std::vector<std::string> picture(9, empty);
    picture.front() = wall;
    picture[7] = groundRow;
    picture.back() = wall;
    return picture;
}

Enemy EnemyOnGround(int kind, int column, bool looksRight = true)
{
    Enemy enemy(Kind(kind), sf::Vector2f(), looksRight);
    StandOnTile(enemy, column, 8);
    return enemy;
}

// Frames at which the facing changed within the given number of frames.
std::vector<int> TurnFrames(TestWorld& world, Enemy& enemy, int frames)
{
    std::vector<int> turns;
    bool facing = enemy.LooksRight();
    for (int frame = 1; frame <= frames; ++frame)
    {
        EnemyFrame(world, enemy);
        if (enemy.LooksRight() != facing)
            turns.push_back(frame);
        facing = enemy.LooksRight();
    }
    return turns;
}
}

TEST(EnemyInWorld, WaitsUntilWokenThenPatrolsBetweenWalls)
{
    TestWorld world(Room("B.#......#.B"));
    Enemy enemy = EnemyOnGround(0, 5);
    const sf::Vector2f start = enemy.GetPosition();
    EnemyFrames(world, enemy, 50);
    EXPECT_EQ(enemy.GetPosition(), start);

    enemy.Activate();
    EnemyFrames(world, enemy, 19);
    // Being born it does not walk yet.
    EXPECT_EQ(enemy.GetMidX(), start.x);
    EXPECT_TRUE(enemy.IsAlive());
    EnemyFrame(world, enemy);
    EXPECT_FLOAT_EQ(enemy.GetMidX(), start.x + 1.5f);

    // Between the blocks at columns 2 and 9 it walks to and fro for good,
    // 216 pixels minus its width each way, without ever leaving the ground.
    const std::vector<int> turns = TurnFrames(world, enemy, 600);
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[2] - turns[1], (216 - 21) / 1.5, 1.5);
    EXPECT_EQ(enemy.GetBottom(), GroundTop);
    EXPECT_GE(enemy.GetLeft(), 3 * 36.f);
    EXPECT_LE(enemy.GetRight(), 9 * 36.f);
}

TEST(EnemyInWorld, BarriersAndFencesTurnLivingEnemiesOnly)
{
    for (char barrier : {'e', 'f'})
    {
        std::string groundRow = "B.x.....x..B";
        groundRow[2] = groundRow[8] = barrier;
        TestWorld world(Room(groundRow));
        Enemy enemy = LivingEnemy(4);
        StandOnTile(enemy, 5, 8);
        const std::vector<int> turns = TurnFrames(world, enemy, 300);
        EXPECT_GE(turns.size(), 3u) << barrier;
        EXPECT_GE(enemy.GetLeft(), 3 * 36.f) << barrier;
        EXPECT_LE(enemy.GetRight(), 8 * 36.f) << barrier;

        // A kicked dead enemy passes an enemy barrier but not a creature fence.
        Enemy kicked = LivingEnemy(4);
        StandOnTile(kicked, 5, 8);
        kicked.Die(Enemy::KickedAway);
        kicked.KickAway(sf::Vector2f(6.f, 0.f));
        EnemyFrames(world, kicked, 30);
        if (barrier == 'e')
            EXPECT_GT(kicked.GetLeft(), 9 * 36.f);
        else
            EXPECT_LT(kicked.GetRight(), 8 * 36.f);
    }
}

TEST(EnemyInWorld, JumpersJumpOnTheirIntervals)
{
    TestWorld world(Room("B#........#B"));
    Enemy jumper = LivingEnemy(1);
    StandOnTile(jumper, 5, 8);
    std::vector<int> takeOffs;
    for (int frame = 1; frame <= 240; ++frame)
    {
        const bool wasStanding = IsStanding(jumper);
        EnemyFrame(world, jumper);
        if (wasStanding && jumper.GetVelocity().y == -7.f)
            takeOffs.push_back(frame);
    }
    // 25 frames after its birth, then every 100 frames; it lands in between.
    EXPECT_EQ(takeOffs, (std::vector<int>{25, 125, 225}));

    // Kind 6 jumps again whenever it stands.
    Enemy hopper = LivingEnemy(6);
    StandOnTile(hopper, 5, 8);
    int landings = 0;
    for (int frame = 0; frame < 200; ++frame)
    {
        EnemyFrame(world, hopper);
        if (hopper.GetVelocity().y == -8.f)
            ++landings;
        EXPECT_LE(hopper.GetBottom(), GroundTop);
    }
    EXPECT_GE(landings, 4);
}

TEST(EnemyInWorld, FallingObjectHangsFallsAndLands)
{
    TestWorld world(Room("B......B"));
    Enemy faller(Enemy::FallingObj, sf::Vector2f(ColumnCentre(3), 80.f), true);
    EnemyFrames(world, faller, 60);
    EXPECT_EQ(faller.GetPosition(), sf::Vector2f(ColumnCentre(3), 80.f));
    EXPECT_TRUE(faller.IsAlive());

    faller.Activate();
    int frames = 0;
    while (faller.IsAlive() && frames < 100)
    {
        EnemyFrame(world, faller);
        ++frames;
    }
    EXPECT_EQ(faller.GetDeathStyle(), Enemy::Landed);
    EXPECT_EQ(faller.GetBottom(), GroundTop);
    // The wreck stays where it landed while it crumbles away.
    EnemyFrames(world, faller, 28);
    EXPECT_EQ(faller.GetBottom(), GroundTop);
    EXPECT_FALSE(faller.IsDead());
    EnemyFrame(world, faller);
    EXPECT_TRUE(faller.IsDead());
}

TEST(EnemyInWorld, FlyersKeepTheirHeightUntilTheyDie)
{
    TestWorld world(Room("B..........B"));
    Enemy flyer = LivingEnemy(16);
    flyer.SetPosition(sf::Vector2f(ColumnCentre(5), 150.f));
    const std::vector<int> turns = TurnFrames(world, flyer, 200);
    EXPECT_GE(turns.size(), 1u);
    EXPECT_EQ(flyer.GetMidY(), 150.f);

    // Jumped on, it drops and slows to a halt on the ground.
    flyer.Die(Enemy::JumpedOn);
    EnemyFrames(world, flyer, 29);
    EXPECT_EQ(flyer.GetBottom(), GroundTop);
    EXPECT_EQ(flyer.GetVelocity().x, 0.f);
}

TEST(EnemyInWorld, KickedAwayEnemyFliesOffAndFallsThroughNothing)
{
    TestWorld world(Room("B..................B"));
    Enemy enemy = LivingEnemy(4);
    StandOnTile(enemy, 4, 8);
    enemy.Die(Enemy::KickedAway);
    enemy.KickAway(sf::Vector2f(12.f, -8.f));
    EnemyFrame(world, enemy);
    EXPECT_FLOAT_EQ(enemy.GetVelocity().x, 12.f * 0.99f);
    EXPECT_LT(enemy.GetBottom(), GroundTop);
    EnemyFrames(world, enemy, 28);
    EXPECT_GT(enemy.GetMidX(), ColumnCentre(4) + 200.f);
    EXPECT_TRUE(enemy.IsDead());
}

TEST(EnemyInWorld, WokenWhenThePlayerReachesItsTrigger)
{
    TestWorld world(Room("B..........B"));
    Enemy enemy = EnemyOnGround(0, 9, false);
    const TileCoord trigger(6, 7);
    world.tilemap.AddTriggeredEnemy(trigger, &enemy);
    Player player(Player::PlayerState{});
    StandOnTile(player, 2, 8);
    int frame = 0;
    // The level screen wakes the enemies of every tile in the player's records.
    while (!enemy.IsActive() && frame < 200)
    {
        world.StepPlayer(player, StepRequest::Right());
        for (const auto& record : world.physics.GetCollisionResults())
            for (auto it = world.tilemap.GetTriggeredItr(record.first); it.in_range(); ++it)
                (*it)->Activate();
        EnemyFrame(world, enemy);
        ++frame;
    }
    ASSERT_TRUE(enemy.IsActive());
    // The player's box reaches column 6 (from 216) after its walk from column 2.
    EXPECT_GE(player.GetLastRight(), 6 * 36.f);
    EXPECT_LT(player.GetLastRight() - 4.f, 6 * 36.f);
    EnemyFrames(world, enemy, 19);
    EXPECT_TRUE(enemy.IsAlive());
    const float x = enemy.GetMidX();
    EnemyFrame(world, enemy);
    EXPECT_FLOAT_EQ(enemy.GetMidX(), x - 1.5f);
}

TEST(EnemyInWorld, ShotsLeaveTheMuzzleTheWayTheEnemyLooks)
{
    TestWorld world(Room("B..................B"));
    Enemy cyborg = LivingEnemy(14, false);
    StandOnTile(cyborg, 15, 8);
    std::vector<Weapon> shots;
    for (int frame = 0; frame < 160; ++frame)
    {
        EnemyFrame(world, cyborg);
        Weapon::WeaponType kind = Weapon::Rocket;
        if (cyborg.FiresWeapon(kind))
            shots.emplace_back(kind, cyborg.GetFirePosition(), cyborg.LooksRight());
    }
    // 25 frames after birth, then every 130 frames.
    ASSERT_EQ(shots.size(), 2u);
    Weapon& ball = shots.front();
    EXPECT_EQ(ball.GetType(), Weapon::Darkball);
    EXPECT_EQ(ball.GetMidY(), GroundTop - 35.f + 21.f);
    const float x = ball.GetMidX();
    ball.ResetMovement();
    ball.WalkAutonomously();
    world.ComputeObject(ball, false);
    EXPECT_FLOAT_EQ(ball.GetMidX(), x - (ball.LooksRight() ? -12.f : 12.f));
}

TEST(EnemyInWorld, SinksThroughAcidAfterDyingInIt)
{
    TestWorld world({
        "BBBBBBBBBBBB",
        "B..........B",
        "B..........B",
        "B..........B",
        "B..........B",
        "B..........B",
        "B..........B",
        "B#####.....B",
        "B#####aaaaaB",
        "BBBBBBBBBBBB",
    });
    Enemy enemy = LivingEnemy(4);
    StandOnTile(enemy, 3, 7);
    int frame = 0;
    // The level screen kills an enemy whose centre reaches an acid tile.
    while (enemy.IsAlive() && frame < 200)
    {
        EnemyFrame(world, enemy);
        const sf::Vector2f p = enemy.GetPosition();
        const Tile& tile = world.tilemap.At(static_cast<unsigned>(p.x / 36.f), static_cast<unsigned>(p.y / 36.f));
        if (tile.Matches(TileCategory::Acid))
            enemy.Die(Enemy::InAcid);
        ++frame;
    }
    ASSERT_EQ(enemy.GetDeathStyle(), Enemy::InAcid);
    const float depth = enemy.GetBottom();
    EnemyFrames(world, enemy, 10);
    EXPECT_GT(enemy.GetBottom(), depth);
    // It does not walk on while it sinks.
    EXPECT_LT(std::fabs(enemy.GetVelocity().x), 1.f);
}
