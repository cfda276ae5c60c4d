/*
 * Drives the main menu, the profile selection and the level selection without a window and checks
 * the action each step returns, the mode a screen is in and what it draws. Step queues events in
 * the fake services and runs one Input, while some tests call OnLeftPress or HandleKeyboardInputs
 * directly and so bypass the queue. Presses aim at the centres of the screens' own buttons, so
 * most tests hold wherever the layout puts them. Profiles are shared between test and screen
 * through services.profiles, and a second ProfileManager rereads them where saving matters.
 */
#include "shell/LevelSelection.h"
#include "shell/MainMenu.h"
#include "shell/ProfileSelection.h"

#include "MenuTestSupport.h"
#include "ShellTestSupport.h"

using menutest::Closed;
using menutest::Labels;
using menutest::Press;
using menutest::Typed;

namespace
{
// Members are built in order of declaration and destroyed in reverse, so the working directory
// exists before services, with its profiles, and outlasts it.
class MenuTest : public ::testing::Test
{
protected:
    void Type(ProfileSelection& screen, const std::string& text)
    {
        // The characters go straight to the keyboard handler, not through the event queue. The
        // cast keeps a char above 127 from becoming negative where char is signed.
        for (char c : text)
            screen.HandleKeyboardInputs(static_cast<unsigned char>(c));
    }

    // One logic step with the given events.
    template <typename Screen>
    SurfaceAction::Type Step(Screen& screen, std::initializer_list<sf::Event> events)
    {
        // Queue appends, so events an earlier step left over are handled before the new ones.
        services.Queue(events);
        return screen.Input();
    }

    shelltest::TempWorkDir dir;
    shelltest::ErrorCapture log;
    menutest::FakeServices services;
};

sf::Vector2f CentreOf(const gwix::Button& button)
{
    return gwix::GetCenter(button);
}

// Pictures of an odd width are centred on whole pixels, half a pixel off.
void ExpectCentre(const gwix::Button& button, sf::Vector2f centre)
{
    EXPECT_NEAR(gwix::GetCenterX(button), centre.x, 0.5f);
    EXPECT_NEAR(gwix::GetCenterY(button), centre.y, 0.5f);
}
}

TEST_F(MenuTest, MainMenuButtonsLeadToTheirScreens)
{
    MainMenu menu(services);
    // One menu serves all five presses in turn, so returning an action must leave it ready for the
    // next press.
    const std::pair<Buttons::Type, SurfaceAction::Type> cases[] = {
        {Buttons::Play, SurfaceAction::ShowProfileSelection}, {Buttons::Credits, SurfaceAction::ShowCredits},
        {Buttons::Options, SurfaceAction::ShowOptions},       {Buttons::Highscore, SurfaceAction::ShowHighscore},
        {Buttons::Quit, SurfaceAction::QuitApplication},
    };
    ASSERT_EQ(menu.GetButtons().size(), 5u);
    for (const auto& [type, action] : cases)
        EXPECT_EQ(Step(menu, {Press(CentreOf(menu.GetButtons().at(type)))}), action) << "button " << type;
    EXPECT_EQ(gwix::GetCenter(menu.GetButtons().at(Buttons::Play)), sf::Vector2f(522.f, 360.f));
}

TEST_F(MenuTest, MainMenuIgnoresMissesAndOtherButtons)
{
    MainMenu menu(services);
    const sf::Vector2f play = CentreOf(menu.GetButtons().at(Buttons::Play));
    // Both events pass without a decision: the first press hits no button, the second hits Play
    // with the wrong mouse button.
    EXPECT_EQ(Step(menu, {Press(sf::Vector2f(800.f, 300.f)), Press(play, sf::Mouse::Right)}), SurfaceAction::None);
    // The first deciding event ends the step; the rest waits for the next one.
    EXPECT_EQ(Step(menu, {Press(play), Closed()}), SurfaceAction::ShowProfileSelection);
    // Input is called without Step, so the only event it can find is the Closed left in the queue
    // by the step before.
    EXPECT_EQ(menu.Input(), SurfaceAction::QuitApplication);
    menu.Output();
    EXPECT_EQ(services.drawnButtons.size(), 5u);
    EXPECT_EQ(services.calls.back(), "title");
}

