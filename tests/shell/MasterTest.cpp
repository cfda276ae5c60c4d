// The master as a whole: start-up, the log, error paths and shutdown. Each
// game runs in a child process, since a process holds one master for good and
// its shutdown runs only when the process exits. The child is a fresh run of
// the test program, not a fork: a fork would share the parent's connection to
// the display and the threads of its OpenGL driver would be missing in it.
#include "shell/ErrorMenu.h"
#include "shell/Game.h"
#include "shell/LevelSelection.h"
#include "shell/MainMenu.h"
#include "shell/Master.h"
#include "shell/OptionMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ProfileManager.h"
#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/GraphicManagerDetail.h"
#include "gwix/ParticleSystem.h"
#include "world/GameLogicError.h"

#include "ShellTestSupport.h"
#include "support/MasterProbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Schedule = std::vector<std::pair<std::uint64_t, SurfaceAction::Type>>;
// Looks at the master after a scheduled action; false when what it sees is wrong.
using Check = std::function<bool(MasterClass&)>;
using Checks = std::map<std::uint64_t, Check>;

// A check made in the game's child process: a failure is told on the standard
// error (the master takes only std::cerr for its log), and the child then
// ends with 1.
bool Expect(bool holds, const std::string& what)
{
    if (!holds)
        std::fprintf(stderr, "check failed: %s\n", what.c_str());
    return holds;
}

// What main does, with the screens' actions performed by the master after
// the given passes of its main loop (the last one quits), and the checks of
// the same pass made right after; prepare runs once the profiles are loaded.
// The child runs the test's fixture afresh; it plays in the parent's folder.
const char* const FolderVariable = "QUARN_MASTER_TEST_FOLDER";

void EnterParentsFolder()
{
    const char* folder = std::getenv(FolderVariable);
    if (folder == nullptr)
        return;
    const std::filesystem::path own = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    if (own != std::filesystem::current_path())
        std::filesystem::remove_all(own);
}

void PlayAndExit(const Schedule& schedule, const std::function<void(MasterClass&)>& prepare = {},
                 const Checks& checks = {})
{
    EnterParentsFolder();
    setenv("ALSOFT_DRIVERS", "null", 1);
    MasterClass& master = MasterClass::GetMasterInstance();
    std::uint64_t passes = 0;
    bool failed = false;
    MasterProbe::AfterEveryPass(master, [&] {
        ++passes;
        for (const auto& [pass, action] : schedule)
            if (pass == passes && MasterProbe::State(master) != SurfaceAction::QuitApplication)
                MasterProbe::Perform(master, action);
        const auto check = checks.find(passes);
        if (check != checks.end() && !check->second(master))
        {
            std::fprintf(stderr, "after pass %llu\n", static_cast<unsigned long long>(passes));
            failed = true;
        }
    });
    if (master.Initialize())
    {
        if (prepare)
            prepare(master);
        master.Run();
    }
    std::exit(failed ? 1 : 0);
}

template <typename Screen>
bool Is(Surface* screen)
{
    return dynamic_cast<Screen*>(screen) != nullptr;
}

AudioManager::MusicState MusicOf(MasterClass& master)
{
    return master.GetAudioMgr().GetMusicState();
}

const Schedule QuitAtOnce = {};

// The entries' messages in the order they stand in the log, time stamps left out.
std::vector<std::string> Messages(const std::string& log)
{
    std::vector<std::string> messages;
    std::string::size_type at = 0;
    while ((at = log.find("\n\n", at)) != std::string::npos)
    {
        const std::string::size_type stamp = at + 2;
        const std::string::size_type text = log.find('\n', stamp);
        if (text == std::string::npos)
            break;
        std::string::size_type end = log.find("\n\n", text + 1);
        if (end == std::string::npos)
            end = log.size() - 1;
        messages.push_back(log.substr(text + 1, end - text - 1));
        at = end;
    }
    return messages;
}

