/*
 * Moves a lift along its path in exact fractions. ApplyMovement is the step of one frame: it runs
 * the ride counters, takes the motion from InternalVelocity, adds it to position and progress, and
 * calls Advance once a segment is complete. Advance picks the next segment or, at the end of the
 * path, turns, resets or drops the lift by its type. GetVelocity reads the same calculation
 * without changing the lift, so callers can ask for the speed before the lift moves.
 */
#include "world/Lift.h"

#include "world/Helpers.h"
#include "world/LogicData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
RationalVector ToRational(sf::Vector2i v)
{
    return RationalVector(Rational(v.x), Rational(v.y));
}

sf::Vector2i ToInt(const RationalVector& v)
{
    return sf::Vector2i(boost::rational_cast<int>(v.x), boost::rational_cast<int>(v.y));
}

bool IsDiagonal(sf::Vector2i step)
{
    return step.x != 0 && step.y != 0;
}

// The larger coordinate difference, not the Euclidean length: (-40, 20) gives 40. llabs widens
// first, so even INT_MIN has a defined absolute value.
long long Length(sf::Vector2i step)
{
    return std::max(std::llabs(step.x), std::llabs(step.y));
}
} // namespace

sf::Vector2f FloatVector(const RationalVector& vector)
{
    return sf::Vector2f(boost::rational_cast<float>(vector.x), boost::rational_cast<float>(vector.y));
}

// A static lift starts with forward false, so its first Advance takes index to -1, out of the
// path, and it falls whatever waypoints it holds.
Lift::Lift(LiftType type, sf::Vector2i position)
    : origin(ToRational(position)),
      position(ToRational(position)),
      type(type),
      index(0),
      progress(0),
      forward(type != Static),
      activation(0),
      fall(0),
      distortedFrameSkipped(false)
{
}

sf::Vector2f Lift::GetPosition() const
{
    return FloatVector(position) + sf::Vector2f(0.f, GetSize().y / 2.f);
}

sf::Vector2f Lift::GetSize() const
{
    return GetRectSize(GetTextureRect());
}

sf::IntRect Lift::GetTextureRect() const
{
    return LiftDetail::Data[type].textureRect;
}

sf::Uint8 Lift::GetAlpha() const
{
    // An activation of 150 gives 255 - 127 = 128. The counter is reset on reaching 300, so the
    // lowest alpha is 1, at 299.
    return static_cast<sf::Uint8>(255 - Quotient(std::abs(activation), LiftDetail::DisappearTime));
}

float Lift::GetFallDelta()
{
    static const Rational delta(1, LiftDetail::FallDenominator);
    return boost::rational_cast<float>(delta);
}

void Lift::AddWaypoint(sf::Vector2i step)
{
    waypoints.push_back(step);
}

std::size_t Lift::GetNbWaypoints() const
{
    return waypoints.size();
}

Lift::WaypointItr Lift::GetWaypointItr() const
{
    return WaypointItr(waypoints.begin(), waypoints.end());
}

sf::Vector2i Lift::GetOriginalPosition() const
{
    return ToInt(origin);
}

Lift::LiftType Lift::GetType() const
{
    return type;
}

bool Lift::IsDynamic() const
{
    return type != Static;
}

bool Lift::IsRideTimed() const
{
    return type == OneWay || type == Static;
}

void Lift::ApplyMovement(bool timeDistorted)
{
    if (IsRideTimed())
    {
        // Stops at SHRT_MAX so the short cannot overflow. Time distortion does not slow this
        // counter.
        if (fall > 0 && fall < SHRT_MAX)
            ++fall;
        if (activation == 0)
            return;
        // The counter runs at half rate under time distortion; the parity
        // travels with the lift, so a restored copy keeps the same rhythm.
        if (timeDistorted)
            distortedFrameSkipped = !distortedFrameSkipped;
        // Starting from false, the first distorted frame is skipped and the second one counts.
        if (!timeDistorted || !distortedFrameSkipped)
            ++activation;
        if (activation > LiftDetail::DisappearTime - 1)
        {
            ResetPosition();
            return;
        }
    }
    // Without a segment the motion has limit 0, so the progress test below is met at once: this is
    // how a ridden static lift reaches Advance and starts to fall. The test of fall then keeps
    // Advance from running again during the pause and the fall.
    const Motion motion = InternalVelocity(timeDistorted, false);
    position += motion.velocity;
    progress += motion.step;
    // Valid paths meet the limit exactly; past it, an off-grid segment still ends.
    if (progress >= motion.limit && fall == 0)
        Advance();
}

void Lift::Activate()
{
    activation = 1;
}

sf::Vector2f Lift::GetVelocity(bool timeDistorted, bool assumeActive) const
{
    return FloatVector(InternalVelocity(timeDistorted, assumeActive).velocity);
}

bool Lift::IsChangingDirection() const
{
    // progress stays 0 during the whole fall, so the test of fall ends the report after the first
    // pause frame.
    return progress == 0 && fall < 2;
}

bool Lift::IsFalling() const
{
    return fall >= LiftDetail::StoppingTime;
}

