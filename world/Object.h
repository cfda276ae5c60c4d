#pragma once

#include <SFML/Config.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// Root of every game object: the drawing places, cuts and fades objects
// through these four operations alone.
class Object
{
public:
    virtual ~Object();

    // Centre of the object in world pixels.
    virtual sf::Vector2f GetPosition() const = 0;
    virtual sf::Vector2f GetSize() const = 0;
    virtual sf::IntRect GetTextureRect() const = 0;
    virtual sf::Uint8 GetAlpha() const = 0;
};
