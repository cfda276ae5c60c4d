/*
 * Moves a box and answers how it meets tiles. The walk requests only set an acceleration;
 * ApplyMovement turns it into walk speed, adds that to the velocity and shifts the centre by the
 * sum. The velocity then equals the step just taken, which lets the last-edge getters and the tile
 * tests work out where the box came from. The situation carries over between frames:
 * ResetCollisionFlags and the jumps change it, and the free query functions read it.
 */
#include "world/Collidable.h"

#include "world/Tile.h"
#include <algorithm>
#include <cmath>

namespace
{
// How far a one-way tile lets a box reach into it and still counts it as coming from outside.
constexpr float OneWayTolerance = 4.f;
constexpr float TileSize = static_cast<float>(TileDetail::TileSize);
} // namespace

// A negative column or row wraps to a huge unsigned value, -1 to 4294967295, so the entry matches
// no real tile.
SimulatedTile::SimulatedTile(int column, int row, bool solid)
    : coord(static_cast<unsigned>(column), static_cast<unsigned>(row)), solid(solid)
{
}

Collidable::Collidable(sf::Vector2f position, sf::Vector2f size, bool looksRight)
    : position(position),
      velocity(0.f, 0.f),
      walkAcceleration(0.f, 0.f),
      size(size),
      walkVelocity(0.f, 0.f),
      situation(OnGround),
      transportingLift(nullptr),
      looksRight(looksRight)
{
}

sf::Vector2f Collidable::GetPosition() const
{
    return position;
}

sf::Vector2f Collidable::GetSize() const
{
    return size;
}

sf::Uint8 Collidable::GetAlpha() const
{
    return 255;
}

// On a ramp a ceiling ends the climb as a wall would; in other situations the base class ignores
// it.
void Collidable::ReactToCeiling()
{
    if (StandsOnSlope(*this))
        ReactToWall();
}

// Only the walk speed is limited, not the forces already in the velocity. With a top speed of 4, a
// walk speed of 3 and an acceleration of 4 give 7, cut to 4, or to 2 under time distortion.
void Collidable::ApplyMovement(bool timeDistorted)
{
    float limit = GetMaxWalkSpeed();
    if (timeDistorted)
        limit /= 2.f;
    walkVelocity += walkAcceleration;
    walkVelocity.x = std::max(std::min(walkVelocity.x, limit), -limit);
    // A teleporting box keeps its place, though its walk speed and its facing are still updated.
    if (situation != Teleporting)
    {
        velocity += walkVelocity;
        position += velocity;
    }
    if (walkVelocity.x > 0.f)
        looksRight = true;
    else if (walkVelocity.x < 0.f)
        looksRight = false;
}

void Collidable::ResetMovement()
{
    // The threshold ends the decay, which would otherwise only approach zero: with an inertia of
    // 0.5, a speed of 0.5 drops to 0.25, below 0.3, and becomes 0.
    walkVelocity.x *= GetWalkInertia();
    if (std::fabs(walkVelocity.x) < GetWalkThreshold())
        walkVelocity.x = 0.f;
    velocity.x = 0.f;
    // A walk request lasts one frame and must be made anew after each reset.
    walkAcceleration.x = 0.f;
}

void Collidable::ResetCollisionFlags()
{
    switch (situation)
    {
    // A lift contact fades in two steps: the first reset gives WasOnLift, the next one InAir,
    // unless the situation is set again in between.
    case OnLift:
        situation = WasOnLift;
        break;
    case Climbing:
    case NearRopeInAir:
    case NearRopeStanding:
        break;
    default:
        situation = InAir;
        break;
    }
    simulatedTiles.clear();
}

bool Collidable::Jump(float intensity)
{
    if (IsInAir(*this))
        return false;
    JumpInAnyCase(intensity);
    return true;
}

// Replaces the vertical speed instead of adding to it, so a fall does not weaken the jump. A jump
// speed of 10 at intensity 0.5 gives -5, which is upwards.
void Collidable::JumpInAnyCase(float intensity)
{
    velocity.y = -(GetJumpSpeed() * intensity);
    situation = InAir;
}

float Collidable::GetWalkAcceleration() const
{
    return GetMaxWalkSpeed();
}

