/*
 * Carries the player's counts, suit, health and movement flags on top of Collidable's movement.
 * One signed counter, lifeCounter, encodes the life phase: negative while invulnerable, 0 when
 * vulnerable, positive while dying. teleportFrames works alike: positive while running, -1 once
 * finished, 0 when idle. Think advances both by one step per call, so calling it twice in a frame
 * would halve those times. The drawing getters derive colours, darkness and picture from these
 * counters and change nothing.
 */
#include "world/Player.h"

#include "world/AnimationData.h"
#include "world/Globals.h"
#include "world/Helpers.h"
#include "world/Lift.h"

#include <SFML/System/Time.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace PlayerDetail
{
namespace detail
{
// Computed in float: 30 s / 25 ms gives exactly 1200 frames there.
long SuitFrames()
{
    return static_cast<long>(sf::seconds(30.f) / FrameInterval);
}
}

// Indexed by skill minus one, as in CollectItem.
const std::array<long, 3> MaxSkillTime = {detail::SuitFrames(), detail::SuitFrames(), detail::SuitFrames()};
}

namespace
{
using namespace PlayerDetail;

const sf::Vector2f StartPosition(400.f, 400.f);
const sf::Vector2f PlayerSize(24.f, 32.f);
const float JetpackThrust = 0.55f;
const float JetpackMaxClimb = -6.5f;
// On a rope the player barely drifts sideways.
const float RopeDrift = 0.2f;
// Cuts a rising jump when the key comes up early.
const float JumpWeakening = 22.f;
const float SlopePressSpeed = 10.f;

// The order matters: each value is both the index into Animations and the picture's column in the
// texture.
enum PictureState
{
    PicWalking,
    PicRising,
    PicFalling,
    PicDying,
    PicClimbing,
    PicStanding
};

// Clamps before narrowing; a plain cast would turn 256 into 0.
sf::Uint8 ToByte(long value)
{
    return static_cast<sf::Uint8>(std::clamp(value, 0L, 255L));
}

// Needs the three ammo kinds to be consecutive in Item, and a kind from Rocket to Mine, giving 0
// to 2.
short AmmoIndex(Item::ItemType kind)
{
    return static_cast<short>(kind - Item::Rocket);
}

// A carried count after adding amount, kept between 0 and limit whatever the
// count held before, so the sum cannot overflow.
template <typename Count>
Count AddUpTo(Count count, long amount, long limit)
{
    // With count 98, amount 3 and limit 99, the amount is cut to 1 and the result is 99. With
    // count 5 and amount -10 it is cut to -5, giving 0.
    const long start = std::clamp(static_cast<long>(count), 0L, limit);
    return static_cast<Count>(start + std::clamp(amount, -start, limit - start));
}
}

Player::PlayerState::PlayerState()
    : lives(3), energy(MaxEnergy), coins(0), score(0), ammo{{0, 0, 0}}, skill(NoSkill), skillTime(0)
{
}

Player::PlayerState::PlayerState(short lives, short coins, long score, short rockets, short rollingBombs,
                                 short mines)
    : lives(lives), energy(MaxEnergy), coins(coins), score(score), ammo{{rockets, rollingBombs, mines}},
      skill(NoSkill), skillTime(0)
{
}

Player::Player(const PlayerState& carried)
    : Collidable(StartPosition, PlayerSize, true), state(), teleportTarget(), teleportSource(), teleportFrames(0),
      lifeCounter(-RespawnInvTime), walkFrames(0), idleFrames(0), ropeCooldown(1), hitCeiling(false),
      jumping(false), jumpKeyHeld(false), usingJetpack(false), visible(true), respawnProtection(true)
{
    // Energy and suit are not taken from carried: the player begins with full energy and no skill.
    state.lives = carried.lives;
    state.coins = carried.coins;
    state.score = carried.score;
    state.ammo = carried.ammo;
}

const Player::PlayerState& Player::GetState() const
{
    return state;
}

Player::SpecialSkill Player::GetSkill() const
{
    return state.skill;
}

bool Player::IsVulnerable() const
{
    return lifeCounter == 0;
}

// Hurt and respawn both make lifeCounter negative; respawnProtection tells them apart.
bool Player::IsHurt() const
{
    return lifeCounter < 0 && !respawnProtection;
}

// Invulnerable players can still be steered, and so can one whose teleport has ended at -1.
bool Player::IsControllable() const
{
    return lifeCounter <= 0 && teleportFrames <= 0;
}

