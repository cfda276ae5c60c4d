/*
 * Hit tests in world coordinates: the window overload maps the live mouse position and passes it
 * to the point overload, which reduces the sprite to two corners for the rectangle test.
 */
#include "gwix/Functions.h"

#include "gwix/DrawableMetrics.h"

#include <SFML/Window/Mouse.hpp>

namespace gwix
{
bool IsMouseOnSprite(const sf::RenderWindow& window, const sf::Sprite& sprite, sf::Vector2f* mouse)
{
    const sf::Vector2f point = window.mapPixelToCoords(sf::Mouse::getPosition(window));
    // Stored before the test, so the caller gets the position on a miss too.
    if (mouse)
        *mouse = point;
    return IsMouseOnSprite(point, sprite);
}

bool IsMouseOnSprite(const sf::Vector2f& point, const sf::Sprite& sprite)
{
    const sf::Vector2f topLeft = sprite.getPosition() - sprite.getOrigin();
    return IsMouseOnRect(point, topLeft, topLeft + GetSize(sprite));
}

bool IsMouseOnRect(const sf::Vector2f& point, const sf::Vector2f& min, const sf::Vector2f& max)
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}
}
