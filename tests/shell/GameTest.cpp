/*
 * Drives real games through their phases with real window, graphics, audio and input managers, on
 * made-up resources and a tiny level packed into a temporary data directory. The fixture packs the
 * resources before it creates the managers and prepares a profile with an active campaign; a test
 * then writes its level before it builds a Game, which already loads the level while being
 * constructed. A step is one Input followed by one Output, and tests advance by steps until a
 * phase is reached. Results are read from the phase, the returned surface actions, the shared
 * profile, the camera and the pixels of the frame.
 */
#include "shell/Game.h"

#include "ManagerTestSupport.h"
#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/Letterbox.h"
#include "media/Background.h"
#include "shell/Configurator.h"
#include "shell/InputManager.h"
#include "world/FileManager.h"
#include "world/GameLogicError.h"
#include "world/Globals.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Sleep.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace
{
namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, so a search for a name in it fails the check
// instead of throwing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using shelltest::Pack;

// Made-up resources: one plain picture for every sheet, test shaders, a short
// sound for every effect and track, and the system's font.
void MakeResources(const fs::path& data)
{
    // The function returns void because the ASSERT macros leave it with a plain return; the caller
    // has to wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. Creating the staging directory
    // also creates the data directory above it, which MakeLevel later writes its archive into.
    const fs::path staging = data / "staging";
    fs::create_directories(staging);

    sf::Image image;
    image.create(512, 512, sf::Color(90, 60, 30));
    const fs::path picture = staging / "picture.png";
    ASSERT_TRUE(image.saveToFile(picture.string()));
    const fs::path shader = staging / "shader.frag";
    // The unnamed stream closes at the end of the statement, so the shader is completely on disk
    // before it is packed.
    std::ofstream(shader) << "uniform sampler2D source;\n"
                             "void main() { gl_FragColor = texture2D(source, gl_TexCoord[0].xy); }\n";
    // Keeps every uniform the tile smoothing sets.
    const fs::path smoothing = staging / "smoothing.frag";
    // A shader compiler may drop uniforms that don't affect the output, and setting them would
    // then fail. The sum of them all therefore goes into the colour, scaled by 1e-9 so that the
    // picture stays an even grey.
    std::ofstream(smoothing) << "uniform vec2 tileSW; uniform vec2 tileS; uniform vec2 tileSE;\n"
                                "uniform vec2 tileW; uniform vec2 tileC; uniform vec2 tileE;\n"
                                "uniform vec2 tileNW; uniform vec2 tileN; uniform vec2 tileNE; uniform vec2 tileSize;\n"
                                "void main() {\n"
                                "  vec2 all = tileSW + tileS + tileSE + tileW + tileC + tileE + tileNW + tileN + tileNE"
                                " + tileSize;\n"
                                "  gl_FragColor = vec4(0.5, 0.5, 0.5, 1.0) + vec4(0.0, 0.0, 1e-9 * (all.x + all.y), 0.0);\n"
                                "}\n";
    // 22050 / 4 is an integer division and gives 5512 samples. The sine's amplitude of 4000 stays
    // well inside the 16-bit range.
    std::vector<sf::Int16> samples(22050 / 4);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<sf::Int16>(4000 * std::sin(static_cast<double>(i) * 0.05));
    const fs::path wav = staging / "sound.wav";
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteSound(wav, samples));
    // Packing comes last because it needs all four staged files to be written.
    shelltest::PackResources(data, {picture, smoothing, shader, wav});
}

// Level 1-1 of the level archive: a floor, the active checkpoint at (3,5) and,
// unless left out, the level-end flag at (9,5).
void MakeLevel(const fs::path& data, bool withFlag, unsigned width = 14, unsigned height = 8)
{
    // The floor fills row 6, so the checkpoint and the flag in row 5 stand directly on it. With
    // the default height of 8, one row remains below the floor.
    Tilemap map(width, height);
    for (unsigned x = 0; x < width; ++x)
        map.At(x, 6).SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
    map.At(3, 5).SetType(Tile::ActiveCheckpoint, TileInit::Initial);
    if (withFlag)
        map.At(9, 5).SetType(Tile::LevelEndFlag, TileInit::Initial);
    std::list<Enemy> enemies;
    // Lifts are placed in pixels, not tiles: with tiles of 36 pixels, (200,150) lies in column 5,
    // row 4. The demo test counts on exactly one lift.
    std::vector<Lift> lifts{Lift(Lift::Static, sf::Vector2i(200, 150))};
    std::vector<Scenery> foreground, background;
    short landscape = 1;
    FileManager files(map, enemies, lifts, foreground, background, landscape);
    fs::create_directories("Lvl");
    // The map has to be saved as a file first, since the archive is packed from that file.
    files.SaveMap(1, 1);
    Pack(data / "Levels.qrn", LevelPassword, {{FileManager::GetFileName(1, 1), FileManager::GetFileName(1, 1)}});
}

