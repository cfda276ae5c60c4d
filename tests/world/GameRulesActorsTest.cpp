/*
 * Plays short scenes in a small walled room and checks what the game rules do to enemies, shots
 * and items. Most tests build a Started level, put actors into the world lists by hand and run
 * some steps; a few call the rules directly. They then read the state left in the world and the
 * player, and the sounds, particles and calls recorded by the effects. Started waits for a
 * vulnerable player and clears the record, so counts and energy losses belong to the scene itself.
 * Positions are pixels on 36 pixel tiles, with y growing downwards.
 */
#include "GameRulesFixture.h"

#include "mirel/Random.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace rulesfixture;

namespace
{
// A room with the active checkpoint at (2,5) and the floor in row 6, whose top is y = 216.
std::vector<std::string> Room(const std::string& row5 = "B.A..........B", const std::string& row6 = "B############B")
{
    // Rows 5 and 6 are the ones the scenes vary. A replacement must keep the width of 14
    // characters. Column 9 of row 5, used by several scenes, covers x 324 to 360 and y 180 to 216.
    return {"BBBBBBBBBBBBBB", "B............B", "B............B", "B............B",
            "B............B", row5,             row6,             "BBBBBBBBBBBBBB"};
}

// Tied to the shape of Room: 6 rows x 36 pixels. A row added above the floor would move it.
const float FloorTop = 216.f;

struct Started
{
    explicit Started(const Player::PlayerState& state = Player::PlayerState(), const std::vector<std::string>& picture = Room())
        : level(picture, state)
    {
        // The order matters. Start brings the player in, the wait uses up the time in which hits
        // do no harm, and Clear comes last so that the effects of these steps are not counted by
        // the tests.
        level.Start();
        level.WaitUntilVulnerable();
        level.effects.Clear();
    }
    Level level;
};

// An enemy standing on the floor at x.
Enemy& EnemyOnFloor(Level& level, int kind, float x, bool looksRight = false)
{
    // The y of 0 is provisional: the birth runs without moving the enemy, and SetMidX and
    // SetBottom then place it by its body, so callers need not know its size.
    Enemy& enemy = level.AddLivingEnemy(kind, sf::Vector2f(x, 0.f), looksRight);
    enemy.SetMidX(x);
    enemy.SetBottom(FloorTop);
    return enemy;
}

// The player just above the enemy's top, falling onto it.
void DropOnto(Level& level, const Enemy& enemy)
{
    level.player().SetMidX(enemy.GetMidX());
    // A gap of 2 with a downward speed of 6 lets the player reach the enemy in the one step the
    // callers run.
    level.player().SetBottom(enemy.GetTop() - 2.f);
    level.player().SetVelY(6.f);
    level.player().SetSituation(Collidable::InAir);
}
} // namespace

TEST(GameRulesEnemies, StompKillsScoresAndBouncesOnceByTheJumpKey)
{
    for (bool keyHeld : {false, true})
    {
        Started s;
        Level& level = s.level;
        // Both enemies share the same x, so one fall touches the two in a single step. The
        // reference first is still used after second has been added, so the enemy container must
        // keep references valid when it grows.
        Enemy& first = EnemyOnFloor(level, 0, 200.f);
        Enemy& second = EnemyOnFloor(level, 1, 200.f);
        level.rules.SetJumpKeyHeld(keyHeld);
        DropOnto(level, first);
        level.Step();
        EXPECT_FALSE(first.IsAlive());
        EXPECT_FALSE(second.IsAlive());
        EXPECT_EQ(first.GetDeathStyle(), Enemy::JumpedOn);
        // Kind 0 is worth 10 points and kind 1 is worth 15. The texts appear in the order in which
        // the enemies were added.
        EXPECT_EQ(level.player().GetState().score, 10 + 15);
        EXPECT_EQ(level.effects.scoreTexts, (std::vector<short>{10, 15}));
        EXPECT_EQ(level.effects.CountSounds(SoundFX::Enemy), 2);
        // One bounce: the full jump with the key held, a small one without.
        EXPECT_FLOAT_EQ(level.player().GetVelocity().y, keyHeld ? -10.f : -3.f);
        // A stomp must not count as a harmful touch too, or energy would have dropped to 2.
        EXPECT_EQ(level.player().GetState().energy, 3);
    }
}