float Collidable::GetWalkInertia() const
{
    return 1.f;
}

float Collidable::GetWalkThreshold() const
{
    return 0.3f;
}

float Collidable::GetSlopeSpeedY(bool downhill, float speed) const
{
    return downhill ? 10.f : -speed;
}

bool Collidable::IsJumping() const
{
    return false;
}

bool Collidable::TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const
{
    // The overrides come first and win over the tile's own type; of two for the same tile, the one
    // added first counts.
    for (const SimulatedTile& tile : simulatedTiles)
        if (tile.coord == coord)
            return tile.solid;

    const float tileLeft = static_cast<float>(coord.x * TileDetail::TileSize);
    const float tileRight = static_cast<float>((coord.x + 1u) * TileDetail::TileSize);
    const float tileTop = static_cast<float>(coord.y * TileDetail::TileSize);
    const float tileBottom = static_cast<float>((coord.y + 1u) * TileDetail::TileSize);
    switch (type)
    {
    case Solid:
        return true;
    // The horizontal kinds subtract the move once more from the already earlier
    // edge, so their tolerance grows with the speed; levels are made for that.
    case SolidFromLeft:
        // The reach allowed is 4 pixels plus twice the speed: at speed 3 and a tile edge at 100, a
        // right edge of 110 is still blocked, one of 111 is not.
        return velocity.x >= 0.f && !vertical && GetLastRight() - velocity.x - OneWayTolerance <= tileLeft;
    case SolidFromRight:
        return velocity.x <= 0.f && !vertical && GetLastLeft() - velocity.x + OneWayTolerance >= tileRight;
    case SolidFromAbove:
        // Here the move is taken off once: falling at 10 onto a top edge at 100, a bottom at 114
        // is blocked, one at 115 falls through.
        return velocity.y >= 0.f && vertical && GetBottom() - velocity.y - OneWayTolerance <= tileTop;
    case SolidFromBelow:
        return velocity.y <= 0.f && vertical && GetTop() - velocity.y + OneWayTolerance >= tileBottom;
    default:
        return false;
    }
}

bool Collidable::LooksRight() const { return looksRight; }
Lift* Collidable::GetTransportingLift() const { return transportingLift; }
void Collidable::SetTransportingLift(Lift* lift) { transportingLift = lift; }

float Collidable::GetLeft() const { return position.x - size.x / 2.f; }
float Collidable::GetRight() const { return position.x + size.x / 2.f; }
float Collidable::GetTop() const { return position.y - size.y / 2.f; }
float Collidable::GetBottom() const { return position.y + size.y / 2.f; }
// Right only while velocity.x is the step just taken; a later change of the speed or a correcting
// Move shifts the result.
float Collidable::GetLastLeft() const { return GetLeft() - velocity.x; }
float Collidable::GetLastRight() const { return GetRight() - velocity.x; }
float Collidable::GetMidX() const { return position.x; }
float Collidable::GetMidY() const { return position.y; }
void Collidable::SetLeft(float x) { position.x = x + size.x / 2.f; }
void Collidable::SetRight(float x) { position.x = x - size.x / 2.f; }
void Collidable::SetTop(float y) { position.y = y + size.y / 2.f; }
void Collidable::SetBottom(float y) { position.y = y - size.y / 2.f; }
void Collidable::SetMidX(float x) { position.x = x; }
void Collidable::SetMidY(float y) { position.y = y; }
void Collidable::SetPosition(sf::Vector2f newPosition) { position = newPosition; }

sf::Vector2f Collidable::GetVelocity() const { return velocity; }
void Collidable::SetVelocity(sf::Vector2f newVelocity) { velocity = newVelocity; }
void Collidable::SetVelX(float vx) { velocity.x = vx; }
void Collidable::SetVelY(float vy) { velocity.y = vy; }
Collidable::Situation Collidable::GetSituation() const { return situation; }
void Collidable::SetSituation(Situation newSituation) { situation = newSituation; }
void Collidable::AddSimulatedTile(const SimulatedTile& tile) { simulatedTiles.push_back(tile); }

