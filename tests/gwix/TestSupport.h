#pragma once

#include "support/SfmlPrinters.h"
#include "support/TestFont.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Mouse.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace gwixtest
{
using testsupport::TestFont;

constexpr unsigned int WindowWidth = 320;
constexpr unsigned int WindowHeight = 240;

// One window for the whole test program: creating windows under Xvfb is slow.
inline sf::RenderWindow& TestWindow()
{
    static sf::RenderWindow window(sf::VideoMode(WindowWidth, WindowHeight), "gwix tests", sf::Style::None);
    return window;
}

// The test window with its default view.
inline sf::RenderWindow& DefaultViewWindow()
{
    sf::RenderWindow& window = TestWindow();
    window.setView(window.getDefaultView());
    return window;
}

// Runs the action with the mouse at the given pixel of the window. The pointer
// belongs to the whole display, which tests running side by side share, so the
// action runs again when the pointer was moved away meanwhile. The action must
// set up whatever it depends on itself.
template <typename Action>
void WithMouseAt(sf::RenderWindow& window, sf::Vector2i pixel, Action action)
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        sf::Mouse::setPosition(pixel, window);
        if (sf::Mouse::getPosition(window) != pixel)
            continue;
        action();
        if (sf::Mouse::getPosition(window) == pixel)
            return;
    }
    ADD_FAILURE() << "the mouse pointer did not stay at " << pixel.x << ", " << pixel.y;
}

// The window's back buffer, read before display.
inline sf::Image ReadBack(sf::RenderWindow& window)
{
    sf::Texture texture;
    const sf::Vector2u size = window.getSize();
    EXPECT_TRUE(texture.create(size.x, size.y));
    texture.update(window);
    return texture.copyToImage();
}

inline sf::Image SolidImage(unsigned int width, unsigned int height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    return image;
}

// Advance of one character in the test font.
inline float Advance(sf::Uint32 c, unsigned int characterSize, bool bold = false)
{
    return TestFont().getGlyph(c, characterSize, bold).advance;
}
}
