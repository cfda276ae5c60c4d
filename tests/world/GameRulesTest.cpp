/*
 * Drives the rules of play through whole small levels and checks phase, counter, map, player and
 * recorded effects. Most tests draw a one-floor corridor, start the level, walk the player onto
 * the tile in question and compare what changed. The step counter is the clock of the phases: it
 * rises from -100 to 0 in the intro and in the outro, and from 0 to 30 in the fade-in. Tile
 * properties such as targets, texts and triggers have to be set by hand after the level is built,
 * because the picture carries tile types only.
 */
#include "GameRulesFixture.h"

#include "world/GameLogicError.h"
#include "world/Lift.h"
#include "mirel/Random.h"

#include <gtest/gtest.h>

using namespace rulesfixture;

namespace
{
// A corridor: the active checkpoint at (2,3), the floor in row 4, the top of
// which is y = 144.
std::vector<std::string> Corridor(const std::string& row3, const std::string& row4 = "B##########B")
{
    // The rows are listed from top to bottom, so the fourth string is row 3, where the player
    // walks, and the fifth is row 4, the floor.
    return {"BBBBBBBBBBBB", "B..........B", "B..........B", row3, row4, "BBBBBBBBBBBB"};
}

// Tiles are 36 pixels wide and high, so row 4 begins at 4 * 36 = 144.
const float FloorTop = 144.f;
} // namespace

// Pins the step in which each phase changes. The counter starts at -100, so 99 steps leave it at
// -1 and still in the intro, and the hundredth brings it to 0 and spawns the player.
TEST(GameRules, IntroSpawnsAtTheActiveCheckpointAndFadesIn)
{
    Level level(Corridor("B.A........B"));
    EXPECT_EQ(level.rules.GetPhase(), GameRules::LevelIntro);
    EXPECT_EQ(level.rules.GetCounter(), -100);
    level.Steps(99);
    EXPECT_EQ(level.rules.GetPhase(), GameRules::LevelIntro);
    level.Step();
    EXPECT_EQ(level.rules.GetPhase(), GameRules::Respawning);
    EXPECT_EQ(level.rules.GetCounter(), 0);
    // The middle of column 2 is 2.5 * 36 = 90.
    EXPECT_FLOAT_EQ(level.player().GetMidX(), 90.f);
    EXPECT_FLOAT_EQ(level.player().GetBottom(), FloorTop);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Spawn), 1);
    EXPECT_EQ(level.effects.calls, (std::vector<std::string>{"play", "play"}));

    // The ring converges on the player during the first five steps.
    level.Steps(5);
    EXPECT_EQ(level.effects.CountParticles(Particle::Respawn), 100);
    for (const RecordedParticle& particle : level.effects.particles)
    {
        // A particle's speed is 0.03 of its way to the player: one that starts 100 pixels to the
        // left flies right at 3 per step. The player stands still here, so his present position
        // serves for particles of all five steps.
        const sf::Vector2f offset = level.player().GetPosition() - particle.position;
        EXPECT_NEAR(offset.x, particle.velocity.x / 0.03f, 0.01f);
    }
    // Together with the five steps above this makes 29, one short of the 30 that the fade-in
    // lasts.
    level.Steps(24);
    EXPECT_EQ(level.rules.GetPhase(), GameRules::Respawning);
    level.Step();
    EXPECT_EQ(level.rules.GetPhase(), GameRules::Running);
}

TEST(GameRules, ScreenDarknessFollowsThePhase)
{
    Level level(Corridor("B.A........B"));
    EXPECT_EQ(level.rules.CalculateScreenDarkness(), 255);
    level.rules.EndIntro();
    level.Step();
    EXPECT_EQ(level.rules.CalculateScreenDarkness(), 255);
    // Half of the fade-in is over: 255 * 15 / 30 = 127.5 is cut to 127, which leaves a darkness of
    // 128.
    level.Steps(15);
    EXPECT_EQ(level.rules.CalculateScreenDarkness(), 255 - 127);
    level.Steps(15);
    EXPECT_EQ(level.rules.CalculateScreenDarkness(), 0);

    // Rules built with a null second argument have no level to play and go to the demo phase. The
    // queries below must give an answer there too.
    GameRules demo(level.effects, nullptr);
    EXPECT_EQ(demo.GetPhase(), GameRules::Demo);
    EXPECT_EQ(demo.CalculateScreenDarkness(), 0);
    EXPECT_FALSE(demo.IsTimeDistorted());
}

