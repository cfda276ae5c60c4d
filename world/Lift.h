#pragma once

#include "world/Object.h"
#include "ruk/for_each_adapter.h"

#include <boost/rational.hpp>
#include <SFML/System/Vector2.hpp>
#include <vector>

using Rational = boost::rational<int>;
using RationalVector = sf::Vector2<Rational>;

sf::Vector2f FloatVector(const RationalVector& vector);

namespace LiftDetail
{
// Frames from the last ride until a one-way or static lift is back at its origin.
constexpr short DisappearTime = 300;
// Frames a one-way lift pauses at the end of its path before it falls.
constexpr short StoppingTime = 20;
// The fall speed grows by 1 / FallDenominator pixels per frame and frame.
constexpr int FallDenominator = 7;
} // namespace LiftDetail

// A moving platform. It follows a path of relative waypoints in exact
// rational steps, so it meets every waypoint and returns to its start
// without drift. Its position is the centre of its top edge.
class Lift : public Object
{
public:
    enum LiftType : int
    {
        OneWay,       // waits for a rider, runs its path once, pauses and falls
        BackAndForth, // runs all the time and reverses at both ends
        Looping,      // runs all the time and jumps back to its origin at the end
        Static        // falls at once when ridden
    };

    using WaypointItr = ruk::for_each_adapter<std::vector<sf::Vector2i>::const_iterator>;

    Lift(LiftType type, sf::Vector2i position);

    // The centre of the lift.
    sf::Vector2f GetPosition() const override;
    sf::Vector2f GetSize() const override;
    sf::IntRect GetTextureRect() const override;
    // Fades out over the frames after the last ride.
    sf::Uint8 GetAlpha() const override;

    static float GetFallDelta();

    void AddWaypoint(sf::Vector2i step);
    std::size_t GetNbWaypoints() const;
    WaypointItr GetWaypointItr() const;
    sf::Vector2i GetOriginalPosition() const;
    LiftType GetType() const;
    // Every kind but the static one follows a path.
    bool IsDynamic() const;

    // One frame of motion; lifts move after every other object.
    void ApplyMovement(bool timeDistorted);
    // Called in every frame the player rides the lift.
    void Activate();
    // The speed of this frame. With assumeActive, a one-way lift nobody rode yet
    // reports the speed it will have once it runs.
    sf::Vector2f GetVelocity(bool timeDistorted, bool assumeActive) const;
    // At the start of a segment and not falling for longer than this frame.
    bool IsChangingDirection() const;
    bool IsFalling() const;

    // Checks of level data: a step is valid when it is not zero, its larger
    // coordinate difference is a multiple of the lift's speed on it (3 along an
    // axis, 2 on a diagonal), and it is no longer than the map (in tiles) is wide
    // or high. A valid path also keeps the exact arithmetic in range.
    static bool IsValidWaypoint(sf::Vector2i step, unsigned mapWidth, unsigned mapHeight);
    bool HasValidWaypoints(unsigned mapWidth, unsigned mapHeight) const;
    // A dynamic lift needs a waypoint; a static one needs none.
    bool HasRequiredWaypoints() const;

    // Editing operations for level tools.
    bool IsStarting() const;
    sf::Vector2i GetLastWaypoint() const;
    // Erases the waypoint at which the path reaches point, and all after it.
    void RemoveRemainingWaypoints(sf::Vector2i point);
    void setOriginalPosition(sf::Vector2i point);
    void Move(sf::Vector2i offset);

private:
    struct Motion
    {
        RationalVector velocity;
        Rational step;
        Rational limit;
    };

    Motion InternalVelocity(bool timeDistorted, bool assumeActive) const;
    void Advance();
    void Reverse();
    void ResetPosition();
    void FallDown();
    bool IsRideTimed() const;

    RationalVector origin;
    RationalVector position;
    LiftType type;
    std::vector<sf::Vector2i> waypoints;
    int index;
    // Distance covered on the current segment along its larger coordinate.
    Rational progress;
    bool forward;
    // 0 never ridden; 1 while ridden; then the frames since the last ride.
    short activation;
    // 0 not falling; from 1 the frames since the fall was triggered.
    short fall;
    // Under time distortion the ride counter advances every second frame only.
    bool distortedFrameSkipped;
};
