/*
 * Runs an enemy through waiting, birth, life and dying on the single counter life, and reads what
 * is particular to a kind from its table row. Activate moves the counter off its waiting value,
 * Think counts it up to 0, where the enemy jumps and fires, and Die sets it to 1, from where Think
 * counts on to the end. Think would count a waiting enemy on too, so callers have to ask IsActive
 * first.
 */
#include "world/Enemy.h"

#include "world/AnimationData.h"
#include "world/Helpers.h"
#include "world/LogicData.h"
#include "mirel/Random.h"
#include "mirel/Vector.h"

#include <cmath>

namespace
{
const EnemyData& DataOf(Enemy::EnemyType type)
{
    return EnemyDetail::Data.at(static_cast<std::size_t>(type));
}

// Hanging falling objects wait here instead of at the start of a birth.
const long HangingLife = -1;
// A dead enemy is not held back by its kind's speed, so a kick keeps its force.
const float UnlimitedSpeed = 1e10f;
const float DistortedJumpIntensity = 0.6f;
}

// The fire timer starts at 50 and loses 2 per frame, so the first shot is due after 25 frames of
// life, or 50 under time distortion, and later if the kind skips steps.
Enemy::Enemy(EnemyType type, sf::Vector2f position, bool looksRight)
    : Collidable(position, GetRectSize(DataOf(type).collisionRect), looksRight), type(type), deathStyle(JumpedOn),
      life(type == FallingObj ? HangingLife : -EnemyDetail::BirthTime), animTimer(-50),
      fireTimer(EnemyDetail::InitialFireFrames),
      rectOffset(static_cast<float>(DataOf(type).collisionRect.left),
                 static_cast<float>(DataOf(type).collisionRect.top))
{
}

void Enemy::Activate()
{
    // A second call has no effect: neither a life of -19 nor a falling object's 0 passes these
    // tests.
    if (IsFallingObj() && life == HangingLife)
        life = 0;
    else if (life <= -EnemyDetail::BirthTime)
        life = -EnemyDetail::BirthTime + 1;
}

void Enemy::Die(DeathStyle style)
{
    deathStyle = style;
    life = 1;
    velocity.x = 0.f;
}

void Enemy::KickAway(sf::Vector2f kick)
{
    if (!std::isfinite(kick.x) || !std::isfinite(kick.y))
        return;
    // Die clears only velocity.x, so the kick survives whether it comes before or after Die.
    walkVelocity.x = kick.x;
    velocity.y = kick.y;
}

void Enemy::ChangeDirection()
{
    looksRight = !looksRight;
}

// Asking uses up the shot, because the timer is rearmed at once. An interval of 40 sets it to 80,
// which lasts 40 frames at 2 per frame. An unarmed kind rearms as well but gets false.
bool Enemy::FiresWeapon(Weapon::WeaponType& kind)
{
    if (fireTimer > 0)
        return false;
    // The counter runs down by 2 per frame at normal speed.
    fireTimer = 2L * DataOf(type).fireInterval;
    kind = DataOf(type).weapon;
    return kind != NoWeapon;
}

sf::Vector2f Enemy::GetFirePosition() const
{
    return sf::Vector2f(GetMidX(), GetTop() + DataOf(type).fireOffset);
}

bool Enemy::IsFallingObj() const
{
    return type == FallingObj;
}

bool Enemy::IsActive() const
{
    return life > -EnemyDetail::BirthTime;
}

bool Enemy::IsDying() const
{
    return life > 0;
}

bool Enemy::IsAlive() const
{
    // For other kinds -1 is the last frame of birth, so it counts as alive only for a falling
    // object.
    return life == 0 || (IsFallingObj() && life == HangingLife);
}

bool Enemy::IsDead() const
{
    return life >= EnemyDetail::DeathTime;
}

bool Enemy::IsKilledNow() const
{
    return life == 1;
}

bool Enemy::HasFlyingAbility() const
{
    return DataOf(type).flying;
}

bool Enemy::IsResistant() const
{
    return DataOf(type).resistant;
}

Enemy::EnemyType Enemy::GetType() const
{
    return type;
}

Enemy::DeathStyle Enemy::GetDeathStyle() const
{
    return deathStyle;
}

