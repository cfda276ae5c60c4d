#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>

// Everything in the widget library is placed by its centre. Each placeable type
// has three primitives (GetSize, GetCenter, SetCenter); the one-sided forms below
// are built on them and work for every such type, also gwix::Button and
// gwix::TextBox, whose primitives live with those classes.
namespace gwix
{
// Size of the global bounds: scale and rotation included.
sf::Vector2f GetSize(const sf::Sprite& sprite);
// position - origin + size / 2.
sf::Vector2f GetCenter(const sf::Sprite& sprite);
// Moves the sprite so that GetCenter yields the given point.
void SetCenter(sf::Sprite& sprite, sf::Vector2f center);

// A text is measured by its line boxes, not by its inked pixels: the widest
// line's sum of glyph advances by the number of lines times the line spacing.
// No kerning, letter spacing, outline or scale enters. The text needs a font.
sf::Vector2f GetSize(const sf::Text& text);
sf::Vector2f GetCenter(const sf::Text& text);
void SetCenter(sf::Text& text, sf::Vector2f center);

// Origin := half the texture rectangle, rounded to whole pixels (35 wide gives 18).
void AlignCenter(sf::Sprite& sprite);
// Origin := half the measured text size, rounded to whole pixels.
void AlignCenter(sf::Text& text);

// Mirrors the sprite horizontally (negative x scale) or restores it; the size is kept.
void FlipX(sf::Sprite& sprite, bool flipped);
void FlipY(sf::Sprite& sprite, bool flipped);

// The one-sided forms. Each takes part in overload resolution only for types
// that have the primitives it needs.
template <typename T>
auto GetCenterX(const T& o) -> decltype(GetCenter(o).x)
{
    return GetCenter(o).x;
}

template <typename T>
auto GetCenterY(const T& o) -> decltype(GetCenter(o).y)
{
    return GetCenter(o).y;
}

template <typename T>
auto SetCenterX(T& o, float x) -> decltype(SetCenter(o, GetCenter(o)))
{
    return SetCenter(o, sf::Vector2f(x, GetCenterY(o)));
}

template <typename T>
auto SetCenterY(T& o, float y) -> decltype(SetCenter(o, GetCenter(o)))
{
    return SetCenter(o, sf::Vector2f(GetCenterX(o), y));
}

template <typename T>
auto GetWidth(const T& o) -> decltype(GetSize(o).x)
{
    return GetSize(o).x;
}

template <typename T>
auto GetHeight(const T& o) -> decltype(GetSize(o).y)
{
    return GetSize(o).y;
}

template <typename T>
auto GetBoundingRect(const T& o) -> decltype(GetCenter(o), GetSize(o), sf::FloatRect())
{
    const sf::Vector2f size = GetSize(o);
    const sf::Vector2f topLeft = GetCenter(o) - size / 2.f;
    return sf::FloatRect(topLeft, size);
}

template <typename T>
auto GetLeft(const T& o) -> decltype(GetBoundingRect(o).left)
{
    return GetBoundingRect(o).left;
}

template <typename T>
auto GetTop(const T& o) -> decltype(GetBoundingRect(o).top)
{
    return GetBoundingRect(o).top;
}

template <typename T>
auto GetRight(const T& o) -> decltype(GetBoundingRect(o).left)
{
    const sf::FloatRect rect = GetBoundingRect(o);
    return rect.left + rect.width;
}

template <typename T>
auto GetBottom(const T& o) -> decltype(GetBoundingRect(o).top)
{
    const sf::FloatRect rect = GetBoundingRect(o);
    return rect.top + rect.height;
}

template <typename T>
auto SetLeft(T& o, float left) -> decltype(SetCenterX(o, left))
{
    return SetCenterX(o, left + GetWidth(o) / 2.f);
}

template <typename T>
auto SetRight(T& o, float right) -> decltype(SetCenterX(o, right))
{
    return SetCenterX(o, right - GetWidth(o) / 2.f);
}

template <typename T>
auto SetTop(T& o, float top) -> decltype(SetCenterY(o, top))
{
    return SetCenterY(o, top + GetHeight(o) / 2.f);
}

template <typename T>
auto SetBottom(T& o, float bottom) -> decltype(SetCenterY(o, bottom))
{
    return SetCenterY(o, bottom - GetHeight(o) / 2.f);
}
}
