#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// Numeric helpers shared by the whole game.

// x + 0.5 rounded down: halves round upwards, also for negative values.
int Round(float x);
float RoundFloat(float x);
// 1, -1 or 0 (also for NaN).
float Sign(float x);
// The lower bound is tested first, so crossed bounds give min for small values.
float Clamp(float value, float min, float max);
sf::Vector2i IntVector(sf::Vector2f vector);
sf::Vector2f FloatVector(sf::Vector2i vector);
sf::Vector2f GetRectSize(const sf::IntRect& rect);
void OffsetRect(sf::IntRect& rect, int dx, int dy);
// a * 255 / b in integer division: turns a counter of span b into an alpha value.
long Quotient(long a, long b);
