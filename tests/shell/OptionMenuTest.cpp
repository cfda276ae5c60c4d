/*
 * Checks the option menu against a real Configurator: which values it highlights, where its
 * columns stand, and what Accept, Cancel and key assignment do to the settings. Clicks and keys
 * travel through the queue of the fake services into Input, and the result is read back from
 * button colours and labels or from the configuration. The menu and the tests share one
 * Configurator, so a changed value is visible to a later menu unless Cancel takes it back. Saving
 * is proved by constructing a second Configurator.
 */
#include "shell/OptionMenu.h"

#include "MenuTestSupport.h"
#include "ShellTestSupport.h"

#include "mirel/Keyboard.h"

using menutest::Closed;
using menutest::Key;
using menutest::Press;

namespace
{
class OptionMenuTest : public ::testing::Test
{
protected:
    // The body runs after the members are built, so the temporary directory is in place when
    // Configurator writes its file.
    OptionMenuTest()
    {
        // A fresh start: the configuration file is written with the defaults.
        configuration = std::make_unique<Configurator>();
    }

    // The index of the highlighted button of a row, or -1.
    static int Highlighted(const OptionMenu& menu, unsigned row)
    {
        // A highlighted button is recognised by a blue channel of 0. The loop goes on after a hit
        // so that a second highlighted button in the row is reported as a failure.
        const auto& buttons = menu.GetValueButtons()[row];
        int found = -1;
        for (std::size_t k = 0; k < buttons.size(); ++k)
            if (buttons[k].GetColor().b == 0)
            {
                EXPECT_EQ(found, -1) << "two buttons highlighted in row " << row;
                found = static_cast<int>(k);
            }
        return found;
    }

    static std::string Label(const OptionMenu& menu, unsigned row, std::size_t k)
    {
        // at() throws on a bad index. The -1 from Highlighted becomes a huge size_t here, so a row
        // without a highlight fails the test instead of reading past the buttons.
        return menu.GetValueButtons()[row].at(k).GetString().toAnsiString();
    }

    // One logic step with a left click at the point.
    SurfaceAction::Type ClickAt(OptionMenu& menu, sf::Vector2f point)
    {
        // The mouse position and the event are set to the same point, so the menu sees one
        // consistent click whichever it consults.
        services.mouse = point;
        services.Queue({Press(point)});
        return menu.Input();
    }

    static sf::Vector2f Centre(const gwix::Button& button) { return gwix::GetCenter(button); }
    static sf::Vector2f CentreOf(const OptionMenu& menu, unsigned row, std::size_t k)
    {
        return gwix::GetCenter(menu.GetValueButtons()[row].at(k));
    }

    shelltest::TempWorkDir dir;
    shelltest::ErrorCapture log;
    menutest::FakeServices services;
    std::unique_ptr<Configurator> configuration;
};

using Options = ConfigSettings::Options;
}

TEST(OptionTextTest, ValuesReadAsTheMenuShowsThem)
{
    EXPECT_EQ(ToString(true), "On");
    EXPECT_EQ(ToString(false), "Off");
    EXPECT_EQ(ToString(75), "75 %");
    EXPECT_EQ(ToString(ConfigSettings::Dynamic), "Dynamic");
    EXPECT_EQ(ToString(ConfigSettings::Fixed), "Fixed");
    EXPECT_EQ(ToString(ConfigSettings::VSync), "VSync");
    // A value outside the enumeration reads as a question mark.
    EXPECT_EQ(ToString(static_cast<ConfigSettings::FrameMode>(7)), "?");
    const ConfigSettings::KeyBinding jump(ConfigSettings::Actions::Jump, "Jump", sf::Keyboard::Space);
    EXPECT_EQ(ToString(jump), "Jump: " + mirel::toString(sf::Keyboard::Space));
    const ConfigSettings::KeyBinding rocket(ConfigSettings::Actions::Rocket, "Rocket", sf::Keyboard::Unknown);
    EXPECT_EQ(ToString(rocket), "Rocket: (unassigned)");
}

