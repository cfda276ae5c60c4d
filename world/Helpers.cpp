/*
 * Rounding, clamping and conversions between integer and float geometry, as free functions without
 * state. IntVector sends both coordinates through Round, so (-2.5, 7.5) becomes (-2, 8).
 */
#include "world/Helpers.h"

#include <cmath>

int Round(float x)
{
    const float shifted = x + 0.5f;
    return static_cast<int>(std::floor(shifted));
}

float RoundFloat(float x)
{
    const float shifted = x + 0.5f;
    return std::floor(shifted);
}

float Sign(float x)
{
    if (x > 0.f)
        return 1.f;
    if (x < 0.f)
        return -1.f;
    return 0.f;
}

float Clamp(float value, float min, float max)
{
    // A NaN value fails both tests and is returned as it is.
    if (min > value)
        return min;
    if (value > max)
        return max;
    return value;
}

sf::Vector2i IntVector(sf::Vector2f vector)
{
    return sf::Vector2i(Round(vector.x), Round(vector.y));
}

sf::Vector2f FloatVector(sf::Vector2i vector)
{
    return sf::Vector2f(static_cast<float>(vector.x), static_cast<float>(vector.y));
}

sf::Vector2f GetRectSize(const sf::IntRect& rect)
{
    return sf::Vector2f(static_cast<float>(rect.width), static_cast<float>(rect.height));
}

void OffsetRect(sf::IntRect& rect, int dx, int dy)
{
    rect.left += dx;
    rect.top += dy;
}

long Quotient(long a, long b)
{
    // Multiplying first keeps the fraction: 50 of 100 gives 127, where 50 / 100 alone would be 0.
    // b must not be zero.
    return a * 255 / b;
}