class MasterTest : public ::testing::Test
{
protected:
    MasterTest()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!::testing::internal::InDeathTestChild())
            setenv(FolderVariable, std::filesystem::current_path().c_str(), 1);
    }

    std::string Log() const { return shelltest::ReadText("Data/Log.txt"); }
    // The log of a game that started, ran and ended without any error.
    void ExpectCleanRun() const;

    shelltest::TempWorkDir folder;
};

const std::string Separator = "\n-------------------------------------------------\n";
}

TEST_F(MasterTest, MissingArchivesEndTheStartWithALoggedErrorAndNoScreen)
{
    EXPECT_EXIT(PlayAndExit(QuitAtOnce), ::testing::ExitedWithCode(0), "");
    const std::string log = Log();
    ASSERT_EQ(0u, log.find(Separator)) << log;
    const std::vector<std::string> messages = Messages(log.substr(Separator.size() - 1));
    ASSERT_GE(messages.size(), 3u) << log;
    EXPECT_EQ("Application starts.", messages.front());
    EXPECT_EQ("Application ends.", messages.back());
    EXPECT_EQ(0u, messages[messages.size() - 2].find("An error occurred during startup\nError description: "))
        << log;
    EXPECT_FALSE(shelltest::Exists("Data/Profiles.txt")) << "no profiles are loaded after a failed start";
}

TEST_F(MasterTest, EveryStartAppendsToTheLog)
{
    shelltest::WriteText("Data/Log.txt", "an earlier run\n");
    EXPECT_EXIT(PlayAndExit(QuitAtOnce), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PlayAndExit(QuitAtOnce), ::testing::ExitedWithCode(0), "");
    const std::string log = Log();
    EXPECT_EQ(0u, log.find("an earlier run\n" + Separator));
    const std::string::size_type second = log.find(Separator, 1 + log.find(Separator));
    ASSERT_NE(std::string::npos, second);
    EXPECT_NE(std::string::npos, log.find("Application ends.", second));
}

// The reason reaches the error stream the game was started with.
TEST_F(MasterTest, AStartThatCannotGoOnSaysWhyOnTheErrorStreamWhenTheLogTakesNothing)
{
    std::filesystem::create_directories("Data/Log.txt/full");
    EXPECT_EXIT(PlayAndExit(QuitAtOnce), ::testing::ExitedWithCode(0),
                "An error occurred during startup\nError description: ");
}

#ifdef QUARN_TEST_DATA_DIR
namespace
{
// The game's data as the build laid it out; the files the game writes stay
// in the test's own folder.
void LinkBuildData(bool withLevels)
{
    for (const auto& entry : std::filesystem::directory_iterator(QUARN_TEST_DATA_DIR))
    {
        const std::string name = entry.path().filename().string();
        if (name == "Log.txt" || name == "Config.txt" || name == "Profiles.txt" || name == "Highscore.txt")
            continue;
        if (!withLevels && name == "Levels.qrn")
            continue;
        std::filesystem::create_symlink(entry.path(), std::filesystem::path("Data") / name);
    }
}

// What the profile selection would do: the player's profile is chosen, here
// with the smallest test level standing in for its campaign level.
void ChooseProfile(MasterClass& master)
{
    ProfileManager& profiles = master.GetProfileMgr();
    profiles.CreateProfile("Tester");
    profiles.SelectProfile(0);
    profiles.SetLevel(9, 1);
}

bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}
}

void MasterTest::ExpectCleanRun() const
{
    const std::vector<std::string> messages = Messages(Log());
    ASSERT_GE(messages.size(), 2u) << Log();
    EXPECT_EQ("Application starts.", messages.front());
    EXPECT_EQ("Application ends.", messages.back());
    for (const std::string& message : messages)
    {
        EXPECT_EQ(std::string::npos, message.find("rror")) << message;
        EXPECT_EQ(std::string::npos, message.find("EXCEPTION")) << message;
    }
}

