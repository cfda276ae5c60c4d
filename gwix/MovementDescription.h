#pragma once

#include <SFML/System/Vector2.hpp>

namespace gwix
{
// Linear movement: pixels, pixels per step and pixels per step squared.
struct TranslationUnit
{
    TranslationUnit(const sf::Vector2f& position, const sf::Vector2f& velocity, const sf::Vector2f& acceleration);

    sf::Vector2f position;
    sf::Vector2f velocity;
    sf::Vector2f acceleration;
};

// Spin: degrees, degrees per step and degrees per step squared.
struct RotationUnit
{
    RotationUnit(float rotation, float speed, float acceleration);

    float rotation;
    float speed;
    float acceleration;
};

// One step: the speed takes the acceleration first, then the position the speed.
void ApplyMovement(TranslationUnit& translation);
void ApplyMovement(RotationUnit& rotation);
}