short Enemy::GetScore() const
{
    return DataOf(type).score;
}

sf::Vector2f Enemy::GetRectOffset() const
{
    return rectOffset;
}

int Enemy::GetAnimationStep() const
{
    return EnemyDetail::Animations[type].GetStep(static_cast<unsigned>(animTimer / 2));
}

float Enemy::GetLifeState() const
{
    if (life < 0)
        return static_cast<float>(-life) / static_cast<float>(EnemyDetail::BirthTime);
    return static_cast<float>(life) / static_cast<float>(EnemyDetail::DeathTime);
}

sf::IntRect Enemy::GetTextureRect() const
{
    // A dying falling object runs through steps 0 to 6: life 15 gives 15 * 7 / 30 = 3 and life 29
    // gives 6.
    int step = 0;
    // Kinds 0 to 2 have an extra cell below their animation that shows them in the air.
    if (GetSituation() == InAir && type >= 0 && type <= 2)
        step = EnemyDetail::Animations[type].GetNbSteps();
    else if (IsFallingObj() && life > 0)
        step = static_cast<int>(life * 7 / EnemyDetail::DeathTime);
    else
        step = GetAnimationStep();
    sf::IntRect rect = DataOf(type).textureRect;
    OffsetRect(rect, 0, step * static_cast<int>(GetSize().y));
    return rect;
}

void Enemy::Think(bool timeDistorted)
{
    // Birth and dying only count on.
    if (!IsAlive())
    {
        ++life;
        return;
    }
    const long step = timeDistorted ? 1 : 2;
    animTimer += step;
    if (!DataOf(type).desyncFire || mirel::random(0.0f, 1.0f) > EnemyDetail::DesyncFireProbability)
        fireTimer -= step;
    const bool standing = IsStanding(*this);
    const long long interval = DataOf(type).jumpInterval;
    // The zero test guards the remainder against division by zero. With an interval of 30 a timer
    // of 60 passes; under distortion 61 halves to 30 as well, so two frames in a row pass.
    if (interval != 0 && (static_cast<long long>(animTimer) / 2) % interval == 0)
        Jump(timeDistorted && standing ? DistortedJumpIntensity : 1.f);
    DoSpecificActions(standing);
}

void Enemy::DoSpecificActions(bool standing)
{
    if (IsFallingObj() && standing)
        Die(Landed);
}

void Enemy::ReactToWall()
{
    ChangeDirection();
}

float Enemy::GetMaxWalkSpeed() const
{
    return IsAlive() ? DataOf(type).walkSpeed : UnlimitedSpeed;
}

float Enemy::GetJumpSpeed() const
{
    return DataOf(type).jumpSpeed;
}

float Enemy::GetWalkInertia() const
{
    if (IsAlive())
        return 1.f;
    return deathStyle == KickedAway ? 0.99f : 0.9f;
}

// For a falling object both the hanging -1 and the counts of dying are non-zero, so it is without
// gravity before and after its fall.
bool Enemy::IsFlying() const
{
    // A falling object feels gravity only while it falls; a dying flyer drops.
    if (IsFallingObj())
        return life != 0;
    return DataOf(type).flying && life <= 0;
}

bool Enemy::TreatsTileAsSolid(TileCoord coord, SolidTileType tileType, bool vertical) const
{
    // The base class gets the enemy-only barrier already resolved: it stops a living enemy, while
    // a dying one passes through.
    if (tileType == SolidForCreatures)
        tileType = Solid;
    else if (tileType == SolidForEnemies)
        tileType = IsDying() ? NotSolid : Solid;
    return Collidable::TreatsTileAsSolid(coord, tileType, vertical);
}

sf::Vector2f GetKickVelocity(sf::Vector2f direction, float speed)
{
    // A NaN length fails the test below, since comparisons with NaN are false, and so also ends in
    // the upward kick.
    const float length = mirel::length(direction);
    // An enemy exactly under the kicker's centre would otherwise fly off to NaN.
    if (!(length > 0.f) || !std::isfinite(length))
        return sf::Vector2f(0.f, -speed);
    return mirel::unitVector(direction) * speed;
}