TEST_F(MasterTest, GameRunsFramesOfTheMainMenuAndShutsDownCleanly)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    EXPECT_EXIT(PlayAndExit({{80, SurfaceAction::QuitApplication}}), ::testing::ExitedWithCode(0), "");
    ExpectCleanRun();
}

TEST_F(MasterTest, EveryMenuWithItsDemoLevel)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    const Schedule walk = {{10, SurfaceAction::ShowOptions},        {20, SurfaceAction::ShowMainMenu},
                           {30, SurfaceAction::ShowProfileSelection}, {40, SurfaceAction::ShowLevelSelection},
                           {50, SurfaceAction::ShowCredits},        {60, SurfaceAction::ShowHighscore},
                           {70, SurfaceAction::ShowMainMenu},       {80, SurfaceAction::QuitApplication}};
    EXPECT_EXIT(PlayAndExit(walk, ChooseProfile), ::testing::ExitedWithCode(0), "");
    ExpectCleanRun();
}

// The particles, floating texts and lift exhausts the world's effects hold.
std::size_t EffectsHeld(MasterClass& master)
{
    const GraphicManager& graphics = master.GetGraphicMgr();
    std::size_t held = graphics.GetFloatingTexts().size() + graphics.GetNbLiftSystems();
    for (short system = 0; system < GraphicManagerDetail::NbParticleSystems; ++system)
        held += graphics.GetParticleSystem(static_cast<std::size_t>(system)).GetNbParticles();
    return held;
}

TEST_F(MasterTest, ANewDemoLevelStartsWithoutTheLastOnesEffects)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    // The volcano demo behind the profile selection fills the air with fire
    // before the level selection's laboratory demo takes over.
    const Schedule walk = {{5, SurfaceAction::ShowProfileSelection},
                           {200, SurfaceAction::ShowLevelSelection},
                           {210, SurfaceAction::QuitApplication}};
    const Checks checks = {
        {199, [](MasterClass& m) { return Expect(EffectsHeld(m) > 0, "the volcano demo shows effects"); }},
        {200, [](MasterClass& m) {
             return Expect(MasterProbe::IsDemoEnabled(m), "the next demo plays") &&
                    Expect(EffectsHeld(m) == 0, "none of the last demo's effects are left");
         }},
    };
    EXPECT_EXIT(PlayAndExit(walk, ChooseProfile, checks), ::testing::ExitedWithCode(0), "");
    ExpectCleanRun();
}

