// The master's screen changes: which screens are dropped, kept, parked and
// built, and what happens to the demo level and the music on the way.
#include "shell/Master.h"
#include "shell/ScreenSlots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Name(SurfaceAction::Type action)
{
    switch (action)
    {
    case SurfaceAction::ShowProfileSelection: return "Profiles";
    case SurfaceAction::ShowCredits: return "Credits";
    case SurfaceAction::ShowOptions: return "Options";
    case SurfaceAction::ShowGameOptions: return "GameOptions";
    case SurfaceAction::ShowHighscore: return "Highscore";
    case SurfaceAction::ShowMainMenu: return "MainMenu";
    case SurfaceAction::ShowLevelSelection: return "LevelSelection";
    case SurfaceAction::StartGame: return "Level";
    case SurfaceAction::PauseGame:
    case SurfaceAction::ReturnToPause: return "Pause";
    case SurfaceAction::ShowVictory: return "Victory";
    default: return "?";
    }
}

// A screen that notes when it is built and destroyed.
class FakeScreen : public Surface
{
public:
    FakeScreen(std::string name, std::vector<std::string>& events) : name(std::move(name)), events(events)
    {
        events.push_back("+" + this->name);
    }
    ~FakeScreen() override { events.push_back("-" + name); }
    SurfaceAction::Type Input() override { return SurfaceAction::None; }
    void Output() override {}
    const std::string name;

private:
    std::vector<std::string>& events;
};

std::string NameOf(Surface* screen)
{
    return screen == nullptr ? "none" : static_cast<FakeScreen*>(screen)->name;
}

// The master's change sequence over fake screens, a fake demo and fake music.
class ScreenChangeTest : public ::testing::Test
{
protected:
    void Change(SurfaceAction::Type action)
    {
        events.clear();
        screens.Begin(action);
        const MasterDetail::DemoChange plan =
            MasterDetail::PlanDemoChange(action, demoLevel != 0, screens.Parked() != nullptr);
        if (plan.startMenuMusic)
            ++menuMusicStarts;
        if (plan.stopMusic)
            ++musicStops;
        if (plan.clearEffects)
            ++effectClears;
        demoLevel = plan.level;
        if (plan.level != 0)
            demoLoads.push_back(plan.level);
        Surface* resumed = screens.Complete(action, [this](SurfaceAction::Type next, Surface* parked) {
            builtOver.push_back(NameOf(parked));
            return std::make_unique<FakeScreen>(Name(next), events);
        });
        resumedName = NameOf(resumed);
    }
    std::string Current() const { return NameOf(screens.Current()); }
    std::string Parked() const { return NameOf(screens.Parked()); }

    std::vector<std::string> events;
    ScreenSlots screens;
    short demoLevel = 0;
    std::vector<short> demoLoads;
    std::vector<std::string> builtOver;
    std::string resumedName;
    int menuMusicStarts = 0;
    int musicStops = 0;
    int effectClears = 0;
};
}

TEST(InMenuLevelsTest, DemoLevelBehindEveryScreen)
{
    const short expected[SurfaceAction::Count] = {2, 6, 4, 4, 5, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int action = 0; action < SurfaceAction::Count; ++action)
        EXPECT_EQ(expected[action], MasterDetail::GetInMenuLevel(static_cast<SurfaceAction::Type>(action)))
            << "action " << action;
    EXPECT_EQ(0, MasterDetail::GetInMenuLevel(static_cast<SurfaceAction::Type>(15)));
}

TEST_F(ScreenChangeTest, TheLevelSurvivesPauseOptionsAndResume)
{
    Change(SurfaceAction::StartGame);
    Surface* level = screens.Current();

    Change(SurfaceAction::PauseGame);
    EXPECT_EQ("Pause", Current());
    EXPECT_EQ(level, screens.Parked());
    EXPECT_EQ("Level", builtOver.back());
    EXPECT_EQ(0, demoLevel);

    Change(SurfaceAction::ShowGameOptions);
    EXPECT_EQ("GameOptions", Current());
    EXPECT_EQ(level, screens.Parked());
    // The new menu is built before the one it replaces goes.
    EXPECT_EQ((std::vector<std::string>{"+GameOptions", "-Pause"}), events);
    EXPECT_EQ(4, demoLevel);
    EXPECT_EQ(0, menuMusicStarts);

    Change(SurfaceAction::ReturnToPause);
    EXPECT_EQ("Pause", Current());
    EXPECT_EQ("Level", builtOver.back());
    EXPECT_EQ((std::vector<std::string>{"+Pause", "-GameOptions"}), events);
    EXPECT_EQ(0, demoLevel);
    EXPECT_EQ(0, musicStops) << "the parked level's music is left alone";

    Change(SurfaceAction::ResumeGame);
    EXPECT_EQ(level, screens.Current());
    EXPECT_EQ("none", Parked());
    EXPECT_EQ("Level", resumedName);
    EXPECT_EQ((std::vector<std::string>{"-Pause"}), events);
}