TEST(GameRulesEnemies, ResistantEnemyHurtsUnlessTheTitanSuitKicksItAway)
{
    for (bool titan : {false, true})
    {
        Started s;
        Level& level = s.level;
        if (titan)
            level.player().CollectItem(Item::TitanSuit);
        // Kind 5 survives a stomp, so the same fall has two outcomes: without the suit the
        // player's energy goes from 3 to 2, with it the enemy is kicked off for 50 points.
        Enemy& enemy = EnemyOnFloor(level, 5, 200.f);
        DropOnto(level, enemy);
        level.Step();
        if (titan)
        {
            EXPECT_EQ(enemy.GetDeathStyle(), Enemy::KickedAway);
            // Adds the sizes of both speed parts, so the check holds whichever way the kick sends
            // the enemy.
            EXPECT_GT(std::abs(enemy.GetVelocity().x) + std::abs(enemy.GetVelocity().y), 20.f);
            EXPECT_EQ(level.player().GetState().score, 50);
            EXPECT_EQ(level.player().GetState().energy, 3);
        }
        else
        {
            EXPECT_TRUE(enemy.IsAlive());
            EXPECT_EQ(level.player().GetState().energy, 2);
            EXPECT_EQ(level.effects.CountSounds(SoundFX::Hurt), 1);
        }
    }
}

TEST(GameRulesEnemies, TitanKickOfAHangingFallerLeavesTheTriggers)
{
    Started s;
    Level& level = s.level;
    level.player().CollectItem(Item::TitanSuit);
    // Added directly and not through AddLivingEnemy, which would activate it and run its birth. It
    // sits at the player's own position, so the two overlap in the next step.
    level.world().enemies.emplace_back(Enemy::FallingObj, level.player().GetPosition(), true);
    Enemy* faller = &level.world().enemies.back();
    // Registers the faller's pointer under this tile. The kick has to take it out again, or the
    // tile would go on referring to an enemy that is due to leave the list.
    level.map().AddTriggeredEnemy(TileCoord(10, 5), faller);
    level.Step();
    EXPECT_EQ(faller->GetDeathStyle(), Enemy::KickedAway);
    EXPECT_FALSE(level.map().IsTriggeringEnemies(TileCoord(10, 5)));
    // Its debris falls the step after.
    level.Step();
    EXPECT_EQ(level.effects.CountParticles(Particle::FallingObjDebris), 20);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Faller), 1);
}

TEST(GameRulesEnemies, AcidSinksEveryKindButOneAndLeavesNoItem)
{
    // Kind 3 is the one that survives the acid; kind 0 stands for the others.
    for (int kind : {0, 3})
    {
        Started s(Player::PlayerState(), Room("B.A..........B", "B#######aaaa#B"));
        Level& level = s.level;
        // x is 342, the middle of column 9 and so within the acid of columns 8 to 11. y starts
        // above the surface at 216, so the enemy has to fall in.
        Enemy& enemy = level.AddLivingEnemy(kind, sf::Vector2f(9.5f * 36.f, 150.f), true);
        // The first 40 steps cover the fall and the first dust, the next 40 the rest of the
        // sinking until the enemy is removed.
        level.Steps(40);
        if (kind == 3)
        {
            EXPECT_TRUE(enemy.IsAlive());
            continue;
        }
        EXPECT_EQ(level.effects.CountParticles(Particle::AcidDust) > 0, true);
        level.Steps(40);
        EXPECT_TRUE(level.world().enemies.empty());
        EXPECT_TRUE(level.world().items.empty());
    }
}

