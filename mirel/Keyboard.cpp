/*
 * Translates between SFML key codes and text through one table, which both directions scan from
 * the top until the first match. Since they share the table, a key added as one row works both
 * ways without further code. Keys and names must each stay unique in it: a repeated name would
 * turn back into the first key that has it, and a second row for a key would never supply its
 * name. Changing a name makes text saved under the old one read back as Unknown.
 */
#include "mirel/Keyboard.h"

#include <iterator>

namespace mirel
{
namespace detail
{
// One row of the table. The name points at a string literal, which lives as long as the program,
// so nothing has to be freed.
struct KeyName
{
    sf::Keyboard::Key key;
    const char* name;
};

// Every key SFML knows, in its own order, named as in SFML's enumeration.
const KeyName KeyNames[] = {
    {sf::Keyboard::A, "A"},
    {sf::Keyboard::B, "B"},
    {sf::Keyboard::C, "C"},
    {sf::Keyboard::D, "D"},
    {sf::Keyboard::E, "E"},
    {sf::Keyboard::F, "F"},
    {sf::Keyboard::G, "G"},
    {sf::Keyboard::H, "H"},
    {sf::Keyboard::I, "I"},
    {sf::Keyboard::J, "J"},
    {sf::Keyboard::K, "K"},
    {sf::Keyboard::L, "L"},
    {sf::Keyboard::M, "M"},
    {sf::Keyboard::N, "N"},
    {sf::Keyboard::O, "O"},
    {sf::Keyboard::P, "P"},
    {sf::Keyboard::Q, "Q"},
    {sf::Keyboard::R, "R"},
    {sf::Keyboard::S, "S"},
    {sf::Keyboard::T, "T"},
    {sf::Keyboard::U, "U"},
    {sf::Keyboard::V, "V"},
    {sf::Keyboard::W, "W"},
    {sf::Keyboard::X, "X"},
    {sf::Keyboard::Y, "Y"},
    {sf::Keyboard::Z, "Z"},
    {sf::Keyboard::Num0, "Num0"},
    {sf::Keyboard::Num1, "Num1"},
    {sf::Keyboard::Num2, "Num2"},
    {sf::Keyboard::Num3, "Num3"},
    {sf::Keyboard::Num4, "Num4"},
    {sf::Keyboard::Num5, "Num5"},
    {sf::Keyboard::Num6, "Num6"},
    {sf::Keyboard::Num7, "Num7"},
    {sf::Keyboard::Num8, "Num8"},
    {sf::Keyboard::Num9, "Num9"},
    {sf::Keyboard::Escape, "Escape"},
    {sf::Keyboard::LControl, "LControl"},
    {sf::Keyboard::LShift, "LShift"},
    {sf::Keyboard::LAlt, "LAlt"},
    {sf::Keyboard::LSystem, "LSystem"},
    {sf::Keyboard::RControl, "RControl"},
    {sf::Keyboard::RShift, "RShift"},
    {sf::Keyboard::RAlt, "RAlt"},
    {sf::Keyboard::RSystem, "RSystem"},
    {sf::Keyboard::Menu, "Menu"},
    {sf::Keyboard::LBracket, "LBracket"},
    {sf::Keyboard::RBracket, "RBracket"},
    {sf::Keyboard::Semicolon, "Semicolon"},
    {sf::Keyboard::Comma, "Comma"},
    {sf::Keyboard::Period, "Period"},
    {sf::Keyboard::Quote, "Quote"},
    {sf::Keyboard::Slash, "Slash"},
    {sf::Keyboard::Backslash, "Backslash"},
    {sf::Keyboard::Tilde, "Tilde"},
    {sf::Keyboard::Equal, "Equal"},
    {sf::Keyboard::Hyphen, "Hyphen"},
    {sf::Keyboard::Space, "Space"},
    {sf::Keyboard::Enter, "Enter"},
    {sf::Keyboard::Backspace, "Backspace"},
    {sf::Keyboard::Tab, "Tab"},
    {sf::Keyboard::PageUp, "PageUp"},
    {sf::Keyboard::PageDown, "PageDown"},
    {sf::Keyboard::End, "End"},
    {sf::Keyboard::Home, "Home"},
    {sf::Keyboard::Insert, "Insert"},
    {sf::Keyboard::Delete, "Delete"},
    {sf::Keyboard::Add, "Add"},
    {sf::Keyboard::Subtract, "Subtract"},
    {sf::Keyboard::Multiply, "Multiply"},
    {sf::Keyboard::Divide, "Divide"},
    {sf::Keyboard::Left, "Left"},
    {sf::Keyboard::Right, "Right"},
    {sf::Keyboard::Up, "Up"},
    {sf::Keyboard::Down, "Down"},
    {sf::Keyboard::Numpad0, "Numpad0"},
    {sf::Keyboard::Numpad1, "Numpad1"},
    {sf::Keyboard::Numpad2, "Numpad2"},
    {sf::Keyboard::Numpad3, "Numpad3"},
    {sf::Keyboard::Numpad4, "Numpad4"},
    {sf::Keyboard::Numpad5, "Numpad5"},
    {sf::Keyboard::Numpad6, "Numpad6"},
    {sf::Keyboard::Numpad7, "Numpad7"},
    {sf::Keyboard::Numpad8, "Numpad8"},
    {sf::Keyboard::Numpad9, "Numpad9"},
    {sf::Keyboard::F1, "F1"},
    {sf::Keyboard::F2, "F2"},
    {sf::Keyboard::F3, "F3"},
    {sf::Keyboard::F4, "F4"},
    {sf::Keyboard::F5, "F5"},
    {sf::Keyboard::F6, "F6"},
    {sf::Keyboard::F7, "F7"},
    {sf::Keyboard::F8, "F8"},
    {sf::Keyboard::F9, "F9"},
    {sf::Keyboard::F10, "F10"},
    {sf::Keyboard::F11, "F11"},
    {sf::Keyboard::F12, "F12"},
    {sf::Keyboard::F13, "F13"},
    {sf::Keyboard::F14, "F14"},
    {sf::Keyboard::F15, "F15"},
    {sf::Keyboard::Pause, "Pause"},
};
}

// Works on the key's value, so SFML's older aliases come out under the newer spelling:
// sf::Keyboard::Return equals Enter and gives "Enter".
std::string toString(sf::Keyboard::Key key)
{
    for (const detail::KeyName& entry : detail::KeyNames)
        if (entry.key == key)
            return entry.name;
    // Reached for sf::Keyboard::Unknown and for any value without a row, so a caller always gets
    // printable text.
    return "Unknown";
}

// The whole name must match, including case: "Num7" and "Numpad7" are different keys, while "a" or
// an empty string matches nothing.
sf::Keyboard::Key toKeyboardKey(const std::string& name)
{
    for (const detail::KeyName& entry : detail::KeyNames)
        if (name == entry.name)
            return entry.key;
    // "Unknown" has no row of its own and ends here too, which makes it survive the trip through
    // toString and back.
    return sf::Keyboard::Unknown;
}
}