TEST_F(MenuTest, NewProfileIsTypedAndCreated)
{
    ProfileSelection screen(services);
    EXPECT_TRUE(screen.GetProfileButtons().empty());
    // Outside CreateName typed characters are dropped, so the field stays empty.
    Type(screen, "Ann");
    EXPECT_EQ(screen.GetNameField().GetText(), "");

    const auto& fixed = screen.GetFixedButtons();
    Step(screen, {Press(CentreOf(fixed[ProfileSelection::NewProfileButton]))});
    EXPECT_EQ(screen.GetMode(), ProfileSelection::CreateName);
    // Letters, digits and the space are taken. The hyphen, the underscore and the two characters
    // beyond ASCII, 233 and 0x141, are dropped, which leaves "An 7".
    Step(screen, {Typed('A'), Typed('n'), Typed(' '), Typed('7'), Typed('-'), Typed('_'), Typed(233), Typed(0x141)});
    EXPECT_EQ(screen.GetNameField().GetText(), "An 7");
    // Code 8 is backspace and removes the 7; code 13, below, is Enter and creates the profile. The
    // trailing space is not trimmed, so the label is "An " with the space.
    screen.HandleKeyboardInputs(8);
    EXPECT_EQ(screen.GetNameField().GetText(), "An ");
    screen.HandleKeyboardInputs(13);

    EXPECT_EQ(screen.GetMode(), ProfileSelection::Select);
    EXPECT_EQ(screen.GetNameField().GetText(), "");
    ASSERT_EQ(Labels(screen.GetProfileButtons()), std::vector<std::string>{"An "});
    EXPECT_EQ(gwix::GetCenter(screen.GetProfileButtons()[0]), sf::Vector2f(522.f, 460.f));
    // A separate manager knows nothing of the screen's profiles, so finding one after LoadProfiles
    // proves that it was written to disk.
    ProfileManager reread;
    reread.LoadProfiles();
    EXPECT_EQ(reread.GetProfiles().size(), 1u);
}

TEST_F(MenuTest, NameEntryLimitsEnterAndEscape)
{
    ProfileSelection screen(services);
    screen.OnLeftPress(CentreOf(screen.GetFixedButtons()[ProfileSelection::NewProfileButton]));
    // Enter on an empty name neither creates a profile nor leaves the naming mode.
    screen.HandleKeyboardInputs(13);
    EXPECT_EQ(screen.GetMode(), ProfileSelection::CreateName);
    EXPECT_TRUE(screen.GetProfileButtons().empty());

    // Sixteen letters are typed and the last is refused, as a name holds at most 15. Escape, code
    // 27, then discards the text without creating a profile.
    Type(screen, "abcdefghijklmnop");
    EXPECT_EQ(screen.GetNameField().GetText(), "abcdefghijklmno");
    screen.HandleKeyboardInputs(27);
    EXPECT_EQ(screen.GetMode(), ProfileSelection::Select);
    EXPECT_EQ(screen.GetNameField().GetText(), "");
    EXPECT_TRUE(screen.GetProfileButtons().empty());
}