TEST(GameRulesEnemies, DeadEnemiesLeaveTheListAndTheirTriggers)
{
    Started s;
    Level& level = s.level;
    Enemy& enemy = EnemyOnFloor(level, 0, 300.f);
    level.map().AddTriggeredEnemy(TileCoord(11, 5), &enemy);
    // Killed by hand with a style other than a stomp, so no item may appear. DeathTime steps plus
    // one are enough for the removal, after which the reference enemy no longer refers to a live
    // object and must not be read.
    enemy.Die(Enemy::Landed);
    level.Steps(static_cast<int>(EnemyDetail::DeathTime) + 1);
    EXPECT_TRUE(level.world().enemies.empty());
    EXPECT_FALSE(level.map().IsTriggeringEnemies(TileCoord(11, 5)));
    EXPECT_TRUE(level.world().items.empty());
}

TEST(GameRulesEnemies, EnemyShotsHurtOnlyAControllableVulnerablePlayer)
{
    Started s;
    Level& level = s.level;
    // Placed on the player, so it hits in the next step: energy goes from 3 to 2 and the shot
    // bursts into 20 particles.
    level.world().enemyWeapons.emplace_back(Weapon::Darkball, level.player().GetPosition(), true);
    level.Step();
    EXPECT_EQ(level.player().GetState().energy, 2);
    EXPECT_EQ(level.effects.CountParticles(Particle::Darkball), 20);
    EXPECT_TRUE(level.world().enemyWeapons.empty());

    // Invulnerable after the hurt: the shot is used up without harm.
    level.world().enemyWeapons.emplace_back(Weapon::Arrow, level.player().GetPosition(), true);
    level.Step();
    EXPECT_EQ(level.player().GetState().energy, 2);
    EXPECT_TRUE(level.world().enemyWeapons.empty());
}

TEST(GameRulesEnemies, EnemyLaunchSoundsFollowTheShot)
{
    Started s;
    Level& level = s.level;
    // This enemy is not in the world's list. It serves just as the source of the shots, and no
    // step is run.
    const Enemy enemy(static_cast<Enemy::EnemyType>(2), sf::Vector2f(200.f, 100.f), true);
    // A sound of -1 marks a weapon that is launched silently.
    const std::pair<Weapon::WeaponType, int> cases[] = {
        {Weapon::Arrow, SoundFX::Arrow},         {Weapon::RisingFireball, SoundFX::Fireball},
        {Weapon::BouncingDarkball, SoundFX::Darkball}, {Weapon::UfoDrop2, SoundFX::Ufo},
        {Weapon::Rocket, -1}};
    for (const auto& c : cases)
    {
        // Clearing for each case leaves one sound to look at, while enemyWeapons keeps growing,
        // which is why the newest shot is read with back().
        level.effects.Clear();
        level.rules.LaunchEnemyWeapon(enemy, c.first);
        EXPECT_EQ(level.world().enemyWeapons.back().GetType(), c.first);
        if (c.second < 0)
            EXPECT_TRUE(level.effects.sounds.empty());
        else
        {
            ASSERT_EQ(level.effects.sounds.size(), 1u);
            EXPECT_EQ(level.effects.sounds[0].sound, c.second);
            EXPECT_EQ(level.effects.sounds[0].position, level.world().enemyWeapons.back().GetPosition());
        }
    }
}

TEST(GameRulesWeapons, RocketKillsEnemiesAndExplodesWithoutTheWallBounce)
{
    // The fourth number is the stock of rockets; in the later tests the fifth is rolling bombs and
    // the sixth is mines. One launch takes ammo[0] from 1 to 0.
    Started s(Player::PlayerState(3, 0, 0, 1, 0, 0));
    Level& level = s.level;
    // The player starts at the checkpoint in column 2, around x 90, so the rocket has roughly 170
    // pixels to cover within the 20 steps below.
    Enemy& enemy = EnemyOnFloor(level, 0, 260.f);
    level.Step(Press(GameRules::RocketPressed));
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Rocket), 1);
    EXPECT_EQ(level.player().GetState().ammo[0], 0);
    level.Steps(20);
    EXPECT_EQ(enemy.GetDeathStyle(), Enemy::KickedAway);
    EXPECT_EQ(level.player().GetState().score, 10);
    EXPECT_EQ(level.effects.CountParticles(Particle::Explosion), 100);
    EXPECT_EQ(level.effects.CountParticles(Particle::Debris), 15);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Explosion), 1);
    // A burst on an enemy spreads evenly, so the speeds cancel out. A burst on a wall to the right
    // would give a mean near -2, as the next test checks.
    EXPECT_NEAR(level.effects.MeanParticleSpeed(Particle::Explosion).x, 0.f, 1.f);
    EXPECT_TRUE(level.world().alliedWeapons.empty());

    // No ammunition left: nothing is launched.
    level.Step(Press(GameRules::RocketPressed));
    EXPECT_TRUE(level.world().alliedWeapons.empty());
}

