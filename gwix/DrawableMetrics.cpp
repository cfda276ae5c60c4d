/*
 * Measures, centres and mirrors sprites and texts. SetCenter moves an object by the gap between
 * the wanted centre and the one GetCenter computes, leaving the origin alone, while AlignCenter
 * changes the origin and leaves the position alone. Text sizes come from font metrics, not from
 * the drawn outline.
 */
#include "gwix/DrawableMetrics.h"

#include <SFML/Graphics/Font.hpp>

#include <algorithm>
#include <cmath>

namespace gwix
{
namespace
{
// Halves go upwards, as everywhere else the widgets round.
float RoundHalfUp(float value)
{
    // 2.5 becomes 3 and -2.5 becomes -2, where std::round would give -3.
    return std::floor(value + 0.5f);
}

sf::Vector2f RoundedHalf(sf::Vector2f size)
{
    return sf::Vector2f(RoundHalfUp(size.x / 2.f), RoundHalfUp(size.y / 2.f));
}
}

sf::Vector2f GetSize(const sf::Sprite& sprite)
{
    // Global bounds include the sprite's scale, so an enlarged sprite reports its enlarged size.
    const sf::FloatRect bounds = sprite.getGlobalBounds();
    return sf::Vector2f(bounds.width, bounds.height);
}

sf::Vector2f GetCenter(const sf::Sprite& sprite)
{
    return sprite.getPosition() - sprite.getOrigin() + GetSize(sprite) / 2.f;
}

void SetCenter(sf::Sprite& sprite, sf::Vector2f center)
{
    sprite.move(center - GetCenter(sprite));
}

sf::Vector2f GetSize(const sf::Text& text)
{
    const sf::Font* font = text.getFont();
    // Without a font nothing can be measured, so the size is zero and the centre falls back to
    // position minus origin.
    if (!font)
        return sf::Vector2f();

    const unsigned int characterSize = text.getCharacterSize();
    const bool bold = (text.getStyle() & sf::Text::Bold) != 0;

    // The appended line break closes the last line, so every text has at least
    // one line and a trailing line break adds an empty one.
    sf::String string = text.getString();
    string += '\n';

    float lineWidth = 0.f;
    float widest = 0.f;
    unsigned int lines = 0;
    for (sf::Uint32 c : string)
    {
        if (c == '\n')
        {
            ++lines;
            widest = std::max(widest, lineWidth);
            lineWidth = 0.f;
        }
        else
        {
            lineWidth += font->getGlyph(c, characterSize, bold).advance;
        }
    }
    // Height counts lines, not ink: an empty text has width 0 and the height of one line, and
    // "a\n" has two.
    return sf::Vector2f(widest, static_cast<float>(lines) * font->getLineSpacing(characterSize));
}

sf::Vector2f GetCenter(const sf::Text& text)
{
    return text.getPosition() - text.getOrigin() + GetSize(text) / 2.f;
}

void SetCenter(sf::Text& text, sf::Vector2f center)
{
    text.move(center - GetCenter(text));
}

void AlignCenter(sf::Sprite& sprite)
{
    // The origin is set in unscaled coordinates, so the local bounds are the right ones at any
    // scale. A width of 51 gives an origin of 26.
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sprite.setOrigin(RoundedHalf(sf::Vector2f(bounds.width, bounds.height)));
}

void AlignCenter(sf::Text& text)
{
    text.setOrigin(RoundedHalf(GetSize(text)));
}

void FlipX(sf::Sprite& sprite, bool flipped)
{
    const sf::Vector2f scale = sprite.getScale();
    // Dropping the old sign makes the call set a direction instead of toggling it: 1.05 becomes
    // -1.05 and stays so when repeated. The mirroring happens about the origin.
    const float x = std::fabs(scale.x);
    sprite.setScale(flipped ? -x : x, scale.y);
}

void FlipY(sf::Sprite& sprite, bool flipped)
{
    const sf::Vector2f scale = sprite.getScale();
    const float y = std::fabs(scale.y);
    sprite.setScale(scale.x, flipped ? -y : y);
}
}