TEST_F(MenuTest, ProfileModesFollowTheButtons)
{
    for (const char* name : {"A", "B"})
        services.profiles.CreateProfile(name);
    ProfileSelection screen(services);
    // The centres can be taken once, up front, because no step below creates or deletes a profile
    // and the buttons keep their places.
    const sf::Vector2f newProfile = CentreOf(screen.GetFixedButtons()[ProfileSelection::NewProfileButton]);
    const sf::Vector2f deleteProfile = CentreOf(screen.GetFixedButtons()[ProfileSelection::DeleteProfileButton]);
    const sf::Vector2f second = CentreOf(screen.GetProfileButtons()[1]);

    struct Case
    {
        sf::Vector2f press;
        int mode;
    };
    // The rows form one sequence on the same screen, so each expected mode depends on the rows
    // before it. The new and delete buttons switch their mode on and off again, and each can
    // replace the other's mode directly. A profile press is ignored while naming, marks the
    // profile in Delete, and leaves it marked when repeated in ConfirmDelete.
    const Case cases[] = {
        {newProfile, ProfileSelection::CreateName}, {second, ProfileSelection::CreateName},
        {newProfile, ProfileSelection::Select},     {deleteProfile, ProfileSelection::Delete},
        {newProfile, ProfileSelection::CreateName}, {deleteProfile, ProfileSelection::Delete},
        {deleteProfile, ProfileSelection::Select},  {deleteProfile, ProfileSelection::Delete},
        {second, ProfileSelection::ConfirmDelete},  {second, ProfileSelection::ConfirmDelete},
        {deleteProfile, ProfileSelection::Select},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(screen.OnLeftPress(cases[i].press), SurfaceAction::None) << "step " << i;
        EXPECT_EQ(screen.GetMode(), cases[i].mode) << "step " << i;
    }
    // The last row left the screen in Select, where the same press on the second profile now
    // selects it, index 1, and moves on.
    EXPECT_EQ(screen.OnLeftPress(second), SurfaceAction::ShowLevelSelection);
    EXPECT_EQ(services.profiles.GetCurrentIndex(), 1);
    EXPECT_EQ(screen.OnLeftPress(CentreOf(screen.GetFixedButtons()[ProfileSelection::BackButton])),
              SurfaceAction::ShowMainMenu);
    EXPECT_EQ(Step(screen, {Closed()}), SurfaceAction::QuitApplication);
}

TEST_F(MenuTest, DeletingAProfileNeedsTheConfirmation)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
        services.profiles.CreateProfile(name);
    ProfileSelection screen(services);
    const sf::Vector2f confirm = CentreOf(screen.GetConfirmButton());
    EXPECT_EQ(confirm, sf::Vector2f(918.f, 414.f));
    // The confirm button has its place from the start, but a press there has no effect before a
    // profile is marked.
    screen.OnLeftPress(confirm);
    EXPECT_EQ(screen.GetProfileButtons().size(), 5u);

    screen.OnLeftPress(CentreOf(screen.GetFixedButtons()[ProfileSelection::DeleteProfileButton]));
    // Delete mode dims the profile buttons to a red of 150. Marking one brings it back to 255
    // while the others stay dim.
    for (const gwix::TextButton& button : screen.GetProfileButtons())
        EXPECT_EQ(button.GetColor().r, 150);
    screen.OnLeftPress(CentreOf(screen.GetProfileButtons()[1]));
    EXPECT_EQ(screen.GetMode(), ProfileSelection::ConfirmDelete);
    EXPECT_EQ(screen.GetProfileButtons()[1].GetColor().r, 255);
    EXPECT_EQ(screen.GetProfileButtons()[2].GetColor().r, 150);
    services.ClearDrawn();
    screen.Output();
    // Buttons are recorded by their centre in drawing order, so this shows the confirm button
    // being drawn last.
    EXPECT_EQ(services.drawnButtons.back(), confirm);

    screen.OnLeftPress(confirm);
    EXPECT_EQ(screen.GetMode(), ProfileSelection::Select);
    EXPECT_EQ(Labels(screen.GetProfileButtons()), (std::vector<std::string>{"A", "C", "D", "E"}));
    // The list closes up after the deletion: C takes B's row, one step of 38 below the first row
    // at 460.
    EXPECT_EQ(gwix::GetCenterY(screen.GetProfileButtons()[1]), 498.f);
    ProfileManager reread;
    reread.LoadProfiles();
    EXPECT_EQ(reread.GetProfiles().size(), 4u);
}

// Marking a profile for deletion ends the logic step: a click behind it in
// the same step waits for the next one.
TEST_F(MenuTest, MarkingAProfileForDeletionEndsTheStep)
{
    for (const char* name : {"A", "B"})
        services.profiles.CreateProfile(name);
    ProfileSelection screen(services);
    const sf::Vector2f deleteProfile = CentreOf(screen.GetFixedButtons()[ProfileSelection::DeleteProfileButton]);
    const sf::Vector2f second = CentreOf(screen.GetProfileButtons()[1]);
    const sf::Vector2f back = CentreOf(screen.GetFixedButtons()[ProfileSelection::BackButton]);

    // The first press only switches to Delete and lets the step go on; the second marks the
    // profile and ends it. The press on Back stays as the one queued event, and the next step,
    // given nothing new, acts on it.
    EXPECT_EQ(Step(screen, {Press(deleteProfile), Press(second), Press(back)}), SurfaceAction::None);
    EXPECT_EQ(screen.GetMode(), ProfileSelection::ConfirmDelete);
    EXPECT_EQ(services.events.size(), 1u);
    EXPECT_EQ(Step(screen, {}), SurfaceAction::ShowMainMenu);
}

