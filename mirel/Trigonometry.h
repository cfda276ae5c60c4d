#pragma once

#include <SFML/System/Vector2.hpp>
#include <cmath>

namespace mirel
{
// Trigonometry in degrees.
template <typename T>
struct TrigonometricTraits;

template <>
struct TrigonometricTraits<float>
{
    static float pi() { return 3.141592653589793238462643383f; }
    // pi / 180 first, then times the angle, all in float.
    static float degToRad(float degree) { return pi() / 180.f * degree; }
    static float radToDeg(float radian) { return 180.f / pi() * radian; }
    static float sin(float degree) { return std::sin(degToRad(degree)); }
    static float cos(float degree) { return std::cos(degToRad(degree)); }
    static float sqrt(float value) { return std::sqrt(value); }
};

// A vector given by its radius and its angle in degrees.
template <typename T>
struct PolarVector2
{
    T r;
    T phi;

    PolarVector2() : r(), phi() {}
    PolarVector2(T radius, T angle) : r(radius), phi(angle) {}

    operator sf::Vector2<T>() const
    {
        return sf::Vector2<T>(r * TrigonometricTraits<T>::cos(phi), r * TrigonometricTraits<T>::sin(phi));
    }
};
}