TEST_F(OptionMenuTest, FreshStartHighlightsTheDefaults)
{
    OptionMenu menu(services, *configuration, false);
    EXPECT_EQ(Label(menu, Options::Fullscreen, Highlighted(menu, Options::Fullscreen)), "Off");
    EXPECT_EQ(Label(menu, Options::Framerate, Highlighted(menu, Options::Framerate)), "VSync");
    EXPECT_EQ(Label(menu, Options::Antialiasing, Highlighted(menu, Options::Antialiasing)), "On");
    // The highlight is an index into the row, not a percentage; the value buttons start with "0 %"
    // at index 0.
    EXPECT_EQ(Highlighted(menu, Options::MusicVolume), 4);
    EXPECT_EQ(Highlighted(menu, Options::SoundVolume), 4);
    // No key button is highlighted until one has been clicked to wait for a key.
    EXPECT_EQ(Highlighted(menu, Options::KeyBindings), -1);
    // Only the basic controls are unlocked.
    const auto& keys = menu.GetValueButtons()[Options::KeyBindings];
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(Label(menu, Options::KeyBindings, 5), "Pause: " + mirel::toString(sf::Keyboard::P));
    EXPECT_EQ(Label(menu, Options::MusicVolume, 0), "0 %");
}

TEST_F(OptionMenuTest, ColumnsStandWhereTheScreenPutsThem)
{
    OptionMenu menu(services, *configuration, false);
    const auto& labels = menu.GetLabels();
    EXPECT_EQ(labels[Options::Fullscreen].getString(), "Fullscreen");
    // The three columns are centred 322 apart, at 200, 522 and 844.
    EXPECT_FLOAT_EQ(gwix::GetCenterX(labels[Options::Fullscreen]), 844.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterX(labels[Options::KeyBindings]), 522.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterX(labels[Options::SoundVolume]), 200.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(labels[Options::Fullscreen]), 180.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(labels[Options::MusicVolume]), 180.f);
    // Rows are placed relative to the label above, some from its bottom and some from its top, so
    // a change to one label's height or place moves those below it.
    EXPECT_FLOAT_EQ(gwix::GetTop(labels[Options::Framerate]), gwix::GetBottom(labels[Options::Fullscreen]) + 100.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(labels[Options::KeyBindings]), gwix::GetTop(labels[Options::Framerate]) + 120.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(labels[Options::SoundVolume]), gwix::GetBottom(labels[Options::MusicVolume]) + 199.f);
    const sf::Vector2f first = CentreOf(menu, Options::Framerate, 0);
    // The first button stands 42 below its label, with half a pixel allowed for centring on whole
    // pixels. Buttons follow every 32, so the third is 64 below the first.
    EXPECT_NEAR(first.y, gwix::GetCenterY(labels[Options::Framerate]) + 42.f, 0.5f);
    EXPECT_NEAR(CentreOf(menu, Options::Framerate, 2).y - first.y, 64.f, 0.01f);
    EXPECT_EQ(menu.GetValueButtons()[Options::KeyBindings][0].GetSprite().getTextureRect(), GetTextButtonRect(0));
    EXPECT_EQ(menu.GetValueButtons()[Options::Framerate][0].GetSprite().getTextureRect(), GetTextButtonRect(5));
}

TEST_F(OptionMenuTest, CancelKeepsTheFileAndReturnsWhereItCameFrom)
{
    {
        OptionMenu menu(services, *configuration, false);
        // Button 1 of the row is Dynamic. The click moves the highlight at once, although nothing
        // has been accepted yet.
        const sf::Vector2f dynamic = CentreOf(menu, Options::Framerate, 1);
        EXPECT_EQ(ClickAt(menu, dynamic), SurfaceAction::None);
        EXPECT_EQ(Label(menu, Options::Framerate, Highlighted(menu, Options::Framerate)), "Dynamic");
        EXPECT_EQ(ClickAt(menu, Centre(menu.GetCancelButton())), SurfaceAction::ShowMainMenu);
    }
    // The second menu uses the same Configurator and shows VSync again, so Cancel has also undone
    // the change in memory. The last argument decides where the menu returns to: false leads to
    // the main menu, true to the pause.
    OptionMenu again(services, *configuration, true);
    EXPECT_EQ(Label(again, Options::Framerate, Highlighted(again, Options::Framerate)), "VSync");
    EXPECT_EQ(ClickAt(again, Centre(again.GetCancelButton())), SurfaceAction::ReturnToPause);
    EXPECT_EQ(services.audioConfigs, 0);
}

TEST_F(OptionMenuTest, AcceptSavesAndAppliesTheVolume)
{
    OptionMenu menu(services, *configuration, true);
    ClickAt(menu, CentreOf(menu, Options::MusicVolume, 1));
    // A click on the very border of the Accept button counts.
    const sf::FloatRect accept = gwix::GetBoundingRect(menu.GetAcceptButton());
    EXPECT_EQ(ClickAt(menu, sf::Vector2f(accept.left, accept.top)), SurfaceAction::ReturnToPause);
    EXPECT_EQ(services.audioConfigs, 1);
    // A new Configurator reads what Accept saved. The option holds the index of the button, 1, not
    // its percentage.
    Configurator reread;
    EXPECT_EQ(reread.GetOption(Options::MusicVolume), 1u);
}

