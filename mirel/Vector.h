/*
 * Component-wise and length helpers for SFML's 2D vectors. Those that take a root need a
 * TrigonometricTraits specialisation for T; the others need only its arithmetic.
 */
#pragma once

#include "mirel/Trigonometry.h"

#include <SFML/System/Vector2.hpp>

namespace mirel
{
template <typename T>
T dotProduct(const sf::Vector2<T>& a, const sf::Vector2<T>& b)
{
    return a.x * b.x + a.y * b.y;
}

// Enough for comparing lengths, without the root: (3, 4) gives 25, where length gives 5.
template <typename T>
T squaredLength(const sf::Vector2<T>& v)
{
    return dotProduct(v, v);
}

template <typename T>
T length(const sf::Vector2<T>& v)
{
    return TrigonometricTraits<T>::sqrt(squaredLength(v));
}

// Undefined for the zero vector (each coordinate is divided by zero).
template <typename T>
sf::Vector2<T> unitVector(const sf::Vector2<T>& v)
{
    const T len = length(v);
    return sf::Vector2<T>(v.x / len, v.y / len);
}

template <typename T>
sf::Vector2<T> cwiseProduct(const sf::Vector2<T>& a, const sf::Vector2<T>& b)
{
    return sf::Vector2<T>(a.x * b.x, a.y * b.y);
}

// Neither coordinate of b is checked for zero.
template <typename T>
sf::Vector2<T> cwiseQuotient(const sf::Vector2<T>& a, const sf::Vector2<T>& b)
{
    return sf::Vector2<T>(a.x / b.x, a.y / b.y);
}
}
