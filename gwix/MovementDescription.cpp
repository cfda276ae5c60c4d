/*
 * Advances a position or an angle by one step of semi-implicit Euler integration, with the step as
 * the unit of time.
 */
#include "gwix/MovementDescription.h"

namespace gwix
{
TranslationUnit::TranslationUnit(const sf::Vector2f& position, const sf::Vector2f& velocity,
                                 const sf::Vector2f& acceleration)
    : position(position), velocity(velocity), acceleration(acceleration)
{
}

RotationUnit::RotationUnit(float rotation, float speed, float acceleration)
    : rotation(rotation), speed(speed), acceleration(acceleration)
{
}

void ApplyMovement(TranslationUnit& translation)
{
    // From rest with acceleration 2, three steps move by 2, 4 and 6, ending at 12.
    translation.velocity += translation.acceleration;
    translation.position += translation.velocity;
}

void ApplyMovement(RotationUnit& rotation)
{
    rotation.speed += rotation.acceleration;
    rotation.rotation += rotation.speed;
}
}