// The checks run in a fixed order: checkpoint, flag, lifts. The third row lacks both an active
// checkpoint and a flag, and the checkpoint is the one reported.
TEST(GameRules, LevelCheckNamesTheFirstFault)
{
    struct Case
    {
        std::string row;
        bool dynamicLiftWithoutWaypoints;
        const char* error;
    };
    const Case cases[] = {
        {"B.k......F.B", false, "No unique active checkpoint found."},
        {"B.A..A...F.B", false, "No unique active checkpoint found."},
        {"B.k........B", false, "No unique active checkpoint found."},
        {"B.A........B", false, "No level-end flag found."},
        {"B.A......F.B", true, "Missing waypoints at dynamic lifts."},
        {"B.A......F.B", false, nullptr},
    };
    for (const Case& c : cases)
    {
        Level level(Corridor(c.row));
        // Every case gets a static lift without waypoints, the passing one included, which shows
        // that only moving lifts need them.
        level.world().lifts.emplace_back(Lift::Static, sf::Vector2i(100, 50));
        if (c.dynamicLiftWithoutWaypoints)
            level.world().lifts.emplace_back(Lift::BackAndForth, sf::Vector2i(100, 50));
        if (!c.error)
        {
            EXPECT_NO_THROW(level.rules.CheckLevelCorrectness()) << c.row;
            continue;
        }
        try
        {
            level.rules.CheckLevelCorrectness();
            // Reached only when the check threw nothing although the case expects an error.
            ADD_FAILURE() << c.row << " passed";
        }
        catch (const GameLogicError& error)
        {
            EXPECT_EQ(error.GetDescription(), c.error) << c.row;
            EXPECT_TRUE(error.IsRepairable());
            EXPECT_EQ(error.GetAdditionalInfo(), "");
        }
    }
}

// In 16 bits 65537 would become 1, a seemingly unique checkpoint, and 65536 would become 0, a
// seemingly missing flag. The map therefore needs more than 65536 tiles.
TEST(GameRules, LevelCheckCountsBeyondSixteenBits)
{
    // 65537 active checkpoints, or 65536 flags, must not wrap into a valid count.
    struct Case
    {
        Tile::TileType filler;
        const char* error;
    };
    const Case cases[] = {{Tile::ActiveCheckpoint, "No unique active checkpoint found."},
                          {Tile::LevelEndFlag, nullptr}};
    for (const Case& c : cases)
    {
        Level level(Corridor("B.A......F.B"));
        Tilemap& map = level.map();
        // 257 * 256 gives 65792 tiles, enough for either filler. The picture the level was built
        // from is replaced as a whole.
        map = Tilemap(257, 256);
        unsigned placed = 0;
        const unsigned wanted = c.filler == Tile::ActiveCheckpoint ? 65537u : 65536u;
        // Fills column by column. 65536 flags take up columns 0 to 255 exactly, and the 65537th
        // checkpoint lands on (256, 0).
        for (unsigned x = 0; x < map.GetWidth() && placed < wanted; ++x)
            for (unsigned y = 0; y < map.GetHeight() && placed < wanted; ++y, ++placed)
                map[x][y].SetType(c.filler, TileInit::Initial);
        // Column 256 is still free of flags, so the one active checkpoint overwrites none of them.
        if (c.filler == Tile::LevelEndFlag)
            map[256][255].SetType(Tile::ActiveCheckpoint, TileInit::Initial);
        if (!c.error)
        {
            EXPECT_NO_THROW(level.rules.CheckLevelCorrectness());
            continue;
        }
        try
        {
            level.rules.CheckLevelCorrectness();
            ADD_FAILURE() << "passed";
        }
        catch (const GameLogicError& error)
        {
            // The checkpoint map has no flag either, so a wrapped count would still throw, but
            // with the message about the flag. Only the text tells the two apart.
            EXPECT_EQ(error.GetDescription(), c.error);
        }
    }
}

