/*
 * Checks the pause menu and the highscore menu against fake services that stand in for mouse,
 * events and drawing. A test places the fake mouse, queues events, calls Input() and compares the
 * action it returns, while Output() is judged by the calls, texts and buttons the services have
 * recorded. Tests that need highscores enter them through the profile manager inside the services
 * before they build the menu.
 */
#include "shell/HighscoreMenu.h"
#include "shell/PauseMenu.h"

#include "MenuTestSupport.h"
#include "ShellTestSupport.h"

using menutest::Closed;
using menutest::Key;
using menutest::Press;

namespace
{
// Turns each call of the level interface into a string, so a test can compare which calls came, in
// what order, and with which closing flag.
class RecordingLevel : public PausedLevel
{
public:
    void RestoreGameView() override { calls.push_back("restore view"); }
    void QuitGame(bool closing) override { calls.push_back(closing ? "quit closing" : "quit"); }
    void Output() override { calls.push_back("level output"); }

    std::vector<std::string> calls;
};

class PauseMenuTest : public ::testing::Test
{
protected:
    SurfaceAction::Type PressAt(PauseMenu& menu, const gwix::Button& button, sf::Mouse::Button which)
    {
        services.mouse = gwix::GetCenter(button);
        // The position stored in the event does not count, only the mouse's.
        services.Queue({Press(sf::Vector2f(0.f, 0.f), which)});
        return menu.Input();
    }

    // Members are built in this order and destroyed in reverse, so the directory outlives the log,
    // the services and the configuration.
    shelltest::TempWorkDir dir;
    shelltest::ErrorCapture log;
    menutest::FakeServices services;
    Configurator configuration;
    RecordingLevel level;
};
}

TEST_F(PauseMenuTest, ShowsTheMouseAndTheLevelsView)
{
    PauseMenu menu(services, level, configuration);
    EXPECT_TRUE(services.mouseShown);
    // Nothing has been drawn yet, so this call can only come from the menu's constructor.
    EXPECT_EQ(level.calls, std::vector<std::string>{"restore view"});
    EXPECT_EQ(gwix::GetCenter(menu.GetResumeButton()), sf::Vector2f(522.f, 468.f));
    EXPECT_EQ(gwix::GetCenter(menu.GetLeaveButton()), sf::Vector2f(648.f, 378.f));
    EXPECT_EQ(gwix::GetCenter(menu.GetOptionsButton()), sf::Vector2f(396.f, 378.f));
    menu.Output();
    EXPECT_EQ(level.calls.back(), "level output");
    // The level and the services keep separate lists, so the order is checked within each list but
    // not between the two.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"screen view", "title"}));
    EXPECT_EQ(services.drawnButtons.size(), 3u);
}

TEST_F(PauseMenuTest, AnyMouseButtonWorksTheButtons)
{
    PauseMenu menu(services, level, configuration);
    EXPECT_EQ(PressAt(menu, menu.GetResumeButton(), sf::Mouse::Right), SurfaceAction::ResumeGame);
    EXPECT_EQ(PressAt(menu, menu.GetOptionsButton(), sf::Mouse::Left), SurfaceAction::ShowGameOptions);
    // The reverse of PressAt: the event lies on the resume button while the mouse is elsewhere,
    // and nothing may happen.
    services.mouse = sf::Vector2f(10.f, 10.f);
    services.Queue({Press(gwix::GetCenter(menu.GetResumeButton()))});
    EXPECT_EQ(menu.Input(), SurfaceAction::None);
    EXPECT_EQ(PressAt(menu, menu.GetLeaveButton(), sf::Mouse::Middle), SurfaceAction::ShowLevelSelection);
    EXPECT_EQ(level.calls.back(), "quit");
}

TEST_F(PauseMenuTest, ThePauseKeyResumesAndClosingEndsTheCampaign)
{
    PauseMenu menu(services, level, configuration);
    // A single Input() call has to get past the unbound F and still act on P.
    services.Queue({Key(sf::Keyboard::F), Key(sf::Keyboard::P)});
    EXPECT_EQ(menu.Input(), SurfaceAction::ResumeGame);
    // The key is rebound after the menu was built, so the menu has to look the binding up for each
    // input; a key remembered by the constructor would fail the next two checks.
    configuration.BindKey(ConfigSettings::Actions::Pause, sf::Keyboard::Escape);
    services.Queue({Key(sf::Keyboard::P)});
    EXPECT_EQ(menu.Input(), SurfaceAction::None);
    services.Queue({Key(sf::Keyboard::Escape)});
    EXPECT_EQ(menu.Input(), SurfaceAction::ResumeGame);
    services.Queue({Closed()});
    EXPECT_EQ(menu.Input(), SurfaceAction::QuitApplication);
    EXPECT_EQ(level.calls.back(), "quit closing");
}

TEST_F(PauseMenuTest, AnyLevelTypeCanBeParkedUnderTheMenu)
{
    // Has no base class, and its QuitGame returns bool where PausedLevel has void, so it fits
    // under the menu only through PausedLevelOf.
    struct Level
    {
        void RestoreGameView() { ++views; }
        bool QuitGame(bool) { return true; }
        void Output() { ++frames; }
        int views = 0;
        int frames = 0;
    } game;
    PauseMenu menu(services, std::make_unique<PausedLevelOf<Level>>(game), configuration);
    menu.Output();
    // The counters are read from the local object, so the adapter has to refer to it and not hold
    // a copy. The one view comes from the constructor, the one frame from Output().
    EXPECT_EQ(game.views, 1);
    EXPECT_EQ(game.frames, 1);
}

