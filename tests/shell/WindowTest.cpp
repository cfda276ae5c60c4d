// These tests open windows, so they run on a display (Xvfb in the test script).
#include "shell/Configurator.h"
#include "shell/InputManager.h"

#include "ShellTestSupport.h"
#include "support/FakeInput.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

using Options = Configurator::Options;

namespace
{
// Gives each test an empty Data folder and a captured error stream. A Configurator made in a test
// body is destroyed before these members, so it never outlives the folder.
class WindowTest : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
};
}

TEST_F(WindowTest, ApplyingMakesTheWindowAndRemakesItOnlyForFullscreenOrAntialiasing)
{
    Configurator config;
    sf::RenderWindow& window = config.GetWindow();
    EXPECT_FALSE(window.isOpen());
    config.ApplyOptions(true);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(sf::Vector2u(1024, 768), window.getSize());
    // The system handle tells whether the window was remade: it stays the same as long as the
    // window does.
    const sf::WindowHandle first = window.getSystemHandle();

    // Volume and frame mode can be applied to the open window, so its handle must survive them.
    config.SetValue(Options::MusicVolume, config.GetVolumes(), 25);
    config.SetValue(Options::Framerate, config.GetFrameModes(), Configurator::Fixed);
    config.ApplyOptions(false);
    EXPECT_EQ(first, window.getSystemHandle());
    EXPECT_EQ(Configurator::Fixed, config.GetValue(Options::Framerate, config.GetFrameModes(), true));

    // True forces a new window even though no option has changed since the last call.
    config.ApplyOptions(true);
    const sf::WindowHandle forced = window.getSystemHandle();
    EXPECT_NE(first, forced);

    config.SetValue(Options::Antialiasing, config.GetOnOffModes(), false);
    // SetValue only notes the choice. With true as its last argument GetValue gives the value in
    // force, which stays on until ApplyOptions runs and is off afterwards.
    EXPECT_TRUE(config.GetValue(Options::Antialiasing, config.GetOnOffModes(), true));
    config.ApplyOptions(false);
    EXPECT_NE(forced, window.getSystemHandle());
    EXPECT_FALSE(config.GetValue(Options::Antialiasing, config.GetOnOffModes(), true));
    EXPECT_EQ(0u, window.getSettings().antialiasingLevel);
    // Remaking reopens the same sf::RenderWindow object, so references to it, such as the one an
    // InputManager is given, stay valid.
    EXPECT_EQ(&window, &config.GetWindow());
}

TEST(ConfiguratorDetailTest, FramePacingFollowsTheFrameMode)
{
    using namespace ConfiguratorDetail;
    // A limit of 0 means no limit in SFML. Fixed uses the limit alone, VSync the vertical sync
    // alone, and Dynamic neither, so the two are never combined.
    EXPECT_EQ(40u, FrameLimit(ConfigSettings::Fixed));
    EXPECT_EQ(0u, FrameLimit(ConfigSettings::Dynamic));
    EXPECT_EQ(0u, FrameLimit(ConfigSettings::VSync));
    EXPECT_TRUE(UsesVerticalSync(ConfigSettings::VSync));
    EXPECT_FALSE(UsesVerticalSync(ConfigSettings::Dynamic));
    EXPECT_FALSE(UsesVerticalSync(ConfigSettings::Fixed));
}

TEST(ConfiguratorDetailTest, WindowSettingsFollowFullscreenAndAntialiasing)
{
    using namespace ConfiguratorDetail;
    // The style leaves out sf::Style::Resize, so a player can't drag the window to another size.
    EXPECT_EQ(sf::Style::Close, WindowStyle(false));
    EXPECT_EQ(sf::Style::Close | sf::Style::Fullscreen, WindowStyle(true));
    // The 8 is a request; a driver may grant a lower level. The other context settings keep SFML's
    // defaults.
    EXPECT_EQ(8u, WindowContext(true).antialiasingLevel);
    EXPECT_EQ(0u, WindowContext(false).antialiasingLevel);
    EXPECT_EQ(sf::ContextSettings().majorVersion, WindowContext(true).majorVersion);
    EXPECT_EQ(sf::ContextSettings().depthBits, WindowContext(true).depthBits);
}