sf::Event KeyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = type;
    // The four false values say that alt, control, shift and system are not held.
    event.key = sf::Event::KeyEvent{key, false, false, false, false};
    return event;
}

// Only the type is set, so this suits events without further data, such as Closed and LostFocus;
// the rest of the union must not be read.
sf::Event WindowEvent(sf::Event::EventType type)
{
    sf::Event event;
    event.type = type;
    return event;
}

// Gives each test its own managers and a profile in an active campaign at level 1-1. Tests that
// need another player state must set it before they build the Game, because the player is filled
// from the profile at that point.
class GameScreen : public shelltest::ManagerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeResources(fs::current_path() / "Data"));
        // The managers come after the resources, as they load from the packed data.
        CreateManagers("game tests");
        profiles.CreateProfile("Tester");
        profiles.SelectProfile(0);
        profiles.SetLevel(1, 1);
        profiles.SetCampaign(true);
        // In order: 3 lives, 7 coins, 120 points, then 1, 2 and 3 pieces of the three kinds of
        // ammunition. The score test relies on their sum of 6.
        profiles.SetPlayerState(Player::PlayerState(3, 7, 120, 1, 2, 3));
    }

    // Dereferences the managers, so it may be called only after SetUp has created them.
    Game::Services Services() { return Game::Services{*input, *graphics, *audio, profiles}; }

    // Steps and frames until the phase is reached, at most limit steps.
    bool RunUntil(Game& game, Game::Phase phase, int limit)
    {
        // The phase is tested before each step, so a phase already reached costs no step and one
        // reached by the last permitted step still counts. An unexpected action is recorded as a
        // failure but doesn't end the loop.
        for (int i = 0; i < limit && game.GetPhase() != phase; ++i)
        {
            EXPECT_EQ(game.Input(), SurfaceAction::None);
            game.Output();
        }
        return game.GetPhase() == phase;
    }

    // Brightness of the window's back buffer at a point, read before display.
    int BrightnessAt(unsigned x, unsigned y)
    {
        // The sum of the three channels runs from 0 for black to 765 for white.
        const sf::Color c = Frame().getPixel(x, y);
        return c.r + c.g + c.b;
    }

    // Skips the level's intro; true once the level runs.
    bool StartPlaying(Game& game)
    {
        // Ending the intro doesn't start play at once: the game still passes through Respawning,
        // and the 40 steps leave room for that.
        game.GetRules().EndIntro();
        return RunUntil(game, Game::Running, 40);
    }

    // The player put under the flag reaches it with its head; true once the
    // level's outro runs.
    bool ReachTheFlag(Game& game)
    {
        Player& player = *game.GetRules().GetPlayer();
        // The middle of column 9 is 9.5 * 36 = 342, and the bottom at 6 * 36 = 216 is the upper
        // edge of the floor, so the player stands in the flag's column.
        player.SetMidX(9.5f * 36.f);
        player.SetBottom(6 * 36.f);
        return RunUntil(game, Game::LevelOutro, 5);
    }

    Configurator config;
    ProfileManager profiles;
};
} // namespace