TEST_F(MenuTest, ProfileSelectionDrawsTheFieldOnlyWhileNaming)
{
    ProfileSelection screen(services);
    screen.Output();
    // Outside naming the three fixed buttons are drawn and the field is not. With no profiles
    // there are no other buttons to draw.
    EXPECT_EQ(services.drawnButtons.size(), 3u);
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "field"), 0);
    screen.OnLeftPress(CentreOf(screen.GetFixedButtons()[ProfileSelection::NewProfileButton]));
    services.ClearDrawn();
    screen.Output();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"field", "title"}));
}

namespace
{
class LevelSelectionTest : public MenuTest
{
protected:
    // A profile whose campaign stands at the given number of levels past 1-1.
    void MakeProfile(int levelsDone, bool campaign)
    {
        // The fixture starts without profiles, so the new one has index 0. Each GotoNextLevel
        // moves it one level on, four levels to a world: 4 steps lead from 1-1 to 2-1.
        services.profiles.CreateProfile("Ann");
        services.profiles.SelectProfile(0);
        for (int i = 0; i < levelsDone; ++i)
            services.profiles.GotoNextLevel();
        services.profiles.SetCampaign(campaign);
    }
};
}

TEST_F(LevelSelectionTest, LevelsUpToTheBestOneAreOffered)
{
    MakeProfile(0, false);
    EXPECT_EQ(Labels(LevelSelection(services).GetLevelButtons()), std::vector<std::string>{"1-1"});

    // Five steps in all lead from 1-1 to 2-2, and the screen offers the levels passed as well as
    // the one reached.
    services.profiles.GotoNextLevel();
    for (int i = 0; i < 4; ++i)
        services.profiles.GotoNextLevel();
    LevelSelection screen(services);
    EXPECT_EQ(Labels(screen.GetLevelButtons()),
              (std::vector<std::string>{"1-1", "1-2", "1-3", "1-4", "2-1", "2-2"}));
    // Each world is a column, 140 apart, and each level a row, 65 apart. Level 1-4 stands at 460 +
    // 3 * 65 = 655, and 2-2 at (382 + 140, 460 + 65) = (522, 525).
    ExpectCentre(screen.GetLevelButtons()[0], sf::Vector2f(382.f, 460.f));
    ExpectCentre(screen.GetLevelButtons()[3], sf::Vector2f(382.f, 655.f));
    ExpectCentre(screen.GetLevelButtons()[5], sf::Vector2f(522.f, 525.f));
    EXPECT_EQ(screen.GetLevelButtons()[4].GetSprite().getTextureRect(), GetTextButtonRect(2));
}

TEST_F(LevelSelectionTest, NothingButBackReactsWhileSoundsLoad)
{
    MakeProfile(1, true);
    services.progress = 0.5f;
    LevelSelection screen(services);
    const sf::Vector2f level = CentreOf(screen.GetLevelButtons()[0]);
    const sf::Vector2f resume = CentreOf(screen.GetResumeButton());
    EXPECT_EQ(Step(screen, {Press(level), Press(resume)}), SurfaceAction::None);

    screen.Output();
    // The fill is 200 pixels wide when complete, so a progress of 0.5 shows 100. The width is cut
    // down, not rounded: 0.999 gives 199.8 and so 199.
    EXPECT_EQ(screen.GetBarFill().getTextureRect(), sf::IntRect(125, 80, 100, 24));
    EXPECT_EQ(std::count(services.calls.begin(), services.calls.end(), "sprite"), 2);
    EXPECT_EQ(services.drawnTexts, std::vector<sf::String>{"Loading..."});
    EXPECT_TRUE(services.drawnTextButtons.empty());
    EXPECT_TRUE(screen.UpdatePreloadInfo(0.999f));
    EXPECT_EQ(screen.GetBarFill().getTextureRect().width, 199);

    services.progress = 1.f;
    services.ClearDrawn();
    // The Output that first sees full progress makes the screen ready but draws no text buttons
    // yet. The next one draws three: levels 1-1 and 1-2 and the resume button.
    screen.Output();
    EXPECT_TRUE(screen.IsReady());
    EXPECT_TRUE(services.drawnTextButtons.empty());
    screen.Output();
    EXPECT_EQ(services.drawnTextButtons.size(), 3u);
    EXPECT_EQ(Step(screen, {Press(CentreOf(screen.GetBackButton()))}), SurfaceAction::ShowProfileSelection);
}