TEST_F(ScreenChangeTest, LeavingAPausedLevelDropsItAndStartsTheMenus)
{
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::PauseGame);
    Change(SurfaceAction::ShowLevelSelection);
    EXPECT_EQ("LevelSelection", Current());
    EXPECT_EQ("none", Parked());
    EXPECT_EQ((std::vector<std::string>{"-Pause", "-Level", "+LevelSelection"}), events);
    EXPECT_EQ(1, menuMusicStarts);
    EXPECT_EQ(3, demoLevel);
}

TEST_F(ScreenChangeTest, MenuToMenuReloadsTheDemoAndKeepsTheMusic)
{
    Change(SurfaceAction::ShowMainMenu);
    Change(SurfaceAction::ShowOptions);
    Change(SurfaceAction::ShowMainMenu);
    EXPECT_EQ((std::vector<short>{1, 4, 1}), demoLoads);
    EXPECT_EQ(1, menuMusicStarts);
    EXPECT_EQ((std::vector<std::string>{"-Options", "+MainMenu"}), events);

    // Into a level: the demo goes quiet and is disabled.
    Change(SurfaceAction::ShowProfileSelection);
    Change(SurfaceAction::ShowLevelSelection);
    Change(SurfaceAction::StartGame);
    EXPECT_EQ(1, musicStops);
    EXPECT_EQ(0, demoLevel);
    EXPECT_EQ("Level", Current());
}

TEST_F(ScreenChangeTest, NextLevelIsBuiltAfterTheOldOneIsGone)
{
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::StartGame);
    EXPECT_EQ((std::vector<std::string>{"-Level", "+Level"}), events);
    EXPECT_EQ(0, musicStops) << "no demo was playing";
}

TEST_F(ScreenChangeTest, VictoryToHighscoresStartsTheMenuMusic)
{
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::ShowVictory);
    EXPECT_EQ("Victory", Current());
    EXPECT_EQ(0, menuMusicStarts);
    Change(SurfaceAction::ShowHighscore);
    EXPECT_EQ(1, menuMusicStarts);
    EXPECT_EQ(5, demoLevel);
}

TEST_F(ScreenChangeTest, QuittingDropsEveryScreenAndLeavesTheMusicToTheQuit)
{
    Change(SurfaceAction::ShowMainMenu);
    Change(SurfaceAction::QuitApplication);
    EXPECT_EQ("none", Current());
    EXPECT_EQ(0, musicStops);
    EXPECT_EQ(0, demoLevel);

    // From a paused level both the pause menu and the level go.
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::PauseGame);
    Change(SurfaceAction::QuitApplication);
    EXPECT_EQ((std::vector<std::string>{"-Pause", "-Level"}), events);
    EXPECT_EQ("none", Parked());
}

TEST_F(ScreenChangeTest, ResumeWithoutAParkedLevelChangesNothing)
{
    Change(SurfaceAction::ShowMainMenu);
    Change(SurfaceAction::ResumeGame);
    EXPECT_EQ("MainMenu", Current());
    EXPECT_EQ("none", resumedName);
    EXPECT_TRUE(events.empty());
}

TEST_F(ScreenChangeTest, ErrorScreenReplacesTheCurrentAndKeepsTheParkedLevel)
{
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::PauseGame);
    events.clear();
    screens.Replace(std::make_unique<FakeScreen>("Error", events));
    EXPECT_EQ("Error", Current());
    EXPECT_EQ("Level", Parked());
    EXPECT_EQ((std::vector<std::string>{"+Error", "-Pause"}), events);
}

TEST_F(ScreenChangeTest, BackFromTheInGameOptionsTheDemoEffectsGoBeforeThePausedLevelIsDrawn)
{
    Change(SurfaceAction::StartGame);
    Change(SurfaceAction::PauseGame);
    Change(SurfaceAction::ShowGameOptions);
    EXPECT_EQ(0, effectClears);
    Change(SurfaceAction::ReturnToPause);
    EXPECT_EQ(1, effectClears);
    Change(SurfaceAction::ResumeGame);
    EXPECT_EQ(1, effectClears) << "the level's own effects stay when it resumes";

    // Between menus the demo level clears its effects itself when it loads.
    Change(SurfaceAction::PauseGame);
    Change(SurfaceAction::ShowLevelSelection);
    Change(SurfaceAction::ShowMainMenu);
    Change(SurfaceAction::ShowOptions);
    Change(SurfaceAction::ShowMainMenu);
    EXPECT_EQ(1, effectClears);
}
