#pragma once

#include "world/Collidable.h"
#include "world/ObjectKinds.h"

// A shot: the player's rockets, rolling bombs and mines, and the enemies'
// arrows, fireballs, dark balls and ufo drops. It flies or rolls, bounces
// when its kind bounces, and dies at walls.
class Weapon : public Collidable, public WeaponKind
{
public:

    Weapon(WeaponType type, sf::Vector2f position, bool looksRight);

    void Die();
    bool IsDead() const;
    WeaponType GetType() const;
    int GetAge() const;
    // Degrees turned so far, kept within [0, 360).
    float GetRotation() const;
    int GetAnimationStep() const;

    sf::IntRect GetTextureRect() const override;
    void Think(bool timeDistorted) override;
    void ReactToWall() override;
    // For a rising fireball its sideways drift; the trails scale with it.
    float GetMaxWalkSpeed() const override;
    float GetJumpSpeed() const override;
    bool IsFlying() const override;

private:
    void DoSpecificActions();

    int age;
    WeaponType type;
    bool dead;
    // Degrees turned; a rising fireball keeps its random drift speed here instead.
    float rotation;
};