TEST_F(LevelSelectionTest, ResumeKeepsThePlayerAndALevelStartsAfresh)
{
    MakeProfile(4, true);
    // The score of 5000 marks this player state, so the checks below can tell whether it was kept
    // or replaced.
    services.profiles.SetPlayerState(Player::PlayerState(7, 20, 5000, 1, 2, 3));
    LevelSelection screen(services);
    // Passing full progress directly makes the screen ready without any call of Output.
    screen.UpdatePreloadInfo(1.f);
    EXPECT_EQ(screen.GetResumeButton().GetString(), "Resume (2-1)");
    ExpectCentre(screen.GetResumeButton(), sf::Vector2f(522.f, 756.f));

    EXPECT_EQ(Step(screen, {Press(CentreOf(screen.GetResumeButton()))}), SurfaceAction::StartGame);
    EXPECT_EQ(services.profiles.GetPlayerState().score, 5000);

    // Button 2 is level 1-3. Choosing a level moves the profile there and resets the player to the
    // default state, yet the campaign stays active.
    EXPECT_EQ(Step(screen, {Press(CentreOf(screen.GetLevelButtons()[2]))}), SurfaceAction::StartGame);
    EXPECT_TRUE(services.profiles.GetLevel() == ProfileManager::LevelInfo(1, 3));
    EXPECT_EQ(services.profiles.GetPlayerState().score, Player::PlayerState().score);
    EXPECT_EQ(services.profiles.GetPlayerState().lives, Player::PlayerState().lives);
    EXPECT_TRUE(services.profiles.HasActiveCampaign());
}

TEST_F(LevelSelectionTest, ResumeNeedsAnActiveCampaign)
{
    MakeProfile(2, false);
    LevelSelection screen(services);
    screen.UpdatePreloadInfo(1.f);
    // The resume button still has a position without a campaign, but a press there is ignored and
    // only the level buttons are drawn.
    EXPECT_EQ(Step(screen, {Press(CentreOf(screen.GetResumeButton()))}), SurfaceAction::None);
    screen.Output();
    EXPECT_EQ(Labels(screen.GetLevelButtons()).size(), services.drawnTextButtons.size());
    EXPECT_EQ(Step(screen, {Closed()}), SurfaceAction::QuitApplication);
}

TEST_F(LevelSelectionTest, AFinishedCampaignIsNotOfferedAgain)
{
    // Past the twelfth level the profile stands at 4-1, which does not exist.
    MakeProfile(12, true);
    LevelSelection screen(services);
    screen.UpdatePreloadInfo(1.f);
    EXPECT_FALSE(screen.CanResume());
    EXPECT_EQ(Step(screen, {Press(CentreOf(screen.GetResumeButton()))}), SurfaceAction::None);
    screen.Output();
    EXPECT_EQ(Labels(screen.GetLevelButtons()).size(), 12u);
    EXPECT_EQ(services.drawnTextButtons.size(), 12u) << "every level, and no resume button";

    // One level before the end the campaign is still resumed.
    services.profiles.SetLevel(ProfileManager::LevelInfo(3, 4));
    // CanResume is asked of a new screen built after the level was set back to 3-4, the last one
    // that exists.
    EXPECT_TRUE(LevelSelection(services).CanResume());
}