TEST(GameRulesWeapons, ExplosionBouncesOffWallsAndMinesBlowUpwards)
{
    {
        Started s(Player::PlayerState(3, 0, 0, 1, 0, 0));
        s.level.Step(Press(GameRules::RocketPressed));
        // With no enemy in the way the rocket crosses the room to the wall in column 13, whose
        // left side is at x 468.
        s.level.Steps(60);
        // Has to stop the test on failure: MeanParticleSpeed returns zero when there are no
        // particles, so the check of y below would pass without any explosion.
        ASSERT_EQ(s.level.effects.CountSounds(SoundFX::Explosion), 1);
        // Facing right into the wall: the burst goes back left, 0.2 x 10 on average.
        EXPECT_NEAR(s.level.effects.MeanParticleSpeed(Particle::Explosion).x, -2.f, 0.5f);
        EXPECT_NEAR(s.level.effects.MeanParticleSpeed(Particle::Explosion).y, 0.f, 0.5f);
    }
    {
        Started s(Player::PlayerState(3, 0, 0, 0, 0, 1));
        s.level.Step(Press(GameRules::MinePressed));
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Mine), 1);
        s.level.Steps(40);
        ASSERT_EQ(s.level.world().alliedWeapons.size(), 1u);
        // A mine lasts until an enemy touches it.
        const sf::Vector2f mine = s.level.world().alliedWeapons.front().GetPosition();
        // The enemy starts to the right of the mine and looks left by default, so it faces the
        // mine.
        EnemyOnFloor(s.level, 0, mine.x + 30.f);
        s.level.Steps(30);
        ASSERT_EQ(s.level.effects.CountSounds(SoundFX::Explosion), 1);
        // Negative y points upwards.
        EXPECT_NEAR(s.level.effects.MeanParticleSpeed(Particle::Explosion).y, -2.4f, 0.5f);
    }
}

TEST(GameRulesWeapons, WeaponsOpenBlocksClearBombsAndSinkInAcid)
{
    {
        // The item block is in column 9 of row 5, in the rocket's path. The map is indexed by
        // column first, then by row.
        Started s(Player::PlayerState(3, 0, 0, 1, 0, 0), Room("B.A......i...B"));
        s.level.Step(Press(GameRules::RocketPressed));
        s.level.Steps(30);
        EXPECT_EQ(s.level.map()[9][5].GetType(), Tile::Empty);
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Block), 1);
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Explosion), 1);
    }
    {
        Started s(Player::PlayerState(3, 0, 0, 1, 0, 0), Room("B.A......b...B"));
        s.level.Step(Press(GameRules::RocketPressed));
        s.level.Steps(30);
        // The bomb goes without its own blast and hurts nobody.
        EXPECT_EQ(s.level.map()[9][5].GetType(), Tile::Empty);
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::HeavyExpl), 0);
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Explosion), 1);
        EXPECT_EQ(s.level.player().GetState().energy, 3);
    }
    {
        // The acid fills columns 5 to 11, so the bomb leaves the floor after column 4 and sinks,
        // making dust but no explosion.
        Started s(Player::PlayerState(3, 0, 0, 0, 1, 0), Room("B.A..........B", "B####aaaaaaa#B"));
        s.level.Step(Press(GameRules::RollingBombPressed));
        s.level.Steps(60);
        EXPECT_TRUE(s.level.world().alliedWeapons.empty());
        EXPECT_GT(s.level.effects.CountParticles(Particle::AcidDust), 0);
        EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Explosion), 0);
    }
}

