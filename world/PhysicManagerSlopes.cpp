// The slope passes of PhysicManager. Slopes are 45-degree ramps; the passes put
// a walking box onto the ramp surface and steer the full-tile pass that follows
// through simulated tiles: full tiles beside a ramp become passable for the
// box, and a ramp's vertical back face or underside becomes solid where the box
// meets it. Each pass reads the box's velocity (vx, vy) as it finds it; the
// position already includes this frame's move.

#include "world/PhysicManager.h"
#include "world/Tile.h"

#include <algorithm>

using PhysicManagerDetail::Tolerance;

namespace
{
constexpr float TileSize = static_cast<float>(TileDetail::TileSize);

float TileEdge(int index)
{
    return static_cast<float>(TileDetail::TileSize * index);
}
} // namespace

void PhysicManager::CollisionSlopeDiagonal(Collidable& box)
{
    const float vx = box.GetVelocity().x;
    const float vy = box.GetVelocity().y;
    const float midX = box.GetMidX();
    const float bottom = box.GetBottom();
    const int c = ToScanCell(midX);
    // The row that held the feet before the vertical move, one pixel up, and the row now.
    const int rA = ToScanCell(bottom - vy - 1.f);
    const int rB = ToScanCell(bottom);
    const float cL = TileEdge(c);
    const float cR = TileEdge(c + 1);

    // Climbing a ramp of several tiles, the feet cross from one ramp tile into
    // the next one up; they were in the lower tile's row before the move, so the
    // rows above miss the upper tile unless the box came within a pixel of the
    // join. The continued ramp is taken as well, so the box does not sink
    // into it for a frame.
    const bool climbsLeft = IsSlopeLeft(c, rA - 1) && IsSlopeLeft(c - 1, rA) && midX - vx < cL
        && bottom + (midX - cL) - TileEdge(rA - 1) >= TileSize;
    const bool climbsRight = IsSlopeRight(c, rA - 1) && IsSlopeRight(c + 1, rA) && midX - vx > cR
        && bottom + (cR - midX) - TileEdge(rA - 1) >= TileSize;

    const bool onLeft = (IsSlopeLeft(c, rA) && bottom + (midX - cL) - TileEdge(rA) >= TileSize)
        || (IsSlopeLeft(c, rB) && (bottom + (midX - cL) - TileEdge(rB) >= TileSize || midX - vx >= cR))
        || climbsLeft;
    const bool onRight = !onLeft
        && ((IsSlopeRight(c, rA) && bottom + (cR - midX) - TileEdge(rA) >= TileSize)
            || (IsSlopeRight(c, rB) && (bottom + (cR - midX) - TileEdge(rB) >= TileSize || midX - vx <= cL))
            || climbsRight);

    if ((onLeft || onRight) && box.IsFlying())
    {
        // A flyer meets a ramp as a wall.
        box.ReactToWall();
        box.Move(-vx, 0.f);
        return;
    }

    float newVy = vy;
    if (onLeft)
    {
        int r = (!IsSlopeLeft(c, rA) && IsSlopeLeft(c, rB)) ? rB : rA;
        if (!IsSlopeLeft(c, r))
            r = rA - 1;
        box.SetBottom(TileEdge(r + 1) - (midX - cL));
        newVy = box.GetSlopeSpeedY(vx <= 0.f, Tolerance);
        box.SetSituation(Collidable::OnSlopeLeft);
    }
    else if (onRight)
    {
        int r = (!IsSlopeRight(c, rA) && IsSlopeRight(c, rB)) ? rB : rA;
        if (!IsSlopeRight(c, r))
            r = rA - 1;
        box.SetBottom(TileEdge(r + 1) - (cR - midX));
        newVy = box.GetSlopeSpeedY(vx >= 0.f, Tolerance);
        box.SetSituation(Collidable::OnSlopeRight);
    }
    IgnoreFullTiles(box);
    box.SetVelocity(sf::Vector2f(vx, newVy));
}

void PhysicManager::IgnoreFullTiles(Collidable& box)
{
    const int c = ToScanCell(box.GetMidX());
    const int r = ToScanCell(box.GetBottom() - box.GetVelocity().y - 1.f);
    if (IsSlopeLeft(c, r))
        AddSimulatedTile(box, c + 1, r, false);
    else if (IsSlopeRight(c, r))
        AddSimulatedTile(box, c - 1, r, false);
    else if (IsSlopeLeft(c + 1, r) && IsSlopeLeft(c, r + 1))
        AddSimulatedTile(box, c + 1, r + 1, false);
    else if (IsSlopeRight(c - 1, r) && IsSlopeRight(c, r + 1))
        AddSimulatedTile(box, c - 1, r + 1, false);

    if (IsSlopeRight(c, r + 1))
        AddSimulatedTile(box, c - 1, r + 1, false);
    else if (IsSlopeLeft(c, r + 1))
        AddSimulatedTile(box, c + 1, r + 1, false);
}

