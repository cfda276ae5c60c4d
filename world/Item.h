#pragma once

#include "world/Collidable.h"
#include "world/ItemKind.h"

// A collectable thrown into the level by an opened block or a killed enemy:
// it bounces, slides, lives a fixed time and fades out before it goes.
class Item : public Collidable, public ItemKind
{
public:

    // Thrown upwards from position; a slowed world throws it lower.
    Item(ItemType type, sf::Vector2f position, bool timeDistorted);

    void Die();
    bool IsDead() const;
    ItemType GetType() const;
    long GetAge() const;

    sf::IntRect GetTextureRect() const override;
    sf::Uint8 GetAlpha() const override;
    void Think(bool timeDistorted) override;
    void ReactToWall() override;
    float GetMaxWalkSpeed() const override;
    // The height of the next bounce.
    float GetJumpSpeed() const override;
    float GetWalkAcceleration() const override;
    float GetWalkInertia() const override;
    float GetWalkThreshold() const override;
    bool IsFlying() const override;

private:
    float walkSpeed;
    ItemType type;
    long age;
    bool dead;
};

namespace ItemDetail
{
// Frames an item lives, and the last part of it in which it fades.
constexpr long ExistenceTime = 550;
constexpr long DisappearTime = 100;
}