// Reaching a plain checkpoint makes it the active one, turns the former one back into a plain one
// and stores the world.
TEST(GameRules, CheckpointMovesTheActivityAndStoresOnce)
{
    Level level(Corridor("B.A..k.....B"));
    level.Start();
    level.Steps(40, HoldRight());
    EXPECT_GT(level.player().GetMidX(), 6 * 36.f);
    EXPECT_EQ(level.map()[5][3].GetType(), Tile::ActiveCheckpoint);
    EXPECT_EQ(level.map()[2][3].GetType(), Tile::Checkpoint);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Checkpoint), 1);
    ASSERT_NE(level.rules.GetStoredState(), nullptr);
    // The stored copy already holds both changed tiles. Were it taken before the change, a respawn
    // would put the player back at column 2.
    EXPECT_EQ(level.rules.GetStoredState()->tilemap[5][3].GetType(), Tile::ActiveCheckpoint);
    EXPECT_EQ(level.rules.GetStoredState()->tilemap[2][3].GetType(), Tile::Checkpoint);

    // Walking back over the active one stores nothing more.
    level.Steps(20, HoldLeft());
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Checkpoint), 1);
}

// A respawn replaces the world by its stored form, while score and coins belong to the player and
// survive it. Three lives allow two respawns; the third death is the end.
TEST(GameRules, DeathRestoresTheCheckpointWorldButTheCoinsStay)
{
    Level level(Corridor("B.A.o......B"), Player::PlayerState(3, 0, 0, 0, 0, 0));
    level.Start();
    level.Steps(20, HoldRight());
    ASSERT_EQ(level.player().GetState().coins, 1);
    EXPECT_EQ(level.map()[4][3].GetType(), Tile::Empty);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Coin), 1);
    ASSERT_EQ(level.effects.itemEffects.size(), 1u);
    EXPECT_EQ(level.effects.itemEffects[0].item, Item::Coin);

    // Two rounds, because the second restore must find the stored world as unspoilt as the first
    // did. The player respawns at column 2 and stays there, so the coin in column 4 is not
    // collected again.
    for (int death = 1; death <= 2; ++death)
    {
        level.rules.KillPlayer(false);
        EXPECT_TRUE(level.player().IsVisible());
        // The rules act on a finished death one step after the player counts as dead, hence the
        // extra step.
        level.Steps(static_cast<int>(PlayerDetail::DeathTime) + 1);
        EXPECT_EQ(level.rules.GetPhase(), GameRules::Respawning) << death;
        EXPECT_EQ(level.map()[4][3].GetType(), Tile::Coin) << death;
        EXPECT_EQ(level.player().GetState().coins, 1);
        EXPECT_EQ(level.player().GetState().score, 1);
        EXPECT_EQ(level.player().GetState().lives, 3 - death);
        EXPECT_FLOAT_EQ(level.player().GetMidX(), 90.f);
        level.Steps(30);
        ASSERT_EQ(level.rules.GetPhase(), GameRules::Running);
    }

    // The last life lost ends the game: no restore, no spawn.
    level.effects.Clear();
    level.rules.KillPlayer(false);
    level.Steps(static_cast<int>(PlayerDetail::DeathTime) + 1);
    EXPECT_EQ(level.rules.GetPhase(), GameRules::GameOver);
    EXPECT_EQ(level.effects.calls, (std::vector<std::string>{"restart", "temporary 16"}));
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Spawn), 0);
    EXPECT_EQ(level.rules.CalculateScreenDarkness(), 255);
}

