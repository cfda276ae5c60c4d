#pragma once

#include "shell/MenuServices.h"

#include "gwix/Button.h"
#include "gwix/TextButton.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

// The picture buttons of the menus. Each is a block of 36-pixel cells of the
// menu texture; menus place them on a 36-pixel grid of the screen.
namespace Buttons
{
enum Type
{
    Play = 0,
    Credits = 1,
    Options = 2,
    Highscore = 3,
    Spare = 4,
    Quit = 5,
    NewProfile = 6,
    DeleteProfile = 7,
    Resume = 8,
    Clear = 9,
    Confirm = 10,
    Cancel = 11,
    LeaveLevel = 12,
    Back = 13,
    Accept = 14
};
}

namespace ButtonsDetail
{
// Side of a cell, on the texture and on the screen.
constexpr int CellSize = 36;
// The cells of the menu texture start this far down.
constexpr int TextureGridTop = 176;
}

// The texture rectangle of the cell block (x, y, w, h).
sf::IntRect GetButtonRectImpl(int x, int y, int w, int h);
// Throws std::logic_error for a value that is no button.
sf::IntRect GetButtonRect(Buttons::Type type);
// The background of a text button of the given style (0 to 5); throws
// std::logic_error for any other style.
sf::IntRect GetTextButtonRect(unsigned style);
// The top-left corner of screen cell (x, y).
sf::Vector2f GetButtonPosition(unsigned x, unsigned y);

// A button whose top-left corner lies on screen cell (x, y). The texture must
// outlive the button.
gwix::Button CreateButton(const sf::Texture& menuTexture, Buttons::Type type, int x, int y);
// The same on the game's menu texture, as the graphic manager holds it.
inline gwix::Button CreateButton(Buttons::Type type, int x, int y)
{
    return CreateButton(GetGameMenuServices().GetMenuTexture(), type, x, y);
}

// A text button of the given style centred at the point.
gwix::TextButton CreateTextButton(const sf::Texture& menuTexture, unsigned style, sf::Vector2f centre,
                                  const sf::Font& font, const sf::String& label, bool centred);