// False during the dying phase itself; it turns true once that has lasted DeathTime frames.
bool Player::IsDead() const
{
    return lifeCounter >= DeathTime;
}

bool Player::CanClimb() const
{
    return ropeCooldown == 0;
}

bool Player::IsUsingJetpack() const
{
    return usingJetpack;
}

bool Player::IsVisible() const
{
    return visible;
}

long Player::GetTeleportFrames() const
{
    return teleportFrames;
}

void Player::Score(short points)
{
    state.score = AddUpTo(state.score, points, MaxScore);
}

// Takes one round and returns true, or changes nothing and returns false for an empty stock or a
// kind that is not ammo.
bool Player::UseWeapon(Item::ItemType kind)
{
    if (kind < Item::Rocket || kind > Item::Mine)
        return false;
    short& ammo = state.ammo[AmmoIndex(kind)];
    if (ammo <= 0)
        return false;
    --ammo;
    return true;
}

void Player::CollectItem(Item::ItemType kind)
{
    switch (kind)
    {
    case Item::Coin:
        state.coins = AddUpTo(state.coins, 1, CoinToLifeAmount);
        state.score = AddUpTo(state.score, 1, MaxScore);
        // The coins start again from 0 even when the lives are already at their limit.
        if (state.coins >= CoinToLifeAmount)
        {
            state.coins = 0;
            state.lives = AddUpTo(state.lives, 1, MaxLives);
        }
        break;
    case Item::Life:
        state.lives = AddUpTo(state.lives, 1, MaxLives);
        break;
    case Item::Energy:
        if (state.energy < MaxEnergy)
            ++state.energy;
        break;
    case Item::Rocket:
    case Item::RollingBomb:
    case Item::Mine:
        state.ammo[AmmoIndex(kind)] = AddUpTo(state.ammo[AmmoIndex(kind)], 1, MaxAmmo);
        break;
    case Item::ThreeRockets:
    case Item::ThreeRollingBombs:
    case Item::ThreeMines:
        state.ammo[kind - Item::ThreeRockets] = AddUpTo(state.ammo[kind - Item::ThreeRockets], 3, MaxAmmo);
        break;
    case Item::TitanSuit:
    case Item::TimeDistortionSuit:
    case Item::JetpackSuit:
        // Relies on the suits having the same order in Item and SpecialSkill. A new suit replaces
        // the worn one and restarts the time.
        state.skill = static_cast<SpecialSkill>(kind - Item::TitanSuit + Titan);
        state.skillTime = MaxSkillTime[state.skill - 1];
        break;
    }
}

// Returns true if this hit used up the energy. It does not test IsVulnerable itself.
bool Player::Hurt()
{
    respawnProtection = false;
    --state.energy;
    if (state.energy > 0)
    {
        lifeCounter = -HurtInvTime;
        return false;
    }
    Die(true);
    return true;
}

// With isVisible false the player also stops moving, since ApplyMovement skips a hidden player.
void Player::Die(bool isVisible)
{
    state.energy = 0;
    // A dying player keeps counting.
    if (lifeCounter <= 0)
        lifeCounter = 1;
    visible = isVisible;
}

void Player::ResetLifeState()
{
    // Must come before lifeCounter is overwritten: for a dead player, ResetMovement relies on
    // IsDead to clear the vertical speed.
    ResetMovement();
    SetTransportingLift(nullptr);
    visible = true;
    jumping = false;
    jumpKeyHeld = false;
    // The remaining suit time runs down to 0 without effect.
    state.skill = NoSkill;
    lifeCounter = -RespawnInvTime;
    respawnProtection = true;
    state.energy = MaxEnergy;
    --state.lives;
}

// Only starts the sequence that UpdateTeleport runs. The source keeps the player's own x and uses
// just source.y; both heights are raised by half the player's height, 16.
void Player::Teleport(sf::Vector2f source, sf::Vector2f target)
{
    const float halfHeight = GetSize().y / 2.f;
    teleportSource = sf::Vector2f(GetMidX(), source.y - halfHeight);
    teleportTarget = sf::Vector2f(target.x, target.y - halfHeight);
    teleportFrames = 1;
}

// Acknowledges a finished teleport; a running one is left alone.
void Player::ResetTeleportState()
{
    if (teleportFrames == -1)
        teleportFrames = 0;
}