// Zero lives must end the game just as the loss of the last life does, instead of counting on
// below zero and respawning.
TEST(GameRules, AProfileWithoutLivesEndsAtTheFirstDeath)
{
    Level level(Corridor("B.A........B"), Player::PlayerState(0, 0, 0, 0, 0, 0));
    level.Start();
    level.rules.KillPlayer(false);
    level.Steps(static_cast<int>(PlayerDetail::DeathTime) + 1);
    EXPECT_EQ(level.rules.GetPhase(), GameRules::GameOver);
}

// The acid fills columns 4 to 6 of the floor. Unlike KillPlayer(false), which leaves the player
// visible, it hides him.
TEST(GameRules, AcidKillsEvenADyingPlayerAndHidesIt)
{
    Level level(Corridor("B.A........B", "B###aaa####B"));
    level.Start();
    // Sixty steps go on well after the player has reached the acid, so the single dying sound
    // below shows that his death is not announced again.
    level.Steps(60, HoldRight());
    EXPECT_FALSE(level.player().IsControllable());
    EXPECT_FALSE(level.player().IsVisible());
    EXPECT_GT(level.effects.CountParticles(Particle::AcidDust), 0);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Die), 1);
}

// Touching the flag starts an outro of 100 steps. The first of them adds the bonus and then calls
// FinishLevel, whose answer chooses between Victory and LevelOutro.
TEST(GameRules, LevelEndFlagWantsTheHeadAndFinishesTheLevel)
{
    for (bool lastLevel : {false, true})
    {
        Level level(Corridor("B.A...F....B"), Player::PlayerState(3, 0, 0, 1, 0, 4));
        level.effects.lastLevel = lastLevel;
        level.Start();
        // The flag's column ends at 7 * 36 = 252, so a player who got to 300 has missed it, and
        // the assertion below fails.
        while (level.rules.GetPhase() == GameRules::Running && level.player().GetMidX() < 300.f)
            level.Step({}, HoldRight());
        ASSERT_EQ(level.rules.GetPhase(), GameRules::LevelEnd);
        EXPECT_EQ(level.rules.GetCounter(), -100);
        level.Step();
        // 3 lives, full energy, five pieces of ammunition.
        EXPECT_EQ(level.player().GetState().score, 75 + 15 + 250);
        // The state handed to FinishLevel must already contain the bonus; otherwise the profile
        // would be finished with a score of 0.
        EXPECT_EQ(level.effects.finishedState.score, 340);
        EXPECT_EQ(level.effects.calls.back(), "finish");
        EXPECT_EQ(level.effects.calls[level.effects.calls.size() - 2], "temporary 15");
        EXPECT_EQ(level.rules.GetPhase(), lastLevel ? GameRules::Victory : GameRules::LevelOutro);
        // The counter went from -100 to -99 in the step above, so 98 more bring it to -1 and the
        // next one to 0.
        level.Steps(98);
        EXPECT_NE(level.rules.GetPhase(), GameRules::LevelCompleted);
        level.Step();
        EXPECT_EQ(level.rules.GetCounter(), 0);
        EXPECT_EQ(level.rules.GetPhase(), lastLevel ? GameRules::Victory : GameRules::LevelCompleted);
        if (lastLevel)
        {
            // Victory has no phase after it: the counter rests at 0 and the screen stays dark
            // however long it lasts.
            level.Steps(3);
            EXPECT_EQ(level.rules.CalculateScreenDarkness(), 255);
            EXPECT_EQ(level.rules.GetCounter(), 0);
        }
    }
}

