#pragma once

#include "world/ObjectKinds.h"

#include <SFML/Graphics/Rect.hpp>

// Records of the per-kind logic tables. Rectangles are in pixels of the kind's
// texture, speeds in pixels per frame, intervals in frames.

// How an enemy kind moves.
struct Movement
{
    Movement(float walkSpeed, float jumpSpeed, int jumpInterval);

    float walkSpeed;
    float jumpSpeed;
    // The enemy tries to jump whenever its halved animation counter is a multiple of it.
    int jumpInterval;
    bool flying;
};

// The movement of a flying kind: no jump, no gravity.
struct AirMovement : public Movement
{
    explicit AirMovement(float walkSpeed);
};

// What an enemy kind fires.
struct Arms
{
    Arms(WeaponKind::WeaponType weapon, int interval, float offset, bool desync);

    WeaponKind::WeaponType weapon;
    long interval;
    // Height of the muzzle below the top of the enemy's box.
    float offset;
    // The fire counter skips steps at random, so enemies of the kind drift apart.
    bool desync;
};

struct EnemyData
{
    // The collision box is the whole cell.
    EnemyData(int left, int top, int width, int height, const Movement& movement, const Arms& arms,
              short score, bool resistant);
    EnemyData(int left, int top, int width, int height, const Movement& movement, const Arms& arms,
              short score, const sf::IntRect& collisionRect, bool resistant);

    sf::IntRect textureRect;
    // Box size of the enemy, and where the box lies within its cell.
    sf::IntRect collisionRect;
    float walkSpeed;
    float jumpSpeed;
    long jumpInterval;
    bool flying;
    WeaponKind::WeaponType weapon;
    long fireInterval;
    float fireOffset;
    bool desyncFire;
    // Points for a kill; also the chance of an item drop.
    short score;
    // Cannot be killed by jumping on it.
    bool resistant;
};

struct WeaponData
{
    // Note the argument order differs from the field order.
    WeaponData(int left, int top, int width, int height, float walkSpeed, float jumpSpeed,
               float rotationSpeed, bool flying);

    // Its size is the shot's box size.
    sf::IntRect textureRect;
    float walkSpeed;
    // Speed of the bounce off the ground; 0 never bounces.
    float jumpSpeed;
    bool flying;
    // Degrees turned per frame.
    float rotationSpeed;
};

struct LiftData
{
    LiftData(int left, int top, int width, int height);

    // Its size is the lift's size.
    sf::IntRect textureRect;
};

struct SceneryData
{
    enum AnimationStyle : int
    {
        Static,
        AnimatedSideways,
        AnimatedDownwards,
        WaftingHorizontally,
        WaftingVertically
    };

    SceneryData(int left, int top, int width, int height, AnimationStyle style);

    // The first (or only) cell.
    sf::IntRect textureRect;
    AnimationStyle style;
};