void Player::UseJetpack()
{
    usingJetpack = true;
    velocity.y -= JetpackThrust;
    // Leaving the rope keeps ResetMovement from zeroing the climb speed.
    if (GetSituation() == Collidable::Climbing)
        SetSituation(InAir);
    // Up is negative, so max limits the climb: -6.2 becomes -6.75 with the thrust and is held at
    // -6.5.
    velocity.y = std::max(velocity.y, JetpackMaxClimb);
}

// ResetMovement clears this speed on a rope, so climbing on needs a new call after each reset.
void Player::ClimbUp()
{
    velocity.y = -GetMaxWalkSpeed();
    SetSituation(Collidable::Climbing);
}

void Player::ClimbDown()
{
    velocity.y = GetMaxWalkSpeed();
    SetSituation(Collidable::Climbing);
}

void Player::WeakenJumpIntensity()
{
    jumpKeyHeld = false;
    if (jumping)
    {
        // Faster rises lose a larger share: -11 becomes -5.5, while -4 becomes about -3.3.
        // Clearing jumping afterwards limits the cut to once per jump.
        velocity.y = velocity.y + velocity.y * velocity.y / JumpWeakening;
        jumping = false;
    }
}

sf::Uint8 Player::GetDarkness() const
{
    // Dark around the teleport's middle: rising from frame 25 to 50, falling to 75.
    const long fromMiddle = std::labs(TeleportTime - teleportFrames);
    // The teleport fade takes precedence over dying. At 0 or -1 the distance from the middle
    // exceeds half of TeleportTime, so an idle teleport does not darken.
    if (fromMiddle <= TeleportTime / 2)
        return ToByte(255 - Quotient(2 * fromMiddle, TeleportTime));
    // The second half of dying darkens the screen.
    if (lifeCounter <= DeathTime / 2)
        return 0;
    return ToByte(Quotient(2 * (lifeCounter - DeathTime / 2), DeathTime));
}

sf::Uint8 Player::GetHeadColorRed() const
{
    // Respawn protection colours the head too, since only the sign is tested.
    if (lifeCounter < 0)
        return ToByte(Quotient(-lifeCounter, HurtInvTime));
    return 0;
}

sf::IntRect Player::GetExtraSubRect(unsigned frame) const
{
    int step = WindMachineAnim.GetStep(frame);
    // The wheel turns the other way when the player faces right.
    if (LooksRight())
        step = WindMachineAnim.GetNbSteps() - 1 - step;
    // Steps lie 9 pixels apart but are 10 high, so neighbours share a row: step 2 starts at y 50.
    return sf::IntRect(38, 32 + 9 * step, 10, 10);
}

// Picks the column by state, dying before climbing before ground and air, and the row by animation
// step. Falling at step 1 gives x 48, y 32.
sf::IntRect Player::GetTextureRect() const
{
    PictureState picture = PicStanding;
    long frame = 0;
    const sf::Vector2f vel = GetVelocity();
    if (lifeCounter > 0)
    {
        picture = PicDying;
        frame = lifeCounter;
    }
    else if (GetSituation() == Collidable::Climbing)
    {
        picture = PicClimbing;
        frame = walkFrames;
    }
    else if (!IsInAir(*this))
    {
        picture = vel.x == 0.f ? PicStanding : PicWalking;
        // The idle animation stays at its first frame while the player is invulnerable.
        frame = vel.x == 0.f ? (IsVulnerable() ? idleFrames : 0) : walkFrames;
    }
    else if (vel.y < 0.f)
    {
        picture = PicRising;
    }
    else
    {
        picture = PicFalling;
        // Just past the top of a jump, speeds below 0.7 and then below 1.4 pick frames 1 and 2;
        // faster falls use frame 0.
        frame = vel.y < 0.7f ? 1 : (vel.y < 1.4f ? 2 : 0);
    }
    const int step = Animations[picture].GetStep(static_cast<unsigned>(frame));
    const sf::Vector2f size = GetSize();
    return sf::IntRect(static_cast<int>(size.x * static_cast<float>(picture)),
                       static_cast<int>(size.y * static_cast<float>(step)), static_cast<int>(size.x),
                       static_cast<int>(size.y));
}