namespace
{
class HighscoreMenuTest : public ::testing::Test
{
protected:
    // Scores rise with each round, so every new one goes to the top: a count of 3 enters 1000,
    // 2000 and 3000. A profile must be selected first, since the state is set on the current one.
    void EnterScores(int count)
    {
        services.profiles.LoadProfiles();
        services.profiles.CreateProfile("Ann");
        services.profiles.SelectProfile(0);
        for (int i = 0; i < count; ++i)
        {
            services.profiles.SetPlayerState(Player::PlayerState(3, 0, 1000 * (i + 1), 0, 0, 0));
            services.profiles.UpdateHighscores();
        }
    }

    SurfaceAction::Type ClickAt(HighscoreMenu& menu, sf::Vector2f point, sf::Mouse::Button which = sf::Mouse::Left)
    {
        services.mouse = point;
        services.Queue({Press(point, which)});
        return menu.Input();
    }

    shelltest::TempWorkDir dir;
    shelltest::ErrorCapture log;
    menutest::FakeServices services;
};
}

TEST_F(HighscoreMenuTest, EightEntriesStandInThreeAlignedColumns)
{
    EnterScores(8);
    HighscoreMenu menu(services);
    ASSERT_EQ(menu.GetNames().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
    {
        const sf::Text& name = menu.GetNames()[i];
        // Rows are 40 apart, from 460 for the first to 740 for the eighth. Each name is centred on
        // x = 486, with the rank ending 40 before it and the score starting 40 after it.
        EXPECT_FLOAT_EQ(gwix::GetCenterY(name), 460.f + 40.f * i);
        EXPECT_FLOAT_EQ(gwix::GetCenterX(name), 486.f);
        EXPECT_EQ(menu.GetRanks()[i].getString(), "(" + std::to_string(i + 1) + ")");
        EXPECT_FLOAT_EQ(gwix::GetRight(menu.GetRanks()[i]), gwix::GetLeft(name) - 40.f);
        EXPECT_FLOAT_EQ(gwix::GetLeft(menu.GetScores()[i]), gwix::GetRight(name) + 40.f);
        EXPECT_FLOAT_EQ(gwix::GetCenterY(menu.GetScores()[i]), gwix::GetCenterY(name));
    }
    EXPECT_EQ(menu.GetScores()[0].getString(), "8000");
    EXPECT_EQ(menu.GetScores()[7].getString(), "1000");
    EXPECT_EQ(menu.GetRanks()[0].getFillColor(), sf::Color(250, 190, 0));
}

TEST_F(HighscoreMenuTest, ClearingTakesTwoSteps)
{
    EnterScores(3);
    HighscoreMenu menu(services);
    const sf::Vector2f clear = gwix::GetCenter(menu.GetClearButton());
    const sf::Vector2f confirm = gwix::GetCenter(menu.GetConfirmButton());
    EXPECT_EQ(clear, sf::Vector2f(198.f, 774.f));
    EXPECT_EQ(confirm, sf::Vector2f(234.f, 702.f));

    // The confirm button is still hidden, so a click on its place must do nothing, and a right
    // click on the clear button must not reveal it.
    ClickAt(menu, confirm);
    ClickAt(menu, clear, sf::Mouse::Right);
    EXPECT_FALSE(menu.IsConfirmShown());
    ClickAt(menu, clear);
    EXPECT_TRUE(menu.IsConfirmShown());
    // A second click on the clear button withdraws the request, after which the confirm click
    // below leaves all 3 entries.
    ClickAt(menu, clear);
    EXPECT_FALSE(menu.IsConfirmShown());
    ClickAt(menu, confirm);
    EXPECT_EQ(menu.GetNames().size(), 3u);

    ClickAt(menu, clear);
    menu.Output();
    EXPECT_EQ(services.drawnButtons.back(), confirm);
    ClickAt(menu, confirm);
    EXPECT_FALSE(menu.IsConfirmShown());
    EXPECT_TRUE(menu.GetNames().empty());
    // A fresh manager knows only what is on disk, so this shows that the clearing was saved and
    // not just made in memory.
    ProfileManager reread;
    reread.LoadHighscores();
    EXPECT_TRUE(reread.GetHighscores().empty());
}

TEST_F(HighscoreMenuTest, EmptyListShowsOnlyButtonsAndHeading)
{
    HighscoreMenu menu(services);
    menu.Output();
    EXPECT_TRUE(services.drawnTexts.empty());
    // Back and clear; the confirm button is not drawn until clearing has been asked for.
    EXPECT_EQ(services.drawnButtons.size(), 2u);
    EXPECT_EQ(services.calls.back(), "title");
    // Unlike the pause menu, this one takes only the left button.
    EXPECT_EQ(ClickAt(menu, gwix::GetCenter(menu.GetBackButton()), sf::Mouse::Right), SurfaceAction::None);
    EXPECT_EQ(ClickAt(menu, gwix::GetCenter(menu.GetBackButton())), SurfaceAction::ShowMainMenu);
    services.Queue({Closed()});
    EXPECT_EQ(menu.Input(), SurfaceAction::QuitApplication);
}