TEST(GameRules, LevelBonusCountsLivesEnergyAndAmmunition)
{
    Level level(Corridor("B.A........B"), Player::PlayerState(3, 0, 0, 1, 0, 4));
    // One hurt takes the energy from 3 to 2 and with it 5 points: 3 * 25 + 2 * 5 + 5 * 50 = 335.
    level.player().Hurt();
    level.rules.CalculateFinalScore();
    EXPECT_EQ(level.player().GetState().score, 335);
    // The bonus goes straight to the score, without the floating texts that points in play may
    // show.
    EXPECT_TRUE(level.effects.scoreTexts.empty());

    // A damaged profile does not wrap the bonus into a loss.
    Level rich(Corridor("B.A........B"), Player::PlayerState(3, 0, 0, 30000, 30000, 30000));
    rich.rules.CalculateFinalScore();
    EXPECT_EQ(rich.player().GetState().score, 32767);
}

// Crosses one dangerous tile in column 4, with and without the Titan suit. Crossing takes several
// steps, yet it may cost one energy only.
TEST(GameRules, SpikesAndBombsHurtUnlessTitanOrInvulnerable)
{
    for (char tile : {'^', 'b'})
        for (bool titan : {false, true})
        {
            Level level(Corridor(std::string("B.A.") + tile + "......B"));
            level.Start();
            // Without this wait the protection after the spawn could still be on, and the tile
            // would do no harm in either case.
            level.WaitUntilVulnerable();
            if (titan)
                level.player().CollectItem(Item::TitanSuit);
            level.WalkRightUntil(6 * 36.f);
            const bool hurt = !titan;
            EXPECT_EQ(level.player().GetState().energy, hurt ? 2 : 3) << tile << titan;
            EXPECT_EQ(level.effects.CountSounds(SoundFX::Hurt), hurt ? 1 : 0);
            if (tile == 'b')
            {
                // Vulnerable either way, so the bomb goes off under the Titan suit too.
                EXPECT_EQ(level.map()[4][3].GetType(), Tile::Empty);
                EXPECT_EQ(level.effects.CountSounds(SoundFX::HeavyExpl), 1);
                EXPECT_EQ(level.effects.CountParticles(Particle::Explosion), 100);
                EXPECT_EQ(level.effects.CountParticles(Particle::Debris), 15);
            }
        }

    // Just spawned, the player is invulnerable: the bomb stays.
    Level level(Corridor("B.Ab.......B"));
    level.rules.EndIntro();
    level.Step();
    level.Steps(5, HoldRight());
    EXPECT_EQ(level.map()[3][3].GetType(), Tile::Bomb);
    EXPECT_EQ(level.player().GetState().energy, 3);
}

TEST(GameRules, TrampolineThrowsThePlayerHigh)
{
    Level level(Corridor("B.A........B", "B###T######B"));
    level.Start();
    // The walk stops in the very step of the throw, so the speed below is read before gravity can
    // wear it down. Upward speed is negative.
    ASSERT_TRUE(level.WalkRightUntil([&] { return level.effects.CountSounds(SoundFX::Trampoline) > 0; }));
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Trampoline), 1);
    EXPECT_LT(level.player().GetVelocity().y, -10.f);
    EXPECT_EQ(level.map()[4][4].GetFrameCounter() > 0, true);
}

// One press flips each target by its own kind: a block that is on goes off and the reverse, a
// pressed switch comes up, and a tile that cannot be switched, such as (1, 1), stays as it is.
TEST(GameRules, SwitchFlipsItsTargetsOnceUntilFlippedBack)
{
    Level level(Corridor("B.A......n.B", "B###s###xp#B"));
    auto& targets = level.map()[4][4].GetProperty<TargetProperty>().targets;
    targets = {TileCoord(9, 3), TileCoord(8, 4), TileCoord(9, 4), TileCoord(1, 1)};
    // The pressed switch gets a target of its own, so that losing the list when its type changes
    // would show.
    level.map()[9][4].GetProperty<TargetProperty>().targets = {TileCoord(1, 2)};
    level.Start();
    level.WalkRightUntil(5 * 36.f);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Switch), 1);
    EXPECT_EQ(level.map()[4][4].GetType(), Tile::PressedSwitch);
    EXPECT_EQ(level.map()[9][3].GetType(), Tile::SwitchBlockOff);
    EXPECT_EQ(level.map()[8][4].GetType(), Tile::SwitchBlockOn);
    EXPECT_EQ(level.map()[9][4].GetType(), Tile::Switch);
    EXPECT_EQ(level.map()[1][1].GetType(), Tile::Empty);
    // Both switches keep their targets across the change of type.
    EXPECT_EQ(level.map()[4][4].GetProperty<TargetProperty>().targets.size(), 4u);
    EXPECT_EQ(level.map()[9][4].GetProperty<TargetProperty>().targets.size(), 1u);

    // The pressed switch ignores the player.
    level.Steps(40, HoldLeft());
    level.WalkRightUntil(5 * 36.f);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Switch), 1);
}