TEST_F(GameScreen, RealLevelGoesFromTheIntroIntoPlay)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    EXPECT_EQ(game.GetPhase(), Game::LevelIntro);
    EXPECT_EQ(game.GetDialogs()[0].GetHeading().getString(), "Level 1-1");
    EXPECT_EQ(game.GetDialogs()[0].GetStyle(), Title::InGame);
    EXPECT_EQ(game.GetDialogs()[1].GetHeading().getString(), "Level completed");
    EXPECT_EQ(game.GetDialogs()[2].GetHeading().getString(), "Game over");
    EXPECT_EQ(graphics->GetLandscape(), 1);
    // The border ring closes the level and the first snapshot is there.
    EXPECT_EQ(game.GetRules().GetGameState().tilemap[0][0].GetType(), Tile::Border);
    // A fatal assertion, because without the first snapshot the later respawn has nothing to start
    // from.
    ASSERT_NE(game.GetRules().GetStoredState(), nullptr);
    // The player carries the profile's lives, coins, score and ammunition.
    EXPECT_EQ(game.GetRules().GetPlayer()->GetState().score, 120);
    EXPECT_EQ(game.GetRules().GetPlayer()->GetState().ammo[2], 3);

    // No time is waited here, so the intro has to run out by its steps. The player then appears at
    // the checkpoint of column 3, whose middle is 3.5 * 36 = 126.
    ASSERT_TRUE(RunUntil(game, Game::Respawning, 101));
    EXPECT_FLOAT_EQ(game.GetRules().GetPlayer()->GetMidX(), 3.5f * 36.f);
    ASSERT_TRUE(RunUntil(game, Game::Running, 31));
    EXPECT_EQ(game.CalculateScreenDarkness(), 0);
}

TEST_F(GameScreen, InconsistentLevelIsRefused)
{
    MakeLevel("Data", false);
    // A plain try block instead of EXPECT_THROW, because the description is checked too. An
    // exception of another type passes the handler and fails the test.
    try
    {
        Game game(config, false, Services());
        ADD_FAILURE() << "built";
    }
    catch (const GameLogicError& error)
    {
        EXPECT_EQ(error.GetDescription(), "No level-end flag found.");
    }
}

TEST_F(GameScreen, PauseKeepsTheProfileAndClosingDiscardsIt)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));

    game.PauseGame();
    // The counter is taken after pausing, so that a full step of Input and Output can be shown to
    // leave the world's time alone.
    const long counter = game.GetRules().GetCounter();
    game.Input();
    game.Output();
    EXPECT_EQ(game.GetPhase(), Game::Paused);
    EXPECT_EQ(game.GetRules().GetCounter(), counter);
    // Leaving through the pause menu changes nothing.
    EXPECT_FALSE(game.QuitGame(false));
    EXPECT_TRUE(profiles.HasActiveCampaign());
    game.ResumeGame();
    EXPECT_EQ(game.GetPhase(), Game::Running);

    // Closing the window in a level gives the achievements up.
    EXPECT_TRUE(game.QuitGame(true));
    EXPECT_FALSE(profiles.HasActiveCampaign());
    // The score proves the reset, falling from 120 to 0; the 3 lives equal the fixture's own
    // value. The profile itself survives, only its campaign is given up.
    EXPECT_EQ(profiles.GetPlayerState().score, 0);
    EXPECT_EQ(profiles.GetPlayerState().lives, 3);
    EXPECT_NE(ReadFile("Data/Profiles.txt").find("Tester"), std::string::npos);
}

TEST_F(GameScreen, LevelEndMovesTheProfileOnAndEscapeSavesIt)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));

    ASSERT_TRUE(ReachTheFlag(game));
    // The profile moves on to 1-2 as soon as the outro starts, so leaving before the completed
    // dialog doesn't lose the level.
    EXPECT_EQ(profiles.GetLevel(), ProfileManager::LevelInfo(1, 2));
    // 3 lives, 3 energy and 6 pieces of ammunition on top of the 120 points.
    EXPECT_EQ(profiles.GetPlayerState().score, 120 + 75 + 15 + 300);
    ASSERT_TRUE(RunUntil(game, Game::LevelCompleted, 101));

    EXPECT_TRUE(game.QuitGame(false));
    EXPECT_TRUE(profiles.HasActiveCampaign());
    EXPECT_NE(ReadFile("Data/Profiles.txt").find("Tester"), std::string::npos);
}