void Player::Think(bool timeDistorted)
{
    // On a lift, speed counts relative to it: a player moving at exactly the lift's speed stands
    // still. On a rope only vertical speed counts.
    const bool still = GetSituation() == Collidable::Climbing
                           ? velocity.y == 0.f
                           : GetRelativeVelX(velocity.x, GetTransportingLift(), timeDistorted) == 0.f;
    if (still)
    {
        walkFrames = 0;
        ++idleFrames;
    }
    else
    {
        ++walkFrames;
        idleFrames = 0;
    }
    if (ropeCooldown > 0)
        --ropeCooldown;
    UpdateTeleport();
    if (state.skillTime != 0)
    {
        --state.skillTime;
        if (state.skillTime == 0)
            state.skill = NoSkill;
    }
    // Negative values climb to 0 and rest there; positive ones go on rising. The protection flag
    // falls one call after 0 is reached.
    if (lifeCounter == 0)
        respawnProtection = false;
    else
        ++lifeCounter;
}

// With a TeleportTime of 50, the player is pinned to the source for frames 2 to 49, put on the
// target at 50, and stays uncontrollable there until 100 sets -1.
void Player::UpdateTeleport()
{
    if (teleportFrames <= 0)
        return;
    SetSituation(Teleporting);
    ++teleportFrames;
    if (teleportFrames < TeleportTime)
        SetPosition(teleportSource);
    else if (teleportFrames == TeleportTime)
        SetPosition(teleportTarget);
    else if (teleportFrames >= 2 * TeleportTime)
        teleportFrames = -1;
}

void Player::ReactToWall()
{
    velocity.x = 0.f;
    walkVelocity.x = 0.f;
}

// Leaves the speed alone; the flag makes Jump refuse on a slope under a ceiling.
void Player::ReactToCeiling()
{
    hitCeiling = true;
}

void Player::ApplyMovement(bool)
{
    // The player is never slowed by time distortion; a vanished player stays put.
    if (visible)
        Collidable::ApplyMovement(false);
}

void Player::ResetMovement()
{
    Collidable::ResetMovement();
    usingJetpack = false;
    if (GetSituation() == Collidable::Climbing || IsDead())
    {
        walkVelocity.x = std::clamp(walkVelocity.x, -RopeDrift, RopeDrift);
        velocity.y = 0.f;
    }
    else if (velocity.y > 0.f)
    {
        // Once falling, a late key release must not reach WeakenJumpIntensity's formula, which
        // would speed up a fall: 5 would become about 6.1.
        jumping = false;
    }
}

void Player::ResetCollisionFlags()
{
    Collidable::ResetCollisionFlags();
    hitCeiling = false;
}

bool Player::Jump(float)
{
    // Holding the key never repeats a jump.
    if (jumping || jumpKeyHeld || IsInAir(*this) || (StandsOnSlope(*this) && hitCeiling))
    {
        // A refused press counts as held too, so a key pressed in the air must be released before
        // it can jump after landing.
        jumpKeyHeld = true;
        return false;
    }
    Collidable::JumpInAnyCase(1.f);
    jumping = true;
    jumpKeyHeld = true;
    // Blocks CanClimb until Think has counted it down, so the jump can leave a rope behind.
    ropeCooldown = RopeCooldownTime;
    return true;
}

// Jumps without Jump's conditions. isJumping decides whether releasing the key may cut the rise.
void Player::JumpInAnyCase(float intensity, bool isJumping)
{
    Collidable::JumpInAnyCase(intensity);
    jumping = isJumping;
}

float Player::GetMaxWalkSpeed() const
{
    return WalkSpeed;
}

float Player::GetJumpSpeed() const
{
    return JumpSpeed;
}

float Player::GetWalkAcceleration() const
{
    return PlayerDetail::WalkAcceleration;
}

float Player::GetWalkInertia() const
{
    return IsInAir(*this) ? AirInertia : WalkInertia;
}

float Player::GetSlopeSpeedY(bool, float) const
{
    // Pressed onto the ramp uphill too.
    return SlopePressSpeed;
}

// False even with the jetpack on, so CollisionSlopeDiagonal puts the player onto ramps and does
// not treat them as walls.
bool Player::IsFlying() const
{
    return false;
}

bool Player::IsJumping() const
{
    return jumping;
}

// Tiles solid for creatures are turned into plain solid ones before the base class decides, so
// they hold the player as well.
bool Player::TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const
{
    if (type == SolidForCreatures)
        type = Solid;
    return Collidable::TreatsTileAsSolid(coord, type, vertical);
}

// Without a lift the speed is returned unchanged.
float GetRelativeVelX(float vx, const Lift* lift, bool timeDistorted)
{
    if (lift)
        return vx - lift->GetVelocity(timeDistorted, true).x;
    return vx;
}
