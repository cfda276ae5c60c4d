/*
 * Maps button types and text button styles to rectangles of the menu texture and builds the
 * widgets from them. Picture buttons are described in cells, which GetButtonRectImpl scales to
 * pixels, while text buttons use pixel rectangles directly. Callers place a picture button by its
 * top-left cell, and CreateButton turns that into the centre point it passes on.
 */
#include "shell/Buttons.h"

#include <stdexcept>

using namespace ButtonsDetail;

sf::IntRect GetButtonRectImpl(int x, int y, int w, int h)
{
    // The grid offset applies to the top edge only: the block (5, 7, 4, 1) becomes left 180, top
    // 252 + 176 = 428, width 144 and height 36.
    return sf::IntRect(CellSize * x, CellSize * y + TextureGridTop, CellSize * w, CellSize * h);
}

sf::IntRect GetButtonRect(Buttons::Type type)
{
    switch (type)
    {
    case Buttons::Play: return GetButtonRectImpl(0, 0, 5, 2);
    case Buttons::Credits: return GetButtonRectImpl(5, 7, 4, 1);
    case Buttons::Options: return GetButtonRectImpl(5, 8, 4, 1);
    case Buttons::Highscore: return GetButtonRectImpl(5, 6, 4, 1);
    case Buttons::Spare: return GetButtonRectImpl(0, 2, 5, 2);
    case Buttons::Quit: return GetButtonRectImpl(0, 4, 5, 2);
    case Buttons::NewProfile: return GetButtonRectImpl(5, 0, 5, 2);
    case Buttons::DeleteProfile: return GetButtonRectImpl(5, 2, 5, 2);
    case Buttons::Resume: return GetButtonRectImpl(5, 4, 5, 2);
    case Buttons::Clear: return GetButtonRectImpl(9, 6, 3, 1);
    case Buttons::Confirm: return GetButtonRectImpl(9, 8, 3, 1);
    case Buttons::Cancel: return GetButtonRectImpl(9, 7, 3, 1);
    case Buttons::LeaveLevel: return GetButtonRectImpl(5, 9, 4, 1);
    case Buttons::Back: return GetButtonRectImpl(0, 6, 5, 2);
    case Buttons::Accept: return GetButtonRectImpl(0, 8, 5, 2);
    }
    // Reached only by a number cast to the enum that matches no case; without the throw the
    // function would end without returning a value.
    throw std::logic_error("GetButtonRect: impossible default");
}

sf::IntRect GetTextButtonRect(unsigned style)
{
    switch (style)
    {
    case 0: return sf::IntRect(125, 50, 300, 30);
    case 1: return sf::IntRect(0, 0, 125, 50);
    case 2: return sf::IntRect(0, 50, 125, 50);
    case 3: return sf::IntRect(125, 0, 125, 50);
    case 4: return sf::IntRect(250, 0, 125, 50);
    case 5: return sf::IntRect(216, 137, 180, 30);
    default: throw std::logic_error("Invalid TextButton style");
    }
}

sf::Vector2f GetButtonPosition(unsigned x, unsigned y)
{
    return sf::Vector2f(static_cast<float>(CellSize * x), static_cast<float>(CellSize * y));
}

gwix::Button CreateButton(const sf::Texture& menuTexture, Buttons::Type type, int x, int y)
{
    const sf::IntRect rect = GetButtonRect(type);
    // The size comes from the texture block. Play is 180 by 72 pixels, so at cell (2, 3) its
    // centre is (72 + 90, 108 + 36) = (162, 144).
    const sf::Vector2f centre(CellSize * x + rect.width / 2.f, CellSize * y + rect.height / 2.f);
    return gwix::Button(menuTexture, rect, centre);
}

gwix::TextButton CreateTextButton(const sf::Texture& menuTexture, unsigned style, sf::Vector2f centre,
                                  const sf::Font& font, const sf::String& label, bool centred)
{
    return gwix::TextButton(menuTexture, GetTextButtonRect(style), centre, font, label, centred);
}