// A demo has no player, no heading for its level and no stored state, so everything that normally
// follows the player must cope with a null pointer.
TEST_F(GameScreen, DemoGameRunsTheWorldWithoutAPlayer)
{
    MakeLevel("Data", true);
    Game demo(config, true, Services());
    EXPECT_EQ(demo.GetPhase(), Game::Demo);
    EXPECT_EQ(demo.GetRules().GetPlayer(), nullptr);
    EXPECT_EQ(demo.GetDialogs()[0].GetHeading().getString(), "?");
    sf::Vector2f centre;
    demo.LoadLevel(1, 1, &centre);
    // LoadLevel reports the level's middle in pixels: 14 by 8 tiles of 36 give (252, 144).
    EXPECT_EQ(centre, sf::Vector2f(36.f * 14 / 2, 36.f * 8 / 2));
    demo.SetupGraphicsAndAudio(true);
    demo.TriggerAllEnemies();

    // Reloading keeps the items, but not their lifts, which go with the old level.
    GameState& world = demo.GetRules().GetGameState();
    // Must be fatal, since the first lift is accessed just below.
    ASSERT_EQ(world.lifts.size(), 1u);
    world.items.emplace_back(Item::Coin, sf::Vector2f(200.f, 140.f), false);
    // The item now points into the lift vector. Loading replaces those lifts, so a pointer kept
    // across it would dangle; the steps afterwards run the world with the kept item.
    world.items.back().SetTransportingLift(&world.lifts[0]);
    demo.LoadLevel(1, 1, &centre);
    ASSERT_EQ(world.items.size(), 1u);
    EXPECT_EQ(world.items.back().GetTransportingLift(), nullptr);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(demo.Input(), SurfaceAction::None);
        demo.Output();
    }
    EXPECT_EQ(demo.GetPhase(), Game::Demo);
    EXPECT_EQ(demo.CalculateScreenDarkness(), 0);
    EXPECT_EQ(demo.GetRules().GetStoredState(), nullptr);
}

TEST_F(GameScreen, ResaveIsRefused)
{
    MakeLevel("Data", true);
    Game demo(config, true, Services());
    Tilemap map;
    std::list<Enemy> enemies;
    std::vector<Lift> lifts;
    std::vector<Scenery> foreground, background;
    short landscape = 0;
    FileManager files(map, enemies, lifts, foreground, background, landscape);
    // The containers are empty and the refusal is a logic_error, so the call must end before any
    // level is written.
    EXPECT_THROW(demo.ResaveAllLevels(files), std::logic_error);
}

TEST_F(GameScreen, IntroEndsAfterTwoAndAHalfSecondsOfClock)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    game.Input();
    game.Output();
    // After one step the counter is still below -90, so the steps alone can't have finished the
    // intro by the next check.
    EXPECT_LT(game.GetRules().GetCounter(), -90);
    // 2.6 seconds is just over the limit. The following Output notices the elapsed time and moves
    // the counter to -1, and only the next Input changes the phase.
    sf::sleep(sf::seconds(2.6f));
    game.Output();
    EXPECT_EQ(game.GetRules().GetCounter(), -1);
    game.Input();
    EXPECT_EQ(game.GetPhase(), Game::Respawning);
}

TEST_F(GameScreen, PausedFrameIsDarkerThanTheRunningOne)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));
    game.Output();
    // The point is the middle of the 1024 by 768 picture. Requiring more than 0 here gives the
    // later comparison a meaning, and the same check on the paused frame shows that it is dimmed,
    // not blacked out.
    const int running = BrightnessAt(512, 384);
    EXPECT_GT(running, 0);
    game.PauseGame();
    game.Output();
    const int paused = BrightnessAt(512, 384);
    EXPECT_LT(paused, running);
    EXPECT_GT(paused, 0);
}

