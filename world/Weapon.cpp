/*
 * Runs a shot from a table of values per type. Each Think ages it, turns it, applies the rules of
 * special types and then starts a jump for types that have a jump speed. Die only sets a flag,
 * which the owner reads through IsDead. The speed and flying getters answer from the same table,
 * except for the drift of a rising fireball.
 */
#include "world/Weapon.h"

#include "world/AnimationData.h"
#include "world/Helpers.h"
#include "world/LogicData.h"
#include "mirel/Random.h"

#include <cmath>

namespace
{
const WeaponData& DataOf(Weapon::WeaponType type)
{
    return WeaponDetail::Data.at(static_cast<std::size_t>(type));
}

const float RisingFireballThrowSpeed = -13.f;
const float RisingFireballMaxDrift = 0.6f;
const float DistortedJumpIntensity = 0.6f;
}

Weapon::Weapon(WeaponType type, sf::Vector2f position, bool looksRight)
    : Collidable(position, GetRectSize(DataOf(type).textureRect), looksRight), age(0), type(type), dead(false),
      rotation(0.f)
{
    // Only lasts until the first ResetMovement; from then on the shot walks by itself.
    const float speed = DataOf(type).walkSpeed;
    velocity.x = looksRight ? speed : -speed;
}

void Weapon::Die()
{
    dead = true;
}

bool Weapon::IsDead() const
{
    return dead;
}

Weapon::WeaponType Weapon::GetType() const
{
    return type;
}

int Weapon::GetAge() const
{
    return age;
}

float Weapon::GetRotation() const
{
    return rotation;
}

int Weapon::GetAnimationStep() const
{
    return WeaponDetail::Animations[type].GetStep(static_cast<unsigned>(age));
}

sf::IntRect Weapon::GetTextureRect() const
{
    sf::IntRect rect = DataOf(type).textureRect;
    // Animation frames lie below one another: step 2 of a 16 pixel high frame starts 32 pixels
    // lower.
    OffsetRect(rect, 0, GetAnimationStep() * rect.height);
    return rect;
}

void Weapon::Think(bool timeDistorted)
{
    ++age;
    const float rotationSpeed = DataOf(type).rotationSpeed;
    // Kept modulo a full turn so that a long-rolling bomb keeps its precision.
    if (rotationSpeed != 0.f)
        rotation = std::fmod(rotation + rotationSpeed, 360.f);
    DoSpecificActions();
    if (DataOf(type).jumpSpeed != 0.f)
        Jump(timeDistorted ? DistortedJumpIntensity : 1.f);
}

void Weapon::DoSpecificActions()
{
    // Think has already counted up from 0, so age 1 means the first Think, and the throw happens
    // once.
    if (type == RisingFireball && age == 1)
    {
        looksRight = mirel::random(0, 1) != 0;
        // GetMaxWalkSpeed hands this value out as the walking speed. A rotationSpeed other than 0
        // for this type would alter the drift with each Think.
        rotation = mirel::random(0.0f, RisingFireballMaxDrift);
        velocity.y = RisingFireballThrowSpeed;
    }
    if ((type == RisingFireball || type == UfoDrop || type == UfoDrop2) && IsStanding(*this))
        Die();
}

void Weapon::ReactToWall()
{
    Die();
}

float Weapon::GetMaxWalkSpeed() const
{
    if (type == RisingFireball)
        return rotation;
    return DataOf(type).walkSpeed;
}

float Weapon::GetJumpSpeed() const
{
    return DataOf(type).jumpSpeed;
}

bool Weapon::IsFlying() const
{
    return DataOf(type).flying;
}