TEST(GameRulesItems, PickUpShowsEffectsUnlocksAndStartsSuitMusic)
{
    struct Case
    {
        Item::ItemType item;
        // The exact calls in their order. The numbers are the enum values that RecordingEffects
        // writes into its texts.
        std::vector<std::string> calls;
        // The value -1 is used for the suits, which start temporary music and play no sound.
        int sound;
        unsigned particles;
    };
    const Case cases[] = {
        {Item::Rocket, {"unlock 0", "save"}, SoundFX::Item, 10},
        {Item::Mine, {"unlock 2", "save"}, SoundFX::Item, 10},
        {Item::ThreeRockets, {}, SoundFX::Item, 10},
        {Item::Energy, {}, SoundFX::Energy, 10},
        {Item::Life, {}, SoundFX::Life, 10},
        {Item::TitanSuit, {"temporary 12"}, -1, 10},
        {Item::JetpackSuit, {"temporary 14", "unlock 3", "save"}, -1, 30},
    };
    for (const Case& c : cases)
    {
        // A new level for each item keeps suits and unlocked controls out of the next case.
        Started s;
        Level& level = s.level;
        level.world().items.emplace_back(c.item, level.player().GetPosition(), false);
        level.Step();
        EXPECT_TRUE(level.world().items.empty()) << c.item;
        EXPECT_EQ(level.effects.calls, c.calls) << c.item;
        ASSERT_EQ(level.effects.itemEffects.size(), 1u);
        EXPECT_EQ(level.effects.itemEffects[0].item, c.item);
        EXPECT_EQ(level.effects.itemEffects[0].nbParticles, c.particles);
        EXPECT_EQ(level.effects.sounds.size(), c.sound < 0 ? 0u : 1u) << c.item;
        // The size check above lets the test go on after a failure, so the list is tested again
        // before its first entry is read.
        if (c.sound >= 0 && !level.effects.sounds.empty())
        {
            EXPECT_EQ(level.effects.sounds[0].sound, c.sound);
        }
    }
}

TEST(GameRulesItems, FiftiethCoinShowsTheLifeToo)
{
    // The 49 coins and the one collected make 50, which turns 3 lives into 4. The effect for the
    // life is shown before the one for the coin.
    Started s(Player::PlayerState(3, 49, 0, 0, 0, 0));
    s.level.rules.CollectPlayerItem(Item::Coin, sf::Vector2f(10.f, 10.f));
    EXPECT_EQ(s.level.player().GetState().lives, 4);
    ASSERT_EQ(s.level.effects.itemEffects.size(), 2u);
    EXPECT_EQ(s.level.effects.itemEffects[0].item, Item::Life);
    EXPECT_EQ(s.level.effects.itemEffects[1].item, Item::Coin);
    EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Life), 1);
    EXPECT_EQ(s.level.effects.CountSounds(SoundFX::Coin), 1);
}

TEST(GameRulesItems, ItemsSinkInAcid)
{
    Started s(Player::PlayerState(), Room("B.A..........B", "B#######aaaa#B"));
    // The point (342, 234) is already inside the acid tile, which spans y 216 to 252, so one step
    // is enough.
    s.level.world().items.emplace_back(Item::Coin, sf::Vector2f(9.5f * 36.f, 6.5f * 36.f), false);
    s.level.Step();
    EXPECT_TRUE(s.level.world().items.empty());
    EXPECT_GT(s.level.effects.CountParticles(Particle::AcidDust), 0);
    EXPECT_EQ(s.level.player().GetState().coins, 0);
}

