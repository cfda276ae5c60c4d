#pragma once

#include "gwix/MovementDescription.h"

#include <SFML/Graphics/Color.hpp>

namespace gwix
{
namespace detail
{
// A short-lived textured square that moves, spins and fades from its start
// colour to its end colour over its lifetime (in logic steps).
class Particle
{
public:
    // A lifetime of 0 or less makes a particle that is dead at once.
    Particle(int lifetime, const sf::Color& start, const sf::Color& end, const TranslationUnit& translation,
             const RotationUnit& rotation);

    // One step: move, count down, recolour. The update that brings the remaining
    // lifetime to 0 gives exactly the end colour.
    void Update();
    // The same, shifting the position by the offset after the movement.
    void Update(const sf::Vector2f& offset);

    bool IsDead() const;

    // Draws the particle as a quad of the given half size around its position,
    // turned by its rotation. Needs the particle system's OpenGL state.
    void Render(float halfWidth, float halfHeight) const;

    const TranslationUnit& GetTranslation() const;
    const RotationUnit& GetRotation() const;
    int GetLifetime() const;
    int GetRemainingLifetime() const;
    // Opaque black until the first update.
    const sf::Color& GetColor() const;

private:
    void CountDown();

    TranslationUnit mTranslation;
    RotationUnit mRotation;
    int mLifetime;
    int mRemaining;
    sf::Color mStart;
    sf::Color mEnd;
    sf::Color mColor;
};
}
}