void PhysicManager::CollisionSlopeSideL(Collidable& box)
{
    const float vx = box.GetVelocity().x;
    const float vy = box.GetVelocity().y;
    const float bottom = box.GetBottom();
    const float midX = box.GetMidX();
    const float lastLeft = box.GetLastLeft();
    const int c = ToScanCell(box.GetLeft());
    const float cR = TileEdge(c + 1);
    const int lastRow = ToScanCell(bottom) + 1;
    for (int r = ToScanCell(box.GetTop()); TileEdge(r) < bottom && r <= lastRow; ++r)
    {
        const float rT = TileEdge(r);
        const float rB = TileEdge(r + 1);
        // Before the move, shifted by its rightward speed, the box did not reach below the row's top.
        const bool above = rT >= bottom - vy - std::max(vx, 0.f) - Tolerance;
        // A ramp whose back face looks right (not the left half of a peak), or
        // the underside of a right ramp the box was below.
        const bool qualifies = (IsSlopeLeft(c, r) && !IsSlopeRight(c + 1, r))
            || (IsSlopeRight(c, r) && !IsSlopeRight(c + 1, r + 1) && rB <= bottom - vy - 1.f);
        if (!qualifies)
            continue;
        const bool overTheTop = above && midX >= cR;
        const bool hit = lastLeft - 0.002f <= cR && (overTheTop || (!above && lastLeft - vx > cR));
        if (!hit)
            continue;
        AddSimulatedTile(box, c, r, true);
        if (!overTheTop)
            box.Move(-vx, 0.f);
        return;
    }
}

void PhysicManager::CollisionSlopeSideR(Collidable& box)
{
    const float vx = box.GetVelocity().x;
    const float vy = box.GetVelocity().y;
    const float bottom = box.GetBottom();
    const float midX = box.GetMidX();
    const float lastRight = box.GetLastRight();
    const int c = ToScanCell(box.GetRight());
    const float cL = TileEdge(c);
    const int lastRow = ToScanCell(bottom) + 1;
    // Unlike the left pass, the rows start at the top before the vertical move.
    for (int r = ToScanCell(box.GetTop() - vy); TileEdge(r) < bottom && r <= lastRow; ++r)
    {
        const float rT = TileEdge(r);
        const float rB = TileEdge(r + 1);
        const bool above = rT >= bottom - vy + std::min(vx, 0.f) - Tolerance;
        const bool qualifies = (IsSlopeRight(c, r) && !IsSlopeLeft(c - 1, r))
            || (IsSlopeLeft(c, r) && !IsSlopeLeft(c - 1, r + 1) && rB <= bottom - vy - 1.f);
        if (!qualifies)
            continue;
        const bool overTheTop = above && midX <= cL;
        const bool hit = lastRight + 0.002f >= cL && (overTheTop || (!above && lastRight - vx < cL));
        if (!hit)
            continue;
        AddSimulatedTile(box, c, r, true);
        if (!overTheTop)
            box.Move(-vx, 0.f);
        return;
    }
}

void PhysicManager::CollisionSlopeFloor(Collidable& box)
{
    // Boxes wider than tall scan columns shifted against their motion.
    const sf::Vector2f size = box.GetSize();
    float s = std::max(size.x - size.y, 0.f);
    if (box.GetVelocity().x > 0.f)
        s = -s;
    const float top = box.GetTop();
    const float bottom = box.GetBottom();
    const float midY = box.GetMidY();
    const float lastRight = box.GetLastRight() + s;
    const int lastColumn = ToScanCell(lastRight) + 1;
    const int firstRow = ToScanCell(top);
    const int lastRow = ToScanCell(bottom) + 1;
    for (int c = ToScanCell(box.GetLastLeft() + s); TileEdge(c) < lastRight && c <= lastColumn; ++c)
        for (int r = firstRow; TileEdge(r) < bottom && r <= lastRow; ++r)
        {
            if (!IsSlope(c, r))
                continue;
            const float rB = TileEdge(r + 1);
            if (top <= rB && midY >= rB)
            {
                // The ramp lies over the box's upper half: hit from below.
                AddSimulatedTile(box, c, r, true);
                return;
            }
            if (bottom >= rB && !StandsOnSlope(box))
            {
                // Landing from the side on the tile under the ramp.
                AddSimulatedTile(box, c, r + 1, true);
                return;
            }
        }
}
