/*
 * Checks that key codes and key names convert into each other without loss, and that a text naming
 * no key gives Unknown.
 */
#include "mirel/Keyboard.h"

#include <gtest/gtest.h>
#include <set>

TEST(Keyboard, EveryKeyNameRoundTripsAndIsAStorableToken)
{
    std::set<std::string> names;
    for (int k = 0; k < sf::Keyboard::KeyCount; ++k)
    {
        const auto key = static_cast<sf::Keyboard::Key>(k);
        const std::string name = mirel::toString(key);
        SCOPED_TRACE(name);
        EXPECT_NE(name, "Unknown");
        EXPECT_EQ(mirel::toKeyboardKey(name), key);
        // A name holding "; " or a line end could not be told from the separators around it in a
        // stored list.
        EXPECT_EQ(name.find("; "), std::string::npos);
        EXPECT_EQ(name.find('\n'), std::string::npos);
        EXPECT_FALSE(name.empty());
        names.insert(name);
    }
    // The set drops repeated names, so two keys sharing one would leave it smaller than KeyCount.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(sf::Keyboard::KeyCount));
}

TEST(Keyboard, UnknownKey)
{
    EXPECT_EQ(mirel::toString(sf::Keyboard::Unknown), "Unknown");
    EXPECT_EQ(mirel::toKeyboardKey("Unknown"), sf::Keyboard::Unknown);
    EXPECT_EQ(mirel::toKeyboardKey("NoSuchKey"), sf::Keyboard::Unknown);
    EXPECT_EQ(mirel::toKeyboardKey(""), sf::Keyboard::Unknown);
}

TEST(Keyboard, SomeNames)
{
    EXPECT_EQ(mirel::toString(sf::Keyboard::Left), "Left");
    EXPECT_EQ(mirel::toString(sf::Keyboard::Space), "Space");
    EXPECT_EQ(mirel::toString(sf::Keyboard::Num5), "Num5");
    EXPECT_EQ(mirel::toKeyboardKey("Escape"), sf::Keyboard::Escape);
}