TEST_F(MasterTest, LevelSurvivesPauseAndOptionsAndGivesWayToTheMenus)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    const Schedule play = {{5, SurfaceAction::StartGame},          {20, SurfaceAction::PauseGame},
                           {30, SurfaceAction::ShowGameOptions},   {40, SurfaceAction::ReturnToPause},
                           {50, SurfaceAction::ResumeGame},        {60, SurfaceAction::PauseGame},
                           {70, SurfaceAction::ShowLevelSelection}, {80, SurfaceAction::StartGame},
                           {90, SurfaceAction::ShowVictory},       {100, SurfaceAction::ShowHighscore},
                           {110, SurfaceAction::QuitApplication}};
    // The master's own changes: which screen is current, which level is
    // parked, whether the demo plays and what the music does.
    static Surface* level = nullptr;
    const Checks checks = {
        {5, [](MasterClass& m) {
             level = MasterProbe::Current(m);
             return Expect(Is<Game>(level), "a level runs") && Expect(!MasterProbe::IsDemoEnabled(m), "no demo");
         }},
        {20, [](MasterClass& m) {
             return Expect(Is<PauseMenu>(MasterProbe::Current(m)), "the pause menu") &&
                    Expect(MasterProbe::Parked(m) == level, "the level is parked") &&
                    Expect(!MasterProbe::IsDemoEnabled(m), "no demo behind the pause menu") &&
                    Expect(MusicOf(m) != AudioManager::PlayingTheme, "no music plays over the pause");
         }},
        {30, [](MasterClass& m) {
             return Expect(Is<OptionMenu>(MasterProbe::Current(m)), "the in-game options") &&
                    Expect(MasterProbe::Parked(m) == level, "the level stays parked") &&
                    Expect(MasterProbe::IsDemoEnabled(m), "the demo plays behind the options") &&
                    Expect(MusicOf(m) != AudioManager::PlayingTheme, "no menu music over the paused level");
         }},
        {40, [](MasterClass& m) {
             return Expect(Is<PauseMenu>(MasterProbe::Current(m)), "back to the pause menu") &&
                    Expect(MasterProbe::Parked(m) == level, "over the same level") &&
                    Expect(!MasterProbe::IsDemoEnabled(m), "the demo is off again");
         }},
        {50, [](MasterClass& m) {
             return Expect(MasterProbe::Current(m) == level, "the same level resumes") &&
                    Expect(MasterProbe::Parked(m) == nullptr, "nothing is parked");
         }},
        {70, [](MasterClass& m) {
             return Expect(Is<LevelSelection>(MasterProbe::Current(m)), "the level selection") &&
                    Expect(MasterProbe::Parked(m) == nullptr, "the left level is gone") &&
                    Expect(MasterProbe::IsDemoEnabled(m), "with its demo") &&
                    Expect(MusicOf(m) == AudioManager::PlayingTheme, "and the menu music");
         }},
        {90, [](MasterClass& m) {
             return Expect(!MasterProbe::IsDemoEnabled(m), "no demo behind the victory") &&
                    Expect(MusicOf(m) == AudioManager::PlayingTheme, "the victory music plays");
         }},
        {100, [](MasterClass& m) {
             return Expect(MasterProbe::IsDemoEnabled(m), "the highscores have their demo") &&
                    Expect(MusicOf(m) == AudioManager::PlayingTheme, "and the menu music");
         }},
    };
    EXPECT_EXIT(PlayAndExit(play, ChooseProfile, checks), ::testing::ExitedWithCode(0), "");
    ExpectCleanRun();
}

TEST_F(MasterTest, ErrorDuringTheInGameOptionsStopsTheDemoAndTheNextLevelStarts)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    const Schedule play = {{5, SurfaceAction::StartGame},     {15, SurfaceAction::PauseGame},
                           {25, SurfaceAction::ShowGameOptions}, {40, SurfaceAction::ShowMainMenu},
                           {50, SurfaceAction::StartGame},     {70, SurfaceAction::QuitApplication}};
    const Checks checks = {
        // An error out of the step reaches the main loop while the options are open.
        {30, [](MasterClass&) -> bool { throw GameLogicError("made up for the test", ""); }},
        {31, [](MasterClass& m) {
             return Expect(Is<ErrorMenu>(MasterProbe::Current(m)), "the error screen") &&
                    Expect(Is<Game>(MasterProbe::Parked(m)), "the level stays parked") &&
                    Expect(!MasterProbe::IsDemoEnabled(m), "the demo stops");
         }},
        {40, [](MasterClass& m) {
             return Expect(Is<MainMenu>(MasterProbe::Current(m)), "the main menu") &&
                    Expect(MusicOf(m) == AudioManager::PlayingTheme, "with its music");
         }},
        {60, [](MasterClass& m) { return Expect(Is<Game>(MasterProbe::Current(m)), "the next level runs"); }},
    };
    EXPECT_EXIT(PlayAndExit(play, ChooseProfile, checks), ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> messages = Messages(Log());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Application ends.", messages.back());
    for (const std::string& message : messages)
        EXPECT_EQ(std::string::npos, message.find("EXCEPTION")) << message;
}