TEST_F(OptionMenuTest, ValueButtonsExcludeTheirRightAndBottomEdges)
{
    OptionMenu menu(services, *configuration, false);
    const sf::FloatRect zero = gwix::GetBoundingRect(menu.GetValueButtons()[Options::SoundVolume][0]);
    // Each of these two clicks lies exactly on one excluded edge and 5 pixels inside along the
    // other axis, so that edge alone decides. The left and top edges belong to the button, as the
    // click on its corner shows.
    ClickAt(menu, sf::Vector2f(zero.left + zero.width, zero.top + 5.f));
    ClickAt(menu, sf::Vector2f(zero.left + 5.f, zero.top + zero.height));
    EXPECT_EQ(Highlighted(menu, Options::SoundVolume), 4);
    ClickAt(menu, sf::Vector2f(zero.left, zero.top));
    EXPECT_EQ(Highlighted(menu, Options::SoundVolume), 0);
}

TEST_F(OptionMenuTest, RightClicksAndStrayKeysDoNothing)
{
    OptionMenu menu(services, *configuration, false);
    services.mouse = Centre(menu.GetCancelButton());
    // The right click is aimed at Cancel, where a left click would leave the menu. Q arrives while
    // no key button is armed, so it stays unbound, which GetActionForKey reports as Count.
    services.Queue({Press(services.mouse, sf::Mouse::Right), Key(sf::Keyboard::Q)});
    EXPECT_EQ(menu.Input(), SurfaceAction::None);
    EXPECT_EQ(configuration->GetActionForKey(sf::Keyboard::Q), ConfigSettings::Actions::Count);
    services.Queue({Closed()});
    EXPECT_EQ(menu.Input(), SurfaceAction::QuitApplication);
}

TEST_F(OptionMenuTest, ArmedKeyTakesTheNextKeyFromAnotherAction)
{
    OptionMenu menu(services, *configuration, false);
    // Clicking a key button arms it: it is highlighted and the next usable key goes to its action.
    ClickAt(menu, CentreOf(menu, Options::KeyBindings, 4));
    EXPECT_EQ(Highlighted(menu, Options::KeyBindings), 4);
    EXPECT_EQ(Label(menu, Options::KeyBindings, 4), "Jump: F");

    // An unknown key cannot be bound and is passed over, so the button stays armed for the next
    // one.
    services.Queue({Key(sf::Keyboard::Unknown)});
    menu.Input();
    EXPECT_EQ(Highlighted(menu, Options::KeyBindings), 4);

    // The left arrow belongs to the action Left. Binding it to Jump takes it away there, so that
    // no key serves two actions, and disarms the button.
    services.Queue({Key(sf::Keyboard::Left)});
    menu.Input();
    EXPECT_EQ(Highlighted(menu, Options::KeyBindings), -1);
    EXPECT_EQ(Label(menu, Options::KeyBindings, 4), "Jump: " + mirel::toString(sf::Keyboard::Left));
    EXPECT_EQ(Label(menu, Options::KeyBindings, 0), "Left: (unassigned)");
}

TEST_F(OptionMenuTest, AnArmedRowPastTheOfferedListBindsNothing)
{
    // Seven bindings are offered at the start, rows 0 to 6, so an armed row of 9 points past them.
    // The key must be dropped without indexing the list, and no button is highlighted.
    configuration->SetOption(Options::KeyBindings, 9);
    OptionMenu menu(services, *configuration, false);
    services.Queue({Key(sf::Keyboard::Z)});
    EXPECT_EQ(menu.Input(), SurfaceAction::None);
    EXPECT_EQ(configuration->GetActionForKey(sf::Keyboard::Z), ConfigSettings::Actions::Count);
    EXPECT_EQ(Highlighted(menu, Options::KeyBindings), -1);
}

TEST_F(OptionMenuTest, UnlockedControlsJoinTheKeyColumn)
{
    services.profiles.LoadProfiles();
    services.profiles.CreateProfile("Ann");
    services.profiles.SelectProfile(0);
    services.profiles.UnlockControl(ConfigSettings::Actions::Rocket);
    const auto offered = GetUnlockedKeyBindings(*configuration, services.profiles);
    // One unlocked control makes eight of the seven basic ones. Rocket takes index 5, where Pause
    // stands without it, so an unlocked control can shift the rows after it; a row number is not a
    // fixed name for an action.
    ASSERT_EQ(offered.size(), 8u);
    EXPECT_EQ(offered[5].action, ConfigSettings::Actions::Rocket);
}
