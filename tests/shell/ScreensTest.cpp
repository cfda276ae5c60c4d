/*
 * Drives the credits, victory and error screens against fake services and checks their layout, the
 * action each click returns and what they draw. The fixture feeds pointer positions and events in
 * through the fake services, which also record music starts and stops, view resets and drawing
 * calls for the tests to read back. Each test uses a fresh fixture, so these records start anew,
 * but two screens built in one test share them. The last test needs no screen: it runs the error
 * message's line wrapping alone with a simple width rule.
 */
#include "shell/CreditsMenu.h"
#include "shell/ErrorMenu.h"
#include "shell/VictoryMenu.h"

#include "MenuTestSupport.h"
#include "ShellTestSupport.h"

#include "world/Globals.h"

#include "mirel/BigTexture.h"

using menutest::Closed;
using menutest::Press;

namespace
{
class ScreensTest : public ::testing::Test
{
protected:
    // The press event carries (0, 0) while the real point goes into the services' mouse position,
    // so a hit on a button shows that the screen takes the pointer from the services and not from
    // the event.
    SurfaceAction::Type ClickAt(Surface& screen, sf::Vector2f point, sf::Mouse::Button which = sf::Mouse::Left)
    {
        services.mouse = point;
        services.Queue({Press(sf::Vector2f(0.f, 0.f), which)});
        return screen.Input();
    }

    // Declared first, so the folder is entered before the services are built and left only after
    // they are destroyed.
    shelltest::TempWorkDir dir;
    shelltest::ErrorCapture log;
    menutest::FakeServices services;
};
}

TEST_F(ScreensTest, CreditsListFourCategoriesBelowEachOther)
{
    CreditsMenu credits(services);
    const auto& texts = credits.GetTexts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0].getString(), "");
    EXPECT_FLOAT_EQ(gwix::GetTop(texts[0]), 400.f);
    // The offset comes from the font's line spacing at heading size, not from the drawn bounds of
    // the text above.
    EXPECT_FLOAT_EQ(gwix::GetTop(texts[1]),
                    400.f + menutest::TestFont().getLineSpacing(CreditsMenuDetail::HeadingSize) + 5.f);
    EXPECT_NE(texts[1].getString().toAnsiString().find("Quarn Version " + Version + ", " + FinishedDate),
              std::string::npos);
    EXPECT_EQ(texts[2].getString(), "Programming, Graphics, Level Design");
    // Headings have even indices and their bodies odd ones; each pair checked here starts 20 below
    // the bottom of the body before it.
    EXPECT_FLOAT_EQ(gwix::GetTop(texts[2]), gwix::GetBottom(texts[1]) + 20.f);
    EXPECT_EQ(texts[4].getString(), "Music");
    EXPECT_EQ(texts[6].getString(), "C++ Libraries");
    for (const sf::Text& text : texts)
        EXPECT_FLOAT_EQ(gwix::GetCenterX(text), 512.f);
    EXPECT_EQ(texts[3].getCharacterSize(), 20u);
    EXPECT_EQ(texts[3].getFillColor(), sf::Color(200, 200, 200));
}

TEST_F(ScreensTest, CreditsLeadBackWithTheLeftButtonOnly)
{
    CreditsMenu credits(services);
    const sf::Vector2f back = gwix::GetCenter(credits.GetBackButton());
    // The pointer is on the button in both calls, so only the mouse button decides. The victory
    // and error screens below do accept the right one.
    EXPECT_EQ(ClickAt(credits, back, sf::Mouse::Right), SurfaceAction::None);
    EXPECT_EQ(ClickAt(credits, back), SurfaceAction::ShowMainMenu);
    services.Queue({Closed()});
    EXPECT_EQ(credits.Input(), SurfaceAction::QuitApplication);
    credits.Output();
    EXPECT_EQ(services.drawnTexts.size(), 8u);
}

namespace
{
// Both statics are set up on the first call, the texture before the lambda that fills it. The
// reference stays valid until the program ends, so a menu may hold it. A failed load is not
// retried: each later call fails the expectation again.
const mirel::BigTexture& Picture()
{
    static mirel::BigTexture texture;
    static bool loaded = [] {
        sf::Image image;
        image.create(64, 48, sf::Color::Blue);
        return texture.loadFromImage(image);
    }();
    EXPECT_TRUE(loaded);
    return texture;
}
}

TEST_F(ScreensTest, VictoryCongratulatesAndPlaysItsMusicWhileItLasts)
{
    services.profiles.LoadProfiles();
    services.profiles.CreateProfile("Ann");
    services.profiles.SelectProfile(0);
    // The state goes to the selected profile, so this must follow SelectProfile. The 4321 is the
    // score that the victory text repeats.
    services.profiles.SetPlayerState(Player::PlayerState(3, 0, 4321, 0, 0, 0));
    {
        // The inner block ends the menu's life, so the music must run until the closing brace and
        // stop exactly once there.
        VictoryMenu victory(services, Picture());
        EXPECT_EQ(services.musicStarts, 1);
        EXPECT_EQ(victory.GetTitle().GetHeading().getString(), "You made it!");
        EXPECT_EQ(victory.GetTitle().GetBody().GetString(),
                  "Congratulations, Ann!\nYour final score: 4321\n\nThanks for playing!");
        EXPECT_EQ(gwix::GetCenter(victory.GetHighscoreButton()), sf::Vector2f(216.f, 738.f));
        EXPECT_EQ(ClickAt(victory, gwix::GetCenter(victory.GetHighscoreButton()), sf::Mouse::Right),
                  SurfaceAction::ShowHighscore);
        victory.Output();
        // The whole list is compared, so building the menu and handling the click must not have
        // recorded a call before Output.
        EXPECT_EQ(services.calls, (std::vector<std::string>{"screen view", "picture", "title"}));
        EXPECT_EQ(services.musicStops, 0);
    }
    EXPECT_EQ(services.musicStops, 1);
}