TEST_F(GameScreen, KeysActByTheirBindingAndThePhase)
{
    using Actions = Configurator::Actions;
    MakeLevel("Data", true);
    Game game(config, false, Services());
    // HandleEvent sets these flags and nothing here clears them, so each check reads an entry that
    // no earlier event has set.
    std::array<bool, 5> flags{};
    const sf::Keyboard::Key pause = config.GetBoundKey(Actions::Pause);
    const sf::Keyboard::Key jump = config.GetBoundKey(Actions::Jump);

    // In the intro neither the pause key nor a focus loss pauses.
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, pause), flags), SurfaceAction::None);
    EXPECT_EQ(game.HandleEvent(WindowEvent(sf::Event::LostFocus), flags), SurfaceAction::None);

    ASSERT_TRUE(StartPlaying(game));
    // The game only answers with the action to take. The test doesn't carry it out, so the game
    // goes on running and the focus loss can ask for a pause too.
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, pause), flags), SurfaceAction::PauseGame);
    EXPECT_EQ(game.HandleEvent(WindowEvent(sf::Event::LostFocus), flags), SurfaceAction::PauseGame);
    // Escape while running leaves nothing.
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape), flags), SurfaceAction::None);
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Return), flags), SurfaceAction::None);
    EXPECT_TRUE(profiles.HasActiveCampaign());

    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, jump), flags), SurfaceAction::None);
    EXPECT_TRUE(flags[GameRules::JumpPressed]);
    EXPECT_TRUE(game.GetRules().IsJumpKeyHeld());
    game.HandleEvent(KeyEvent(sf::Event::KeyReleased, jump), flags);
    EXPECT_TRUE(flags[GameRules::JumpReleased]);
    EXPECT_FALSE(game.GetRules().IsJumpKeyHeld());
    for (auto weapon : {std::make_pair(Actions::Rocket, GameRules::RocketPressed),
                        std::make_pair(Actions::RollingBomb, GameRules::RollingBombPressed),
                        std::make_pair(Actions::Mine, GameRules::MinePressed)})
    {
        game.HandleEvent(KeyEvent(sf::Event::KeyPressed, config.GetBoundKey(weapon.first)), flags);
        EXPECT_TRUE(flags[weapon.second]);
    }
    // Compared with the earlier state rather than a fixed value, so the test doesn't depend on
    // whether the interface starts visible.
    const bool visible = graphics->IsInterfaceVisible();
    game.HandleEvent(KeyEvent(sf::Event::KeyPressed, config.GetBoundKey(Actions::Interface)), flags);
    EXPECT_NE(graphics->IsInterfaceVisible(), visible);

    // Closing the window gives the level's achievements up.
    EXPECT_EQ(game.HandleEvent(WindowEvent(sf::Event::Closed), flags), SurfaceAction::QuitApplication);
    EXPECT_FALSE(profiles.HasActiveCampaign());
}

TEST_F(GameScreen, ReturnWaitsForTheDialogWhileEscapeLeavesTheOutro)
{
    MakeLevel("Data", true);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));
    ASSERT_TRUE(ReachTheFlag(game));

    std::array<bool, 5> flags{};
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Return), flags), SurfaceAction::None);
    EXPECT_EQ(game.GetPhase(), Game::LevelOutro);
    // Escape needs no dialog because the outro has already stored the step to 1-2, which is why
    // the campaign survives.
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Escape), flags),
              SurfaceAction::ShowLevelSelection);
    EXPECT_TRUE(profiles.HasActiveCampaign());
    EXPECT_EQ(profiles.GetLevel(), ProfileManager::LevelInfo(1, 2));
}

TEST_F(GameScreen, ReturnAfterGameOverStartsAfreshWithADefaultPlayer)
{
    // Must come before the Game is built. With a single life left, one death ends the game instead
    // of leading to a respawn.
    profiles.SetPlayerState(Player::PlayerState(1, 7, 120, 1, 2, 3));
    MakeLevel("Data", true);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));
    game.GetRules().KillPlayer(false);
    ASSERT_TRUE(RunUntil(game, Game::GameOver, 150));
    // 255 is full darkness, the opposite end of the 0 that a running level has.
    EXPECT_EQ(game.CalculateScreenDarkness(), 255);
    game.Output();

    std::array<bool, 5> flags{};
    EXPECT_EQ(game.HandleEvent(KeyEvent(sf::Event::KeyPressed, sf::Keyboard::Return), flags), SurfaceAction::StartGame);
    // Return both asks for a new game and clears the profile, so the next Game starts with the
    // default 3 lives and no points.
    EXPECT_FALSE(profiles.HasActiveCampaign());
    EXPECT_EQ(profiles.GetPlayerState().score, 0);
    EXPECT_EQ(profiles.GetPlayerState().lives, 3);
    EXPECT_EQ(profiles.GetLevel(), ProfileManager::LevelInfo(1, 1));
}

