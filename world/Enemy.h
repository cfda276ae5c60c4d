#pragma once

#include "world/Collidable.h"
#include "world/ObjectKinds.h"
#include "world/Weapon.h"

// A creature of one enemy kind: born when its trigger is reached, then it
// walks, jumps and fires by its kind's table row until it dies in one of
// four ways.
class Enemy : public Collidable, public EnemyKind
{
public:
    enum DeathStyle : int
    {
        JumpedOn,
        // Touched by the Titan suit, hit by a player weapon or crushed in a full tile.
        KickedAway,
        // A falling object that reached the ground.
        Landed,
        InAcid
    };

    Enemy(EnemyType type, sf::Vector2f position, bool looksRight);

    // Wakes a waiting enemy (its birth starts) or drops a hanging falling object.
    void Activate();
    void Die(DeathStyle style);
    // Flings a killed enemy; a direction that is not finite is ignored.
    void KickAway(sf::Vector2f velocity);
    void ChangeDirection();
    // True when a shot is due now; kind receives the shot's kind.
    bool FiresWeapon(Weapon::WeaponType& kind);
    sf::Vector2f GetFirePosition() const;

    bool IsFallingObj() const;
    bool IsActive() const;
    bool IsDying() const;
    bool IsAlive() const;
    bool IsDead() const;
    // Only in the frame of death.
    bool IsKilledNow() const;
    bool HasFlyingAbility() const;
    bool IsResistant() const;

    EnemyType GetType() const;
    DeathStyle GetDeathStyle() const;
    short GetScore() const;
    // Where the box lies within the texture cell.
    sf::Vector2f GetRectOffset() const;
    int GetAnimationStep() const;
    // The part of the birth still to come (while being born), else the part of
    // the dying gone (0 while alive).
    float GetLifeState() const;

    sf::IntRect GetTextureRect() const override;
    void Think(bool timeDistorted) override;
    void ReactToWall() override;
    float GetMaxWalkSpeed() const override;
    float GetJumpSpeed() const override;
    float GetWalkInertia() const override;
    bool IsFlying() const override;
    bool TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const override;

private:
    void DoSpecificActions(bool standing);

    EnemyType type;
    DeathStyle deathStyle;
    // Below 0 not yet born, 0 alive, above 0 dying, from EnemyDetail::DeathTime dead.
    long life;
    // Animation and jump counter.
    long animTimer;
    // Frames until the next shot, counting down.
    long fireTimer;
    sf::Vector2f rectOffset;
};

// The velocity of a kick of the given speed along direction (from the kicker
// towards the enemy); a direction without length or with non-finite parts
// kicks straight up.
sf::Vector2f GetKickVelocity(sf::Vector2f direction, float speed);

namespace EnemyDetail
{
constexpr long BirthTime = 20;
constexpr long DeathTime = 30;
constexpr long InitialFireFrames = 50;
// Desynchronised kinds count their fire timer only on draws above this.
constexpr float DesyncFireProbability = 0.32f;
}