Lift::Motion Lift::InternalVelocity(bool timeDistorted, bool assumeActive) const
{
    const int divisor = timeDistorted ? 2 : 1;
    Motion motion{RationalVector(Rational(0), Rational(0)), Rational(0), Rational(0)};
    if (IsRideTimed())
    {
        if (activation == 0 && !assumeActive)
            return motion;
        if (fall > 0)
        {
            // At fall 27 the speed is 7/7, one pixel per frame, or half a pixel under time
            // distortion.
            if (fall > LiftDetail::StoppingTime)
                motion.velocity.y =
                    Rational(fall - LiftDetail::StoppingTime, LiftDetail::FallDenominator * divisor);
            return motion;
        }
        if (type == Static)
            return motion;
    }
    // A lift without a segment here (no waypoints, or a zero step) stands still.
    if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size())
        return motion;
    const sf::Vector2i segment = waypoints[static_cast<std::size_t>(index)];
    const int limit = static_cast<int>(Length(segment));
    if (limit == 0)
        return motion;

    // Pixels per frame along the larger coordinate. The segment (40, 20) has limit 40 and speed 2,
    // so the lift moves by (2, 1) and needs 20 frames.
    const Rational speed(IsDiagonal(segment) ? 2 : 3);
    // Time distortion can end between two half steps. With speed 3 and progress 3/2 the quotient
    // is 1/2, so one more half step follows and brings progress back to a multiple of 3; full
    // steps then meet the limit exactly.
    const bool onGrid = (progress / speed).denominator() == 1;
    motion.step = (timeDistorted || !onGrid) ? speed / 2 : speed;
    motion.limit = Rational(limit);
    const Rational sign(forward ? 1 : -1);
    motion.velocity.x = Rational(segment.x, limit) * motion.step * sign;
    motion.velocity.y = Rational(segment.y, limit) * motion.step * sign;
    return motion;
}

void Lift::Advance()
{
    progress = 0;
    index += forward ? 1 : -1;
    if (index >= 0 && static_cast<std::size_t>(index) < waypoints.size())
        return;
    // The end of the path in the direction of travel.
    switch (type)
    {
    case BackAndForth:
        Reverse();
        break;
    case Looping:
        ResetPosition();
        break;
    case OneWay:
    case Static:
        FallDown();
        break;
    }
}

void Lift::Reverse()
{
    // Advance has just left the path, so index goes back to the segment last travelled, now run
    // the other way: with three waypoints from 3 to 2, or from -1 to 0.
    index = forward ? static_cast<int>(waypoints.size()) - 1 : 0;
    forward = !forward;
}

void Lift::ResetPosition()
{
    position = origin;
    progress = 0;
    index = 0;
    forward = type != Static;
    activation = 0;
    fall = 0;
    distortedFrameSkipped = false;
}

void Lift::FallDown()
{
    // A static lift falls at once, the others pause first.
    fall = type == Static ? LiftDetail::StoppingTime : 1;
}

bool Lift::IsValidWaypoint(sf::Vector2i step, unsigned mapWidth, unsigned mapHeight)
{
    if (step.x == 0 && step.y == 0)
        return false;
    if (std::llabs(step.x) > 36LL * mapWidth || std::llabs(step.y) > 36LL * mapHeight)
        return false;
    // (36, 0) passes with 36 % 3 = 0, while (10, 0) fails with remainder 1.
    return Length(step) % (IsDiagonal(step) ? 2 : 3) == 0;
}

bool Lift::HasValidWaypoints(unsigned mapWidth, unsigned mapHeight) const
{
    // The exact arithmetic keeps positions as fractions whose denominators reach
    // a segment's length, so numerators grow with distance times length.
    constexpr long long Bound = INT_MAX / 2;
    long long x = origin.x.numerator();
    long long y = origin.y.numerator();
    for (const sf::Vector2i& step : waypoints)
    {
        if (!IsValidWaypoint(step, mapWidth, mapHeight))
            return false;
        const long long nextX = x + step.x;
        const long long nextY = y + step.y;
        const long long reach = std::max({std::llabs(x), std::llabs(y), std::llabs(nextX), std::llabs(nextY)});
        const long long length = Length(step);
        // With reach 3600 and length 360 the product is 3960 * 360 = 1425600, far below the bound.
        if ((reach + length) * std::max(length, 2LL) > Bound)
            return false;
        x = nextX;
        y = nextY;
    }
    return true;
}

bool Lift::HasRequiredWaypoints() const
{
    return !IsDynamic() || !waypoints.empty();
}

bool Lift::IsStarting() const
{
    // Exact fractions make this comparison reliable; summed floats could miss the origin by a
    // rounding error.
    return position == origin;
}

sf::Vector2i Lift::GetLastWaypoint() const
{
    sf::Vector2i point = ToInt(origin);
    for (const sf::Vector2i& step : waypoints)
        point += step;
    return point;
}

void Lift::RemoveRemainingWaypoints(sf::Vector2i point)
{
    sf::Vector2i running = ToInt(origin);
    for (auto it = waypoints.begin(); it != waypoints.end(); ++it)
    {
        // The point is compared before the step is added, so passing the origin erases the whole
        // path. If no step starts at point, the path stays unchanged.
        if (running == point)
        {
            waypoints.erase(it, waypoints.end());
            return;
        }
        running += *it;
    }
}

void Lift::setOriginalPosition(sf::Vector2i point)
{
    origin = position = ToRational(point);
}

void Lift::Move(sf::Vector2i offset)
{
    origin += ToRational(offset);
    position = origin;
}
