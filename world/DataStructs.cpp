/*
 * Constructors that turn the literal values of the logic tables into records, without checking
 * them. An enemy row is put together from a Movement and an Arms, whose fields EnemyData copies
 * flat into its own, so the two helpers need not outlive the call. The other records take their
 * values directly, with each rectangle given as left, top, width and height.
 */
#include "world/DataStructs.h"

#include "world/Globals.h"

Movement::Movement(float walkSpeed, float jumpSpeed, int jumpInterval)
    : walkSpeed(walkSpeed), jumpSpeed(jumpSpeed), jumpInterval(jumpInterval), flying(false)
{
}

AirMovement::AirMovement(float walkSpeed) : Movement(walkSpeed, 0.f, Infinity)
{
    // Movement's constructor sets this to false, and a derived class cannot name a base member in
    // its initialiser list.
    flying = true;
}

Arms::Arms(WeaponKind::WeaponType weapon, int interval, float offset, bool desync)
    : weapon(weapon), interval(interval), offset(offset), desync(desync)
{
}

// A 32 by 48 cell gets the collision rectangle (0, 0, 32, 48).
EnemyData::EnemyData(int left, int top, int width, int height, const Movement& movement,
                     const Arms& arms, short score, bool resistant)
    : EnemyData(left, top, width, height, movement, arms, score, sf::IntRect(0, 0, width, height),
                resistant)
{
}

EnemyData::EnemyData(int left, int top, int width, int height, const Movement& movement,
                     const Arms& arms, short score, const sf::IntRect& collisionRect, bool resistant)
    : textureRect(left, top, width, height),
      collisionRect(collisionRect),
      walkSpeed(movement.walkSpeed),
      jumpSpeed(movement.jumpSpeed),
      jumpInterval(movement.jumpInterval),
      flying(movement.flying),
      weapon(arms.weapon),
      fireInterval(arms.interval),
      fireOffset(arms.offset),
      desyncFire(arms.desync),
      score(score),
      resistant(resistant)
{
}

WeaponData::WeaponData(int left, int top, int width, int height, float walkSpeed, float jumpSpeed,
                       float rotationSpeed, bool flying)
    : textureRect(left, top, width, height),
      walkSpeed(walkSpeed),
      jumpSpeed(jumpSpeed),
      flying(flying),
      rotationSpeed(rotationSpeed)
{
}

LiftData::LiftData(int left, int top, int width, int height) : textureRect(left, top, width, height)
{
}

SceneryData::SceneryData(int left, int top, int width, int height, AnimationStyle style)
    : textureRect(left, top, width, height), style(style)
{
}
