// The master as a whole: start-up, the log, error paths and shutdown. Each
// game runs in a child process, since a process holds one master for good and
// its shutdown runs only when the process exits.
#include "shell/Master.h"
#include "shell/ProfileManager.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using Schedule = std::vector<std::pair<std::uint64_t, SurfaceAction::Type>>;

// What main does, with the screens' actions handed in after the given passes
// (the last one quits); prepare runs once the profiles are loaded.
void PlayAndExit(const Schedule& schedule, const std::function<void(MasterClass&)>& prepare = {})
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    MasterClass& master = MasterClass::GetMasterInstance();
    for (const auto& [pass, action] : schedule)
        master.ScheduleAction(pass, action);
    if (master.Initialize())
    {
        if (prepare)
            prepare(master);
        master.Run();
    }
    std::exit(0);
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
    MasterTest() { GTEST_FLAG_SET(death_test_style, "fast"); }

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
    EXPECT_EXIT(PlayAndExit(play, ChooseProfile), ::testing::ExitedWithCode(0), "");
    ExpectCleanRun();
}

TEST_F(MasterTest, DemoLevelThatCannotLoadShowsTheErrorScreen)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    LinkBuildData(false);
    EXPECT_EXIT(PlayAndExit({{20, SurfaceAction::QuitApplication}}), ::testing::ExitedWithCode(0), "");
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
#endif
