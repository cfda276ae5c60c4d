#include "world/Item.h"

#include "world/Helpers.h"
#include "mirel/Random.h"

#include <algorithm>

namespace
{
// Throws are lower while the world is slowed.
const float DistortedThrowFactor = 0.6f;
const float DefaultThrowSpeed = -6.f;

bool IsCoin(Item::ItemType type)
{
    return type == Item::Coin;
}
}

Item::Item(ItemType type, sf::Vector2f position, bool timeDistorted)
    : Collidable(position, sf::Vector2f(25.f, 25.f), true), walkSpeed(0.f), type(type), age(0), dead(false)
{
    velocity.y = DefaultThrowSpeed;
    switch (type)
    {
    case Coin:
        looksRight = mirel::random(0, 1) != 0;
        walkSpeed = mirel::random(0.0f, 4.0f);
        velocity.y = mirel::random(-9.0f, -4.0f);
        break;
    case Life:
    case Energy:
        looksRight = mirel::random(0, 1) != 0;
        walkSpeed = 2.f;
        break;
    default:
        break;
    }
    if (timeDistorted)
        velocity *= DistortedThrowFactor;
}

void Item::Die()
{
    dead = true;
}

bool Item::IsDead() const
{
    return dead;
}

Item::ItemType Item::GetType() const
{
    return type;
}

long Item::GetAge() const
{
    return age;
}

sf::IntRect Item::GetTextureRect() const
{
    // Coins spin through thirteen cells of the special tiles texture, two frames each.
    if (IsCoin(type))
        return sf::IntRect(401, 6 + 36 * static_cast<int>((age / 2) % 13), 25, 25);
    return sf::IntRect((type % 6) * 25, 102 + (type / 6) * 26, 25, 25);
}

sf::Uint8 Item::GetAlpha() const
{
    using namespace ItemDetail;
    if (age < ExistenceTime - DisappearTime)
        return 255;
    const long alpha = Quotient(ExistenceTime - age, DisappearTime);
    return static_cast<sf::Uint8>(std::clamp(alpha, 0L, 255L));
}

void Item::Think(bool)
{
    // Items age at full speed even in a slowed world.
    ++age;
    if (age >= ItemDetail::ExistenceTime)
        Die();
    Jump(1.f);
}

void Item::ReactToWall()
{
    looksRight = !looksRight;
}

float Item::GetMaxWalkSpeed() const
{
    return walkSpeed;
}

float Item::GetJumpSpeed() const
{
    if (type == Life)
        return 0.f;
    if (type == Energy)
        return 4.f;
    // The bounces die down over the item's first 153 frames.
    const float speed = static_cast<float>(ItemDetail::ExistenceTime - 3 * age) * 6.f /
                        static_cast<float>(ItemDetail::ExistenceTime);
    return speed <= 1.f ? 0.f : speed;
}

float Item::GetWalkAcceleration() const
{
    // A coin gets its push only in its first two frames and then slides.
    if (IsCoin(type) && age > 1)
        return 0.f;
    return walkSpeed;
}

float Item::GetWalkInertia() const
{
    return IsCoin(type) ? 0.99f : 1.f;
}

float Item::GetWalkThreshold() const
{
    return 0.1f;
}

bool Item::IsFlying() const
{
    return false;
}