TEST_F(MasterTest, DemoLevelThatCannotLoadShowsTheErrorScreen)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(false);
    const auto errorShown = [](MasterClass& master) {
        return Expect(Is<ErrorMenu>(MasterProbe::Current(master)), "the error screen is current") &&
               Expect(!MasterProbe::IsDemoEnabled(master), "no demo plays behind it");
    };
    const auto stopUnlessShown = [&](MasterClass& master) {
        if (!errorShown(master))
            std::exit(1);
    };
    EXPECT_EXIT(PlayAndExit({{20, SurfaceAction::QuitApplication}}, stopUnlessShown, {{10, errorShown}}),
                ::testing::ExitedWithCode(0), "");
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("\nEncountered problem at startup: ")) << log;
    const std::vector<std::string> messages = Messages(log);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Application ends.", messages.back());
}
TEST_F(MasterTest, DemoLevelFailingDuringPlayShowsTheErrorScreenAndTheGameGoesOn)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    const Schedule walk = {{10, SurfaceAction::ShowProfileSelection},
                           {20, SurfaceAction::ShowMainMenu},
                           {30, SurfaceAction::QuitApplication}};
    // The level archive goes away once the main menu stands.
    const auto loseLevels = [](MasterClass&) { std::filesystem::remove("Data/Levels.qrn"); };
    EXPECT_EXIT(PlayAndExit(walk, loseLevels), ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> messages = Messages(Log());
    int errors = 0;
    for (const std::string& message : messages)
        errors += message.rfind("Error: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(2, errors) << Log();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Application ends.", messages.back());
}

// Every file the game writes is a folder that cannot be replaced: the start
// goes on to the main menu, the highscores and a new profile show the error
// screen, and the game goes on from there.
TEST_F(MasterTest, SavesThatFailShowTheErrorScreenAndTheGameGoesOn)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(true);
    for (const char* file : {"Config.txt", "Profiles.txt", "Profiles_error.txt", "Highscore.txt", "Highscore_error.txt"})
        std::filesystem::create_directories(std::filesystem::path("Data") / file / "kept");
    const Schedule walk = {{10, SurfaceAction::ShowHighscore},
                           {20, SurfaceAction::ShowMainMenu},
                           {30, SurfaceAction::ShowProfileSelection},
                           {50, SurfaceAction::ShowMainMenu},
                           {60, SurfaceAction::QuitApplication}};
    const auto errorShown = [](MasterClass& m) {
        return Expect(Is<ErrorMenu>(MasterProbe::Current(m)), "the error screen");
    };
    const Checks checks = {
        {5, [](MasterClass& m) { return Expect(Is<MainMenu>(MasterProbe::Current(m)), "the start went on"); }},
        {10, errorShown},
        {20, [](MasterClass& m) { return Expect(Is<MainMenu>(MasterProbe::Current(m)), "back to the main menu"); }},
        {30, errorShown},
        {40, [](MasterClass& m) -> bool {
             // What the profile screen's New profile does.
             m.GetProfileMgr().CreateProfile("Bo");
             return Expect(false, "the save of a new profile should fail");
         }},
        {41, errorShown},
        {50, [](MasterClass& m) { return Expect(Is<MainMenu>(MasterProbe::Current(m)), "the main menu again"); }},
    };
    EXPECT_EXIT(PlayAndExit(walk, {}, checks), ::testing::ExitedWithCode(0), "");
    const std::string log = Log();
    for (const char* file : {"Config.txt", "Profiles.txt", "Highscore.txt"})
        EXPECT_NE(std::string::npos, log.find("Could not save \"Data/" + std::string(file) + "\": (Output) "))
            << file << "\n" << log;
    EXPECT_EQ(std::string::npos, log.find("EXCEPTION")) << log;
    for (const char* file : {"Config.txt", "Profiles.txt", "Highscore.txt"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("Data") / file / "kept")) << file;
    const std::vector<std::string> messages = Messages(log);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("Application ends.", messages.back());
}
#endif