// The switch is on its own target list, so one landing flips it twice and it ends up ready for
// use.
TEST(GameRules, SwitchAmongItsOwnTargetsFlipsBackAndServesAgain)
{
    Level level(Corridor("B.A......n.B", "B###s######B"));
    level.map()[4][4].GetProperty<TargetProperty>().targets = {TileCoord(4, 4), TileCoord(9, 3)};
    level.Start();
    // Builds a condition for WalkRightUntil. The inner lambda must copy the number, because the
    // parameter is gone by the time the condition runs. The sounds count from the start of the
    // level, so the second press is switched(2).
    const auto switched = [&](int times) {
        return [&level, times] { return level.effects.CountSounds(SoundFX::Switch) >= times; };
    };
    ASSERT_TRUE(level.WalkRightUntil(switched(1)));
    EXPECT_EQ(level.map()[9][3].GetType(), Tile::SwitchBlockOff);
    // Pressed by its own target list and again by the landing: up again.
    EXPECT_EQ(level.map()[4][4].GetType(), Tile::Switch);
    EXPECT_EQ(level.map()[4][4].GetProperty<TargetProperty>().targets.size(), 2u);

    // Once its change animation is over, the next landing flips the block back.
    level.Steps(40, HoldLeft());
    ASSERT_TRUE(level.WalkRightUntil(switched(2)));
    EXPECT_EQ(level.map()[9][3].GetType(), Tile::SwitchBlockOn);
    EXPECT_EQ(level.map()[4][4].GetType(), Tile::Switch);
}

TEST(GameRules, TeleporterWantsTheHeadAndWaitsUntilLeft)
{
    Level level(Corridor("B.A.t...k..B"));
    // The order written here does not matter: (7, 2) comes before (8, 3) because its column is
    // smaller. Choosing (8, 3) would leave the player at 306 instead of 270.
    level.map()[4][3].GetProperty<TargetProperty>().targets = {TileCoord(8, 3), TileCoord(7, 2)};
    level.Start();
    ASSERT_TRUE(level.WalkRightUntil([&] { return level.effects.CountSounds(SoundFX::Warp) > 0; }));
    // (7, 2) is in the air one row above the floor. The steps give him time to fall, and would
    // bring out a second warp.
    level.Steps(150);
    // The first target in column-then-row order.
    EXPECT_NEAR(level.player().GetMidX(), 7.5f * 36.f, 1.f);
    EXPECT_FLOAT_EQ(level.player().GetBottom(), FloorTop);
    EXPECT_EQ(level.effects.CountSounds(SoundFX::Warp), 1);
}

TEST(GameRules, CrumblingTileStartsUnderTheFeetAndTimeDistortionHalvesIt)
{
    Level level(Corridor("B.A........B", "B###c######B"));
    level.Start();
    // 4.5 * 36 = 162 is the middle of the crumbling tile, so the player stands fully on it.
    level.WalkRightUntil(4.5f * 36.f);
    ASSERT_GT(level.map()[4][4].GetFrameCounter(), 0);

    // Under time distortion the tiles advance on even steps only.
    level.player().CollectItem(Item::TimeDistortionSuit);
    level.map()[8][4].SetType(static_cast<Tile::TileType>(170), TileInit::Runtime);
    level.map()[8][4].SetFrameCounter(1);
    level.Steps(10);
    // Ten steps hold five even ones, so the counter goes from 1 to 6. At normal speed it would
    // reach 11.
    EXPECT_EQ(level.map()[8][4].GetFrameCounter(), 6);
}