TEST_F(ScreensTest, ErrorScreenOffersTheWayBackOrOnlyTheWayOut)
{
    // The flag picks the way out: false gives the Back button to the main menu, true the Quit
    // button that ends the application.
    ErrorMenu repairable(services, false, "Level file damaged");
    EXPECT_EQ(services.viewResets, 1);
    EXPECT_EQ(repairable.GetMessage().getString(),
              "An error occurred:\n\n   Level file damaged\n\nBack to main menu.");
    EXPECT_EQ(repairable.GetButton().GetSprite().getTextureRect(), GetButtonRect(Buttons::Back));
    EXPECT_EQ(ClickAt(repairable, gwix::GetCenter(repairable.GetButton()), sf::Mouse::Right),
              SurfaceAction::ShowMainMenu);

    ErrorMenu fatal(services, true, "Broken");
    EXPECT_EQ(fatal.GetButton().GetSprite().getTextureRect(), GetButtonRect(Buttons::Quit));
    EXPECT_EQ(gwix::GetCenter(fatal.GetButton()), sf::Vector2f(522.f, 360.f));
    EXPECT_EQ(ClickAt(fatal, sf::Vector2f(5.f, 5.f)), SurfaceAction::None);
    EXPECT_EQ(ClickAt(fatal, gwix::GetCenter(fatal.GetButton())), SurfaceAction::QuitApplication);
    services.Queue({Closed()});
    // Closing the window quits even on the screen whose button leads back to the main menu.
    EXPECT_EQ(repairable.Input(), SurfaceAction::QuitApplication);
    fatal.Output();
    EXPECT_EQ(services.calls.front(), "clear");
}

// However long the description, the message stays centred on the screen,
// inside it and clear of the button: wrapped at blanks, inside a word too
// long for a line, and set smaller when it is tall.
TEST_F(ScreensTest, LongErrorMessagesStayClearOfTheButtonAndOnTheScreen)
{
    std::string words;
    // Each round adds 61 characters, 3660 in all; the first 300 hold nearly five repeats.
    for (int i = 0; i < 60; ++i)
        words += "Could not save \"Data/Profiles.txt\": No space left on device. ";
    // The cases strain different limits: words without a blank test the width, long prose and 80
    // bare line breaks the height, and 100000 characters both.
    const std::string descriptions[] = {"Short", std::string(120, 'x'), words.substr(0, 300), words,
                                        std::string(100000, 'y'), std::string(80, '\n')};
    for (const std::string& description : descriptions)
    {
        // Cut to 40 characters so that a failure does not print the huge descriptions in full.
        SCOPED_TRACE(description.substr(0, 40));
        ErrorMenu error(services, false, description);
        const sf::Text& message = error.GetMessage();
        const sf::Vector2f button = gwix::GetCenter(error.GetButton());
        const float buttonBottom = button.y + gwix::GetHeight(error.GetButton()) / 2.f;
        EXPECT_NEAR(gwix::GetCenterX(message), 512.f, 1.f);
        // Y grows downwards, so the message's top edge must lie at or below the button's bottom
        // edge.
        EXPECT_GE(gwix::GetCenterY(message) - gwix::GetHeight(message) / 2.f, buttonBottom);
        EXPECT_LE(gwix::GetCenterY(message) + gwix::GetHeight(message) / 2.f, 768.f);
        EXPECT_LE(gwix::GetWidth(message), 1024.f);
        EXPECT_GE(message.getCharacterSize(), ErrorMenuDetail::SmallestMessageSize);
        const std::string shown = message.getString().toAnsiString();
        // The opening must stand at position 0 and the closing line must survive unbroken; what
        // remains of the description between them is not checked.
        EXPECT_EQ(0u, shown.find("An error occurred:\n\n   ")) << shown;
        EXPECT_NE(std::string::npos, shown.find("Back to main menu.")) << shown;
    }
    // A short message keeps its size and its lines.
    ErrorMenu error(services, false, "Level file damaged");
    EXPECT_EQ(ErrorMenuDetail::MessageSize, error.GetMessage().getCharacterSize());
}

TEST(ErrorMessageWrapTest, LinesBreakAtBlanksOrInsideAWordTooLong)
{
    // A line fits when it holds at most ten characters.
    const auto fits = [](const sf::String& line) { return line.getSize() <= 10; };
    // In "one two three four", "one two" has 7 characters and adding " three" would make 13, so
    // the line breaks there and the blank is dropped; "three four" fits with exactly 10. Leading
    // blanks and existing line breaks are kept, and 25 letters without a blank split into 10, 10
    // and 5.
    const std::pair<std::string, std::string> cases[] = {
        {"short", "short"},
        {"one two three four", "one two\nthree four"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghij\nklmnopqrst\nuvwxy"},
        {"  indented words here", "  indented\nwords here"},
        {"a\n\nb c d e f g h", "a\n\nb c d e f\ng h"},
        {"exactly ten", "exactly\nten"},
    };
    for (const auto& [text, wrapped] : cases)
        EXPECT_EQ(wrapped, ErrorMenuDetail::WrapLines(text, fits).toAnsiString()) << text;
}