TEST(GameRulesItems, RandomDropsFollowTheScoreAndTheTable)
{
    int sum = 0;
    // The call fills sum with the total weight of the table; 50 of these 103 parts belong to
    // coins.
    const auto& table = CreateItemDistribution(sum);
    EXPECT_EQ(sum, 103);
    EXPECT_EQ(table.size(), 8u);
    EXPECT_EQ(table.front().second, Item::ThreeMines);

    Started s;
    Level& level = s.level;
    // A fixed seed makes the counts below the same in each run.
    mirel::seedRandom(11);
    for (int i = 0; i < 500; ++i)
        level.rules.CreateRandomItem(0, sf::Vector2f(100.f, 100.f));
    EXPECT_TRUE(level.world().items.empty());

    // Worth more than the highest draw: always a drop, coins about half of them.
    const int draws = 2060;
    for (int i = 0; i < draws; ++i)
        level.rules.CreateRandomItem(301, sf::Vector2f(100.f, 100.f));
    ASSERT_EQ(level.world().items.size(), static_cast<std::size_t>(draws));
    int coins = 0;
    for (const Item& item : level.world().items)
    {
        coins += item.GetType() == Item::Coin;
        EXPECT_NE(item.GetType(), Item::Life);
        // Relies on the order of the enum: TitanSuit and the types after it must not drop.
        EXPECT_LT(item.GetType(), Item::TitanSuit);
    }
    EXPECT_NEAR(coins, draws * 50 / 103, 80);
}

TEST(GameRulesItems, StompedEnemiesMayDropAnItem)
{
    int drops = 0;
    for (int round = 0; round < 20; ++round)
    {
        Started s;
        // Seeded once the level is running, so that draws made during the start cannot shift those
        // of the death. The rounds differ by their seed.
        mirel::seedRandom(static_cast<unsigned>(round));
        Level& level = s.level;
        Enemy& enemy = EnemyOnFloor(level, 18, 200.f);
        // The style is what marks a stomp here; the player is not involved.
        enemy.Die(Enemy::JumpedOn);
        level.Steps(static_cast<int>(EnemyDetail::DeathTime) + 1);
        EXPECT_TRUE(level.world().enemies.empty());
        drops += static_cast<int>(level.world().items.size());
    }
    // Worth 55 points: a drop in about one of five deaths.
    EXPECT_GT(drops, 0);
    // About four drops are expected in 20 rounds, so the limits leave room for another random
    // sequence.
    EXPECT_LT(drops, 12);
}

TEST(GameRulesEnemies, AFullTileCrushesTheEnemyInside)
{
    // Walls on both sides: the enemy cannot be pushed out of the block.
    Started s(Player::PlayerState(), Room("B.A.....#x#..B"));
    Level& level = s.level;
    Enemy& enemy = level.AddLivingEnemy(0, sf::Vector2f(9.5f * 36.f, 5.5f * 36.f), true);
    // The enemy stands in column 9, where the switch block is still off. Surviving this step shows
    // that the death below comes from the block being turned on.
    level.Step();
    ASSERT_TRUE(enemy.IsAlive());
    level.map()[9][5].SetType(Tile::SwitchBlockOn, TileInit::Runtime);
    level.Step();
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_EQ(enemy.GetDeathStyle(), Enemy::KickedAway);
}

TEST(GameRulesEnemies, ShotsSinkInAcidOnlyWhileFalling)
{
    Started s(Player::PlayerState(), Room("B.A..........B", "B#######aaaa#B"));
    Level& level = s.level;
    // A flying arrow crosses the acid at its own height; a falling ufo drop sinks.
    level.world().enemyWeapons.emplace_back(Weapon::Arrow, sf::Vector2f(9.5f * 36.f, 6.5f * 36.f), true);
    level.world().enemyWeapons.emplace_back(Weapon::UfoDrop, sf::Vector2f(9.5f * 36.f, 6.2f * 36.f), true);
    level.Step();
    ASSERT_EQ(level.world().enemyWeapons.size(), 1u);
    EXPECT_EQ(level.world().enemyWeapons.front().GetType(), Weapon::Arrow);
    EXPECT_GT(level.effects.CountParticles(Particle::AcidDust), 0);
    // A shot that sinks makes dust, not its burst.
    EXPECT_EQ(level.effects.CountParticles(Particle::UfoDrop), 0);
}