TEST_F(WindowTest, MouseEventPixelsAreMappedThroughTheCurrentView)
{
    Configurator config;
    config.ApplyOptions(true);
    sf::RenderWindow& window = config.GetWindow();
    InputManager input(window);
    sf::View view = window.getDefaultView();
    // With the view moved 500 to the right, pixel 100 lies at 600. The same pixel gives 100 again
    // once the default view is back, so the view is read at each call and not kept from
    // construction.
    view.move(500.f, 0.f);
    window.setView(view);
    EXPECT_EQ(sf::Vector2f(600.f, 100.f), input.GetMousePosition(100, 100));
    window.setView(window.getDefaultView());
    EXPECT_EQ(sf::Vector2f(100.f, 100.f), input.GetMousePosition(100, 100));

    sf::Event event;
    // Takes out whatever opening the window has queued. The check after it shows that GetEvent
    // returns false on an empty queue and doesn't wait.
    while (input.GetEvent(event))
    {
    }
    EXPECT_FALSE(input.GetEvent(event));
}

TEST(ConfiguratorDetailTest, FullscreenTakesTheGamesSizeWhereTheScreenOffersIt)
{
    using namespace ConfiguratorDetail;
    const sf::VideoMode desktop(1920, 1080, 24);
    const sf::VideoMode game(1024, 768, 24);
    // In a window the list of modes and the desktop's depth play no part: the list is empty, and
    // the depth is 32 although the desktop has 24.
    EXPECT_EQ(sf::VideoMode(1024, 768, 32), WindowMode(false, {}, desktop));
    // The screen's depth is taken as the screen reports it.
    EXPECT_EQ(game, WindowMode(true, {desktop, game, sf::VideoMode(800, 600, 24)}, desktop));
    // The fallback is the desktop's mode and not the nearest larger one, 1280 by 1024.
    EXPECT_EQ(desktop, WindowMode(true, {desktop, sf::VideoMode(1280, 1024, 24)}, desktop))
        << "no mode of the game's size: the whole screen";
}

TEST_F(WindowTest, AHeldKeyGivesOnePressAlsoInARemadeWindow)
{
    if (!testsupport::HasFakeInput())
        GTEST_SKIP() << "no display or no xdotool";
    Configurator config;
    config.ApplyOptions(true);
    sf::RenderWindow& window = config.GetWindow();
    InputManager input(window);
    // The option menu's Accept after antialiasing was switched.
    config.SetValue(Options::Antialiasing, config.GetOnOffModes(), false);
    // Remakes the window while the InputManager already refers to it, so the press below is read
    // through an input manager older than the window.
    config.ApplyOptions(false);

    sf::Event event;
    // Has to come after the remake, since the pointer is sent to the window's current handle and
    // the keyboard follows it.
    ASSERT_TRUE(testsupport::MovePointer(window, 200, 200));
    while (input.GetEvent(event))
    {
    }
    // Held longer than the server's delay before it repeats a key.
    ASSERT_TRUE(testsupport::Xdotool("keydown f sleep 1.5 keyup f", true));
    int presses = 0;
    int releases = 0;
    sf::Clock clock;
    // The key goes up after about 1.5 seconds, so 2.5 leaves a second to spare and still ends the
    // test if no release arrives. The inner loop empties the queue each time, so repeated presses
    // sent before the release are counted too.
    while (clock.getElapsedTime() < sf::seconds(2.5f) && releases == 0)
    {
        while (input.GetEvent(event))
        {
            presses += event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::F ? 1 : 0;
            releases += event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::F ? 1 : 0;
        }
        sf::sleep(sf::milliseconds(10));
    }
    // The release shows that the key's whole hold was seen; only then does a single press mean
    // that the repeats were held back.
    EXPECT_EQ(1, releases);
    EXPECT_EQ(1, presses);
}