TEST(GameRules, SignpostShowsItsTextNearItsMiddle)
{
    Level level(Corridor("B.A..g.....B"));
    level.map()[5][3].GetProperty<TextProperty>().text = "Jump!";
    level.Start();
    level.WalkRightUntil(5.5f * 36.f);
    ASSERT_FALSE(level.effects.signposts.empty());
    EXPECT_EQ(level.effects.signposts.front(), "Jump!");
}

// The player starts right below the block, with two empty rows between them, and jumps into it. An
// item block vanishes, while the suit blocks stay and run their animation.
TEST(GameRules, HeadHitOpensBlocks)
{
    struct Case
    {
        char block;
        Item::ItemType item;
        unsigned items;
        Particle::Type debris;
    };
    const Case cases[] = {
        {'i', Item::Coin, 4, Particle::ItemBlockDebris},
        {'i', Item::Mine, 1, Particle::ItemBlockDebris},
        {'S', Item::TitanSuit, 1, Particle::TitanBlockDebris},
        {'J', Item::JetpackSuit, 1, Particle::JetpackBlockDebris},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> picture = {"BBBBBBB", "B.....B", std::string("B..") + c.block + "..B", "B.....B",
                                            "B.....B", "B..A..B", "B#####B", "BBBBBBB"};
        Level level(picture);
        // Only the item block has its content set from outside. The suit blocks open without such
        // a property.
        if (c.block == 'i')
            level.map()[3][2].GetProperty<ItemProperty>().item = c.item;
        level.Start();
        // The jump key counts as pressed in one step only; the steps after it pass no flags, and
        // the jump carries on by itself.
        level.Step(Press(GameRules::JumpPressed));
        level.Steps(15);
        EXPECT_EQ(level.effects.CountSounds(SoundFX::Jump), 1);
        EXPECT_EQ(level.effects.CountSounds(SoundFX::Block), 1) << c.block;
        EXPECT_EQ(level.effects.CountParticles(c.debris), 25);
        EXPECT_LE(level.world().items.size(), c.items);
        EXPECT_FALSE(level.world().items.empty());
        if (c.block == 'i')
            EXPECT_EQ(level.map()[3][2].GetType(), Tile::Empty);
        else
        {
            EXPECT_NE(level.map()[3][2].GetType(), Tile::Empty);
            EXPECT_GT(level.map()[3][2].GetFrameCounter(), 0);
        }
    }
}

// One enemy has two triggers. The first one reached must also remove the other, or the enemy would
// be woken again in column 7.
TEST(GameRules, EnemiesWakeOnceByTheFirstTriggerReached)
{
    Level level(Corridor("B.A........B"));
    level.world().enemies.emplace_back(static_cast<Enemy::EnemyType>(0), sf::Vector2f(350.f, 120.f), false);
    Enemy* enemy = &level.world().enemies.back();
    level.map().AddTriggeredEnemy(TileCoord(4, 3), enemy);
    level.map().AddTriggeredEnemy(TileCoord(7, 3), enemy);
    level.Start();
    EXPECT_FALSE(enemy->IsActive());
    level.WalkRightUntil(4.5f * 36.f);
    EXPECT_TRUE(enemy->IsActive());
    EXPECT_FALSE(level.map().IsTriggeringEnemies(TileCoord(4, 3)));
    EXPECT_FALSE(level.map().IsTriggeringEnemies(TileCoord(7, 3)));
}

