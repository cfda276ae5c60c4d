#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>

namespace gwix
{
// Whether the mouse lies on the sprite's box, borders included. The mouse is
// mapped through the window's current view; the mapped position is stored
// through `mouse` unless it is null. The box starts at position - origin
// (rotation ignored, origin unscaled) and has the sprite's scaled global size.
bool IsMouseOnSprite(const sf::RenderWindow& window, const sf::Sprite& sprite, sf::Vector2f* mouse);

// The same test for a point already in world coordinates.
bool IsMouseOnSprite(const sf::Vector2f& point, const sf::Sprite& sprite);

// min.x <= point.x <= max.x and min.y <= point.y <= max.y.
bool IsMouseOnRect(const sf::Vector2f& point, const sf::Vector2f& min, const sf::Vector2f& max);
}
