#pragma once

// GoogleTest printers for SFML's value types, so that a failed comparison
// shows "(512, 384)" instead of the object's raw bytes. GoogleTest finds them
// by argument-dependent lookup, so they live in SFML's namespace.

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/System/Vector3.hpp>

#include <ostream>

namespace sf
{
// The unary plus shows 8-bit members as numbers, not as characters.
template <typename T>
void PrintTo(const Vector2<T>& vector, std::ostream* out)
{
    *out << "(" << +vector.x << ", " << +vector.y << ")";
}

template <typename T>
void PrintTo(const Vector3<T>& vector, std::ostream* out)
{
    *out << "(" << +vector.x << ", " << +vector.y << ", " << +vector.z << ")";
}

template <typename T>
void PrintTo(const Rect<T>& rect, std::ostream* out)
{
    *out << "{left " << +rect.left << ", top " << +rect.top << ", " << +rect.width << " x " << +rect.height
         << "}";
}

inline void PrintTo(const Color& colour, std::ostream* out)
{
    *out << "rgba(" << +colour.r << ", " << +colour.g << ", " << +colour.b << ", " << +colour.a << ")";
}
}
