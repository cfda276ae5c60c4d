#pragma once

#include "world/Collidable.h"
#include "world/Item.h"

#include <SFML/Config.hpp>
#include <array>

class Lift;

// The figure the user steers, with the values it carries from level to level,
// its life cycle (invulnerable, vulnerable, dying, dead), its teleport
// sequence, its jump and jetpack rules and the choice of its picture.
class Player : public Collidable
{
public:
    // The suit worn.
    enum SpecialSkill : int
    {
        NoSkill,
        Titan,
        TimeDistortion,
        Jetpack
    };

    struct PlayerState
    {
        PlayerState();
        PlayerState(short lives, short coins, long score, short rockets, short rollingBombs, short mines);

        short lives;
        short energy;
        // Coins collected towards the next life.
        short coins;
        long score;
        // Rockets, rolling bombs and mines, indexed by item kind minus Item::Rocket.
        std::array<short, 3> ammo;
        SpecialSkill skill;
        // Frames the suit still lasts.
        long skillTime;
    };

    // Lives, coins, score and ammunition come from carried; energy and suit start afresh.
    explicit Player(const PlayerState& carried);

    const PlayerState& GetState() const;
    SpecialSkill GetSkill() const;

    bool IsVulnerable() const;
    // Invulnerable after a hurt (not after a respawn).
    bool IsHurt() const;
    // Neither dying nor teleporting.
    bool IsControllable() const;
    bool IsDead() const;
    bool CanClimb() const;
    bool IsUsingJetpack() const;
    bool IsVisible() const;
    long GetTeleportFrames() const;

    // Adds points, up to PlayerDetail::MaxScore.
    void Score(short points);
    // Takes one piece of ammunition for a weapon item kind; false when there is none.
    bool UseWeapon(Item::ItemType kind);
    void CollectItem(Item::ItemType kind);
    // Takes one energy point; true when that killed the player.
    bool Hurt();
    // visible is false for a death in acid, where the figure disappears.
    void Die(bool visible);
    // Brings a dead player back: one life less, fresh energy, no suit, invulnerable.
    void ResetLifeState();
    // Both points are bottom centres; the player keeps its horizontal place at the source.
    void Teleport(sf::Vector2f source, sf::Vector2f target);
    // Called in every frame without a teleporter, so a finished teleport may start again.
    void ResetTeleportState();
    void UseJetpack();
    void ClimbUp();
    void ClimbDown();
    // The jump key is up: a rising jump is cut once.
    void WeakenJumpIntensity();

    // How dark the screen around the player is drawn.
    sf::Uint8 GetDarkness() const;
    // Strength of the red head overlay while invulnerable.
    sf::Uint8 GetHeadColorRed() const;
    // The wind machine's cell shown with the Time Distortion suit.
    sf::IntRect GetExtraSubRect(unsigned frame) const;

    sf::IntRect GetTextureRect() const override;
    void Think(bool timeDistorted) override;
    void ReactToWall() override;
    void ReactToCeiling() override;
    void ApplyMovement(bool timeDistorted) override;
    void ResetMovement() override;
    void ResetCollisionFlags() override;
    bool Jump(float intensity) override;
    float GetMaxWalkSpeed() const override;
    float GetJumpSpeed() const override;
    float GetWalkAcceleration() const override;
    float GetWalkInertia() const override;
    float GetSlopeSpeedY(bool downhill, float speed) const override;
    bool IsFlying() const override;
    bool IsJumping() const override;
    bool TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const override;

    using Collidable::JumpInAnyCase;
    // A forced jump (springs, the bounce off a stomped enemy); jumping says
    // whether releasing the key may still cut it.
    virtual void JumpInAnyCase(float intensity, bool jumping);

private:
    void UpdateTeleport();

    PlayerState state;
    sf::Vector2f teleportTarget;
    sf::Vector2f teleportSource;
    // 0 idle, 1 to 99 teleporting, -1 until the player has left the teleporter.
    long teleportFrames;
    // Below 0 invulnerable, 0 vulnerable, above 0 dying, from DeathTime dead.
    long lifeCounter;
    long walkFrames;
    long idleFrames;
    long ropeCooldown;
    bool hitCeiling;
    bool jumping;
    bool jumpKeyHeld;
    bool usingJetpack;
    bool visible;
    bool respawnProtection;
};

// The horizontal speed relative to the lift ridden, so that riding without walking counts as standing.
float GetRelativeVelX(float vx, const Lift* lift, bool timeDistorted);

namespace PlayerDetail
{
constexpr float WalkSpeed = 3.7f;
constexpr float JumpSpeed = 10.f;
constexpr float WalkAcceleration = 0.5f;
constexpr float WalkInertia = 0.9f;
constexpr float AirInertia = 0.94f;
constexpr long HurtInvTime = 100;
constexpr long RespawnInvTime = 30;
constexpr long DeathTime = 100;
constexpr long TeleportTime = 50;
constexpr long RopeCooldownTime = 9;
constexpr short CoinToLifeAmount = 50;
constexpr short MaxEnergy = 3;
// The highest lives, score and ammunition counts a player can carry: play
// stops adding there, so no run of the game ever overflows them, and a
// profile holding more was not written by the game.
constexpr short MaxLives = 999;
constexpr long MaxScore = 999999999;
constexpr short MaxAmmo = 999;
// Duration of suits 1 to 3, indexed by skill - 1.
extern const std::array<long, 3> MaxSkillTime;
}