TEST_F(GameScreen, TheFirstStepAfterAPauseKeepsTheCameraWhateverViewThePauseMenuLeft)
{
    // Wider and taller than the screen, so that the camera moves.
    MakeLevel("Data", true, 80, 30);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));
    Player& player = *game.GetRules().GetPlayer();
    // The player is placed once and ten steps follow, which gives the camera time to come to rest
    // before its position is read.
    const auto settle = [&](float x) {
        player.SetMidX(x);
        player.SetBottom(6 * 36.f);
        for (int i = 0; i < 10; ++i)
        {
            game.Input();
            game.Output();
        }
    };
    // The camera follows to the right, then the player steps back inside
    // the box in which the camera stands still.
    settle(1500.f);
    // The 50 pixels back matter: inside the box the camera's place depends on where it stood
    // before. At the edge of the box it would follow from the player alone, and a wrong starting
    // view would go unnoticed.
    settle(1450.f);
    const sf::Vector2f before = graphics->GetViewOffset(GraphicManager::World);
    // Makes sure that the camera has really scrolled, as an offset of 0 would also match a view
    // that was reset.
    ASSERT_GT(before.x, 0.f);

    // What the pause menu does: the level drawn under it, then its widgets
    // in the screen view, which stays current.
    game.PauseGame();
    game.RestoreGameView();
    game.Output();
    graphics->PrepareView(GraphicManager::Screen);
    game.ResumeGame();
    // The step has to bring back the world view by itself, since the screen view is still the
    // current one.
    ASSERT_EQ(game.Input(), SurfaceAction::None);
    EXPECT_EQ(before, graphics->GetViewOffset(GraphicManager::World));
    // The step's particles and floating texts were culled against the same view.
    EXPECT_EQ(before, graphics->GetViewPosition());
    game.Output();
    EXPECT_EQ(before, graphics->GetViewOffset(GraphicManager::World));
}

TEST_F(GameScreen, AWindowOfAnotherSizeShowsThePictureFittedAndMapsTheMouseThroughIt)
{
    // A fullscreen window on a screen without the game's mode: wider screens
    // get bars left and right, taller ones above and below.
    EXPECT_EQ(sf::FloatRect(0.125f, 0.f, 0.75f, 1.f), Letterbox::FitViewport({1920, 1080}, {1024, 768}));
    EXPECT_EQ(sf::FloatRect(0.f, 0.f, 1.f, 1.f), Letterbox::FitViewport({1024, 768}, {1024, 768}));

    // 1280 by 1024: the picture is 1280 by 960, 32 pixels from the top.
    window.create(sf::VideoMode(1280, 1024), "game tests", sf::Style::None);
    // The game keeps reckoning in 1024 by 768 whatever the window's size; only the viewport
    // scales.
    EXPECT_EQ(graphics->GetScreenWidth(), 1024u);
    EXPECT_EQ(graphics->GetScreenHeight(), 768u);
    graphics->ResetView();
    graphics->ClearBackground(Background::MenuColor);
    const sf::Color menu(162, 107, 42);
    sf::Image frame = Frame();
    // The picture covers rows 32 to 991. Rows 10 and 1015 lie in the bars, while (2,40) and
    // (1277,985) lie just inside two opposite corners.
    EXPECT_EQ(frame.getPixel(640, 10), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(640, 1015), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(2, 40), menu);
    EXPECT_EQ(frame.getPixel(1277, 985), menu);
    // The scale is 1280 / 1024 = 1.25, so 640 becomes 512 and (512 - 32) / 1.25 becomes 384. The
    // bar has to be subtracted before dividing.
    EXPECT_EQ(input->GetMousePosition(640, 512), sf::Vector2f(512.f, 384.f));
    EXPECT_EQ(input->GetMousePosition(0, 32), sf::Vector2f(0.f, 0.f));

    // A level fills the picture and leaves the bars black.
    MakeLevel("Data", true, 80, 30);
    Game game(config, false, Services());
    ASSERT_TRUE(StartPlaying(game));
    frame = Frame();
    EXPECT_EQ(frame.getPixel(640, 10), sf::Color::Black);
    EXPECT_NE(frame.getPixel(640, 500), sf::Color::Black);
    // The lower right corner maps to (1024,768) on the screen; in a level that scrolls, the view's
    // position is added to give a place in the world.
    EXPECT_EQ(input->GetMousePosition(1280, 992), graphics->GetViewPosition() + sf::Vector2f(1024.f, 768.f));
}

TEST_F(GameScreen, FullscreenWithoutTheGamesModeTakesTheWholeScreen)
{
    Configurator fullscreen;
    fullscreen.SetValue(Configurator::Options::Fullscreen, fullscreen.GetOnOffModes(), true);
    fullscreen.ApplyOptions(true);
    // The expected size is computed from the modes of the display at hand, so the check isn't tied
    // to one resolution.
    const sf::VideoMode mode = ConfiguratorDetail::WindowMode(true, sf::VideoMode::getFullscreenModes(),
                                                              sf::VideoMode::getDesktopMode());
    EXPECT_EQ(fullscreen.GetWindow().getSize(), sf::Vector2u(mode.width, mode.height));
}
