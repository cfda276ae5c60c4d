/*
 * Lets menus run in tests without a window. FakeServices takes the place of the menus' services: a
 * test queues events built by the helpers below and sets the mouse, the menu pulls those events
 * through GetEvent and draws through Draw and DrawNative, and the test then reads what was
 * recorded. Records pile up until ClearDrawn is called, so a test that looks at a single frame
 * clears them first. Font and texture are shared by all instances, while profiles, counters and
 * lists belong to one.
 */
#pragma once

#include "support/SfmlPrinters.h"
#include "support/TestFont.h"

#include "shell/MenuServices.h"
#include "shell/ProfileManager.h"
#include "shell/Title.h"

#include "gwix/Button.h"
#include "gwix/DrawableMetrics.h"
#include "gwix/InputField.h"
#include "gwix/TextButton.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace menutest
{
using testsupport::TestFont;

// A plain stand-in of the menu texture, as large as the game's.
inline const sf::Texture& TestMenuTexture()
{
    // Built on the first call and kept until the program ends, so sprites may go on pointing at
    // it. A failed load marks the test as failed but still hands back a texture, so the reference
    // is valid either way.
    static const std::unique_ptr<sf::Texture> texture = [] {
        auto t = std::make_unique<sf::Texture>();
        sf::Image image;
        image.create(512, 640, sf::Color(90, 90, 90));
        if (!t->loadFromImage(image))
            ADD_FAILURE() << "no texture";
        return t;
    }();
    return *texture;
}

inline sf::Event Closed()
{
    sf::Event event;
    event.type = sf::Event::Closed;
    return event;
}

// Coordinates lose their fraction: a point at 10.9 arrives as 10, so aim inside a button and not
// at its very edge.
inline sf::Event Press(sf::Vector2f point, sf::Mouse::Button button = sf::Mouse::Left)
{
    sf::Event event;
    event.type = sf::Event::MouseButtonPressed;
    event.mouseButton.button = button;
    event.mouseButton.x = static_cast<int>(point.x);
    event.mouseButton.y = static_cast<int>(point.y);
    return event;
}

inline sf::Event Key(sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key.code = key;
    // An sf::Event starts with indeterminate contents, so the modifiers are cleared here;
    // otherwise a menu that reads them could see a random Shift or Control.
    event.key.alt = event.key.control = event.key.shift = event.key.system = false;
    return event;
}

inline sf::Event Typed(sf::Uint32 code)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = code;
    return event;
}

// The menus' services without a window: events come from a queue, the mouse
// stands where the test puts it (window pixels equal view coordinates), the
// profiles live in the test's working directory, and every call is counted.
class FakeServices : public MenuServices
{
public:
    const sf::Font& GetFont() override { return TestFont(); }
    const sf::Texture& GetMenuTexture() override { return TestMenuTexture(); }
    unsigned GetScreenWidth() override { return 1024; }

    // Hands out each queued event once, in order. On an empty queue it returns false and leaves
    // the caller's event as it was, which ends a polling loop.
    bool GetEvent(sf::Event& event) override
    {
        if (events.empty())
            return false;
        event = events.front();
        events.pop_front();
        return true;
    }
    sf::Vector2f GetMousePosition() override { return mouse; }
    sf::Vector2f GetMousePosition(int x, int y) override
    {
        return sf::Vector2f(static_cast<float>(x), static_cast<float>(y));
    }

    ProfileManager& GetProfileMgr() override { return profiles; }

    float GetPreloadProgress() override { return progress; }
    void ApplyAudioConfig() override { ++audioConfigs; }
    void StartVictoryMusic() override { ++musicStarts; }
    void StopMusic() override { ++musicStops; }

    void ShowMouse(bool visible) override { mouseShown = visible; }
    void ResetView() override { ++viewResets; }
    void PrepareScreenView() override { calls.push_back("screen view"); }
    void ClearToMenuColor() override { calls.push_back("clear"); }

    // Buttons and texts go to lists of their own and the rest to calls, so the order between a
    // button and a title is not recorded.
    void Draw(gwix::Button& button) override { drawnButtons.push_back(gwix::GetCenter(button)); }
    void Draw(gwix::TextButton& button) override { drawnTextButtons.push_back(button.GetString()); }
    void Draw(gwix::InputField&) override { calls.push_back("field"); }
    void Draw(Title& title, sf::Uint8 alpha) override
    {
        // The alpha is stored in the caller's own title, where a test can read it back afterwards.
        title.SetAlpha(alpha);
        calls.push_back("title");
    }
    void DrawNative(const sf::Sprite&) override { calls.push_back("sprite"); }
    void DrawNative(const sf::Text& text) override { drawnTexts.push_back(text.getString()); }
    void DrawNative(const mirel::BigSprite&) override { calls.push_back("picture"); }

    // Queues the events for the next logic step.
    void Queue(std::initializer_list<sf::Event> list) { events.insert(events.end(), list); }
    // Empties the drawing records alone; counters, queued events, mouse position and profiles
    // stay.
    void ClearDrawn()
    {
        drawnButtons.clear();
        drawnTextButtons.clear();
        drawnTexts.clear();
        calls.clear();
    }

    std::deque<sf::Event> events;
    // Far outside the 1024 pixel wide screen, so no button lies under the mouse until a test moves
    // it.
    sf::Vector2f mouse{-1000.f, -1000.f};
    ProfileManager profiles;
    float progress = 1.f;
    int audioConfigs = 0;
    int musicStarts = 0;
    int musicStops = 0;
    int viewResets = 0;
    bool mouseShown = false;
    std::vector<sf::Vector2f> drawnButtons;
    std::vector<sf::String> drawnTextButtons;
    std::vector<sf::String> drawnTexts;
    std::vector<std::string> calls;
};

inline std::vector<std::string> Labels(const std::vector<gwix::TextButton>& buttons)
{
    std::vector<std::string> labels;
    for (const gwix::TextButton& button : buttons)
        labels.push_back(button.GetString().toAnsiString());
    return labels;
}
}
