#pragma once

#include <SFML/Graphics/Font.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport
{
// The tests' font: a free font from the Debian package fonts-dejavu-core.
inline constexpr const char* TestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font loaded once per test program.
inline const sf::Font& TestFont()
{
    static const std::unique_ptr<sf::Font> font = [] {
        auto f = std::make_unique<sf::Font>();
        if (!f->loadFromFile(TestFontPath))
            ADD_FAILURE() << "DejaVuSans.ttf missing: install fonts-dejavu-core";
        return f;
    }();
    return *font;
}
}