void Collidable::Move(float dx, float dy) { position += sf::Vector2f(dx, dy); }
void Collidable::Move(sf::Vector2f offset) { position += offset; }
void Collidable::Accelerate(float dx, float dy) { velocity += sf::Vector2f(dx, dy); }
void Collidable::Accelerate(sf::Vector2f dv) { velocity += dv; }
void Collidable::SetExternalVelocity(sf::Vector2f v) { velocity = v + walkVelocity; }
void Collidable::WalkLeft() { walkAcceleration.x = -GetWalkAcceleration(); }
void Collidable::WalkRight() { walkAcceleration.x = GetWalkAcceleration(); }

void Collidable::WalkAutonomously()
{
    if (looksRight)
        WalkRight();
    else
        WalkLeft();
}

bool CollidesWithTile(const Collidable& box, TileCoord coord, float a, float b, float c, float d)
{
    const float tileLeft = static_cast<float>(coord.x * TileDetail::TileSize);
    const float tileRight = static_cast<float>((coord.x + 1u) * TileDetail::TileSize);
    const float tileTop = static_cast<float>(coord.y * TileDetail::TileSize);
    const float tileBottom = static_cast<float>((coord.y + 1u) * TileDetail::TileSize);
    // Without insets, a box whose bottom lies exactly on the tile's top touches it, but one whose
    // top lies exactly on the tile's bottom does not. The left and right sides follow the same
    // rule.
    return box.GetLastLeft() < tileRight - a && tileLeft + b <= box.GetLastRight()
        && box.GetTop() < tileBottom - c && tileTop + d <= box.GetBottom();
}

bool TouchesTile(const Collidable& box, TileCoord coord)
{
    return CollidesWithTile(box, coord, 0.f, 0.f, 0.f, 0.f);
}

bool IsInsideTile(const Collidable& box, TileCoord coord)
{
    return CollidesWithTile(box, coord, 7.f, 7.f, 7.f, 7.f);
}

bool TouchesLowerPart(const Collidable& box, TileCoord coord)
{
    return CollidesWithTile(box, coord, 0.f, 0.f, 0.f, 18.f);
}

bool IsNearTileMidpoint(const Collidable& box, TileCoord coord, float dx, float dy)
{
    const float midX = (static_cast<float>(coord.x) + 0.5f) * TileSize;
    const float midY = (static_cast<float>(coord.y) + 0.5f) * TileSize;
    return std::fabs(box.GetPosition().x - midX) <= dx && std::fabs(box.GetPosition().y - midY) <= dy;
}

bool StandsOnGround(const Collidable& box)
{
    return box.GetSituation() == Collidable::OnGround;
}

bool StandsOnSlope(const Collidable& box)
{
    return box.GetSituation() == Collidable::OnSlopeLeft || box.GetSituation() == Collidable::OnSlopeRight;
}

bool StandsOnLift(const Collidable& box)
{
    return box.GetSituation() == Collidable::OnLift || box.GetSituation() == Collidable::WasOnLift;
}

bool IsStanding(const Collidable& box)
{
    return StandsOnGround(box) || StandsOnSlope(box) || StandsOnLift(box);
}

bool IsNearRope(const Collidable& box)
{
    const Collidable::Situation s = box.GetSituation();
    return s == Collidable::Climbing || s == Collidable::NearRopeInAir || s == Collidable::NearRopeStanding;
}

// Not the opposite of IsStanding: a box that climbs, teleports or stands near a rope is neither in
// the air nor standing.
bool IsInAir(const Collidable& box)
{
    return box.GetSituation() == Collidable::InAir || box.GetSituation() == Collidable::NearRopeInAir;
}

// Goes by the facing, not by the speed, so a box at rest on a ramp counts as well.
bool IsMountingSlope(const Collidable& box)
{
    return (box.GetSituation() == Collidable::OnSlopeLeft && box.LooksRight())
        || (box.GetSituation() == Collidable::OnSlopeRight && !box.LooksRight());
}

bool IsDescendingSlope(const Collidable& box)
{
    return (box.GetSituation() == Collidable::OnSlopeLeft && !box.LooksRight())
        || (box.GetSituation() == Collidable::OnSlopeRight && box.LooksRight());
}
