#pragma once

#include "world/Object.h"
#include "world/TileCoord.h"

#include <SFML/System/Vector2.hpp>
#include <vector>

class Lift;

// A solidity override for one tile and one box, valid until the box's next
// ResetCollisionFlags: the slope passes use it to open the tiles beside a ramp
// and to close a ramp's back face or underside.
struct SimulatedTile
{
    SimulatedTile(int column, int row, bool solid);

    TileCoord coord;
    bool solid;
};

// The moving box of the game world, the base of the player, enemies, items and
// weapons. Positions are box centres in world pixels (y grows downwards),
// speeds pixels per frame.
//
// Every logic frame drives a box in one fixed order: ResetMovement, the walk
// and jump requests, then PhysicManager's HandleForces, HandleLiftCollisions,
// ApplyMovement, HandleMapCollisions, and last Think.
class Collidable : public Object
{
public:
    // What the box stands on or holds.
    enum Situation : int
    {
        InAir,
        OnGround,
        OnSlopeLeft,  // a slope that rises to the right
        OnSlopeRight, // a slope that rises to the left
        OnLift,       // on a lift this frame
        WasOnLift,    // on a lift in the last frame
        Climbing,
        NearRopeInAir,
        NearRopeStanding,
        Teleporting
    };

    // How a tile blocks a box.
    enum SolidTileType : int
    {
        NotSolid,
        Solid,
        SolidForCreatures, // blocks the player and enemies through their overrides
        SolidForEnemies,   // blocks enemies through their override
        SolidFromLeft,     // blocks horizontal moves to the right coming from its left
        SolidFromRight,    // blocks horizontal moves to the left coming from its right
        SolidFromAbove,    // blocks falls coming from above
        SolidFromBelow     // blocks rises coming from below
    };

    Collidable(sf::Vector2f position, sf::Vector2f size, bool looksRight);

    sf::Vector2f GetPosition() const override;
    sf::Vector2f GetSize() const override;
    sf::Uint8 GetAlpha() const override;

    // The kind's own behaviour at the end of its physics step.
    virtual void Think(bool timeDistorted) = 0;
    // The box ran into a wall it faces.
    virtual void ReactToWall() = 0;
    virtual void ReactToCeiling();
    virtual void ApplyMovement(bool timeDistorted);
    virtual void ResetMovement();
    virtual void ResetCollisionFlags();
    // Refused (false) while the box is in the air.
    virtual bool Jump(float intensity);
    virtual void JumpInAnyCase(float intensity);
    virtual float GetMaxWalkSpeed() const = 0;
    virtual float GetJumpSpeed() const = 0;
    virtual float GetWalkAcceleration() const;
    virtual float GetWalkInertia() const;
    virtual float GetWalkThreshold() const;
    // Vertical speed given on a ramp: presses downhill walkers onto it.
    virtual float GetSlopeSpeedY(bool downhill, float speed) const;
    // A flying box takes no gravity, lands on no lift and meets ramps as walls.
    virtual bool IsFlying() const = 0;
    virtual bool IsJumping() const;
    virtual bool TreatsTileAsSolid(TileCoord coord, SolidTileType type, bool vertical) const;

    bool LooksRight() const;
    Lift* GetTransportingLift() const;
    void SetTransportingLift(Lift* lift);

    float GetLeft() const;
    float GetRight() const;
    float GetTop() const;
    float GetBottom() const;
    // Horizontal edges before this frame's move.
    float GetLastLeft() const;
    float GetLastRight() const;
    float GetMidX() const;
    float GetMidY() const;
    void SetLeft(float x);
    void SetRight(float x);
    void SetTop(float y);
    void SetBottom(float y);
    void SetMidX(float x);
    void SetMidY(float y);
    void SetPosition(sf::Vector2f position);

    sf::Vector2f GetVelocity() const;
    void SetVelocity(sf::Vector2f velocity);
    void SetVelX(float vx);
    void SetVelY(float vy);
    Situation GetSituation() const;
    void SetSituation(Situation situation);
    void AddSimulatedTile(const SimulatedTile& tile);

    void Move(float dx, float dy);
    void Move(sf::Vector2f offset);
    void Accelerate(float dx, float dy);
    void Accelerate(sf::Vector2f dv);
    // The velocity becomes v plus the box's own walk velocity (a turning lift
    // hands its speed to its rider this way).
    void SetExternalVelocity(sf::Vector2f v);
    void WalkLeft();
    void WalkRight();
    // Walks the way the box faces.
    void WalkAutonomously();

protected:
    sf::Vector2f position;
    // x is rebuilt every frame; y carries over and accumulates gravity.
    sf::Vector2f velocity;
    sf::Vector2f walkAcceleration;
    sf::Vector2f size;
    // The box's own walking speed, kept between frames and decayed by the inertia.
    sf::Vector2f walkVelocity;
    std::vector<SimulatedTile> simulatedTiles;
    Situation situation;
    Lift* transportingLift;
    bool looksRight;
};

// Tile contact tests. The horizontal part uses the box before this frame's
// horizontal move, the vertical part the box where it is now. The insets a,
// b, c, d shrink the tile from its right, left, bottom and top.
bool CollidesWithTile(const Collidable& box, TileCoord coord, float a, float b, float c, float d);
bool TouchesTile(const Collidable& box, TileCoord coord);
// Overlaps the tile with 7 pixels taken off each of its sides.
bool IsInsideTile(const Collidable& box, TileCoord coord);
// Touches the tile with its bottom at least 18 pixels below the tile's top.
bool TouchesLowerPart(const Collidable& box, TileCoord coord);
bool IsNearTileMidpoint(const Collidable& box, TileCoord coord, float dx, float dy);

bool StandsOnGround(const Collidable& box);
bool StandsOnSlope(const Collidable& box);
bool StandsOnLift(const Collidable& box);
bool IsStanding(const Collidable& box);
bool IsNearRope(const Collidable& box);
bool IsInAir(const Collidable& box);
bool IsMountingSlope(const Collidable& box);
bool IsDescendingSlope(const Collidable& box);