// Dividing by the tile size cuts toward zero: -35 / 36 gives column 0, while -40 / 36 gives -1,
// which is outside. Positions less than one tile left of the map therefore still find column 0.
TEST(GameRules, TileAtPositionOutsideTheMapIsEmpty)
{
    Level level(Corridor("B.A........B"));
    TileCoord where;
    EXPECT_EQ(&level.rules.GetTileAtPosition(sf::Vector2f(-35.f, 20.f), &where), &level.map()[0][0]);
    EXPECT_EQ(where, TileCoord(0, 0));
    Tile& outside = level.rules.GetTileAtPosition(sf::Vector2f(-40.f, 20.f), nullptr);
    EXPECT_EQ(outside.GetType(), Tile::Empty);
    // A reference to an outside tile can be written to, so a change made through it must not
    // appear in the next lookup outside.
    outside.SetType(Tile::Bomb, TileInit::Runtime);
    EXPECT_EQ(level.rules.GetTileAtPosition(sf::Vector2f(5000.f, 20.f), nullptr).GetType(), Tile::Empty);
}

// The valid values checked follow 4 * (first - 1) + second - 1, as in 4 * 1 + 2 = 6 for (2, 3). A
// number out of range gives track 0 instead of an index outside the table.
TEST(GameRules, LevelMusicTable)
{
    EXPECT_EQ(GetLevelMusicTrack(1, 1), 0);
    EXPECT_EQ(GetLevelMusicTrack(2, 3), 6);
    EXPECT_EQ(GetLevelMusicTrack(3, 4), 11);
    EXPECT_EQ(GetLevelMusicTrack(3, 5), 0);
    EXPECT_EQ(GetLevelMusicTrack(0, 2), 0);
}

TEST(GameRules, DyingPlayerWakesEnemiesButCollectsNothing)
{
    Level level(Corridor("B.Ao.......B"));
    level.world().enemies.emplace_back(static_cast<Enemy::EnemyType>(0), sf::Vector2f(350.f, 120.f), false);
    Enemy* enemy = &level.world().enemies.back();
    level.map().AddTriggeredEnemy(TileCoord(3, 3), enemy);
    level.Start();
    level.rules.KillPlayer(false);
    // Puts the dying player straight onto the tile that holds both the coin and the trigger, so a
    // single step shows which of the two still works.
    level.player().SetMidX(3.5f * 36.f);
    level.Step();
    EXPECT_TRUE(enemy->IsActive());
    EXPECT_EQ(level.map()[3][3].GetType(), Tile::Coin);
    EXPECT_EQ(level.player().GetState().coins, 0);
}

// The step after the death ends the game. The enemy must still move in it, while the dead player
// stays where he is.
TEST(GameRules, TheWorldStillMovesInTheStepThatEndsTheGame)
{
    Level level(Corridor("B.A........B"), Player::PlayerState(1, 0, 0, 0, 0, 0));
    level.Start();
    Enemy& enemy = level.AddLivingEnemy(0, sf::Vector2f(300.f, 126.f), false);
    level.rules.KillPlayer(false);
    // The bound keeps a death that never finishes from hanging the test. The loop ends with the
    // player dead but the phase still Running.
    for (int i = 0; i < 200 && !level.player().IsDead(); ++i)
        level.Step();
    ASSERT_EQ(level.rules.GetPhase(), GameRules::Running);
    const float before = enemy.GetMidX();
    const sf::Vector2f player = level.player().GetPosition();
    level.Step();
    EXPECT_EQ(level.rules.GetPhase(), GameRules::GameOver);
    EXPECT_NE(enemy.GetMidX(), before);
    EXPECT_EQ(level.player().GetPosition(), player);
}

TEST(GameRules, RopeIsTakenNearItsMiddleAndLeftBehind)
{
    Level level(Corridor("B.A.h......B"));
    level.Start();
    ASSERT_TRUE(level.WalkRightUntil([&] { return IsNearRope(level.player()); }));
    // The player still has the floor under his feet, so the rope changes his situation to the
    // standing form.
    EXPECT_EQ(level.player().GetSituation(), Collidable::NearRopeStanding);
    level.WalkRightUntil(7 * 36.f);
    EXPECT_FALSE(IsNearRope(level.player()));
}
