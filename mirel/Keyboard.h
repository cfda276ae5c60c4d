#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <string>

namespace mirel
{
// The key's name; sf::Keyboard::Unknown is "Unknown". Names never hold "; " or
// a line break, so they can be stored as record tokens.
std::string toString(sf::Keyboard::Key key);
// Inverse of toString; a name that names no key gives sf::Keyboard::Unknown.
sf::Keyboard::Key toKeyboardKey(const std::string& name);
}
