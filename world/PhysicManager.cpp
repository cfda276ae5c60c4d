/*
 * Works out how a box meets the level in one frame: gravity changes its velocity, lifts catch and
 * carry it, and solid tiles push it out, first vertically and then sideways. Tile lookups go
 * through TileAt; IsSolidFor sorts the tile into a solidity class and leaves the verdict to the
 * box, so one pair of scans serves every kind of box. The map pass expects a box that has already
 * moved, because it compares present edges with earlier ones. While recording is on, the scans
 * visit all their cells instead of stopping at the first solid one, and write into one shared map
 * of results.
 */
#include "world/PhysicManager.h"

#include "world/Enemy.h"
#include "world/Lift.h"
#include "world/Player.h"
#include "world/Tile.h"
#include "world/Tilemap.h"

#include <algorithm>
#include <cmath>

using PhysicManagerDetail::Tolerance;

namespace
{
// Keeps scans finite even for a box at a non-finite position.
constexpr int ScanSlack = 1;
} // namespace

int ToTileCoordinate(float value)
{
    // Truncating a float outside the int range is undefined; such boxes are far
    // outside every map anyway. NaN ends up on the negative side.
    constexpr float Limit = 2.0e9f;
    // The test is written as a negated range check because every comparison with NaN is false, so
    // NaN enters this branch too.
    if (!(value >= -Limit && value <= Limit))
        value = value > 0.f ? Limit : -Limit;
    return static_cast<int>(value) / TileDetail::TileSize;
}

int ToScanCell(float value)
{
    const int cell = ToTileCoordinate(value);
    // Truncation rounds negative values up, so a cell edge lying right of the value means one cell
    // too far: -10 gives cell 0 and becomes -1, while exactly -36 stays -1. The comparison uses
    // the untruncated value, so -36.5 correctly becomes -2.
    if (value < 0.f && static_cast<float>(cell) * static_cast<float>(TileDetail::TileSize) > value)
        return cell - 1;
    return cell;
}

Collidable::SolidTileType GetSolidType(const Tile& tile)
{
    // The order decides: a full tile is solid whatever its category, and the creature category
    // wins over the one-way and barrier types below.
    if (tile.IsFull())
        return Collidable::Solid;
    if (tile.Matches(TileCategory::CreatureSolid))
        return Collidable::SolidForCreatures;
    switch (tile.GetType())
    {
    case Tile::OneWayLeft:
        return Collidable::SolidFromLeft;
    case Tile::OneWayRight:
        return Collidable::SolidFromRight;
    case Tile::OneWayUp:
        return Collidable::SolidFromAbove;
    case Tile::OneWayDown:
        return Collidable::SolidFromBelow;
    case Tile::EnemyBarrier:
        return Collidable::SolidForEnemies;
    default:
        // Slopes are handled by their own passes.
        return Collidable::NotSolid;
    }
}

// Only the addresses are kept, so the map and the lift vector must outlive this object or be
// replaced through AdaptElements.
PhysicManager::PhysicManager(const Tilemap& tilemap, std::vector<Lift>& lifts)
    : resultsEnabled(false), tilemap(&tilemap), lifts(&lifts), gravity(0.35f), maxFallSpeed(11.7231f)
{
}

void PhysicManager::AdaptElements(const Tilemap& newTilemap, std::vector<Lift>& newLifts)
{
    tilemap = &newTilemap;
    lifts = &newLifts;
}

void PhysicManager::EnableCollisionResults(bool enabled)
{
    resultsEnabled = enabled;
}

// The reference shows the live records: the next map pass with recording on empties and refills
// them.
const PhysicManager::CollisionResults& PhysicManager::GetCollisionResults() const
{
    return results;
}

void PhysicManager::HandleForces(Collidable& box, bool timeDistorted) const
{
    const Collidable::Situation situation = box.GetSituation();
    if (StandsOnLift(box) || box.IsFlying() || situation == Collidable::Climbing
        || situation == Collidable::Teleporting)
        return;
    float g = gravity;
    float limit = maxFallSpeed;
    if (timeDistorted)
    {
        g /= 2.f;
        limit /= 2.f;
    }
    sf::Vector2f velocity = box.GetVelocity();
    velocity.y += g;
    // Only downward speed is capped. From rest, 0.35 a frame reaches 11.55 after 33 frames, and
    // the 34th is cut to 11.7231.
    if (velocity.y > limit)
        velocity.y = limit;
    box.SetVelocity(velocity);
}

void PhysicManager::HandleLiftCollisions(Collidable& box, bool timeDistorted)
{
    // A box in the WasOnLift situation keeps its lift, so the loop below can still treat it as a
    // rider when it is outside the landing window.
    if (box.GetSituation() != Collidable::WasOnLift)
        box.SetTransportingLift(nullptr);
    if (box.IsFlying())
        return;
    // Only the player's step sees a one-way lift's speed before the lift runs:
    // the player starts it by standing on it, anybody else must stand still on it.
    const bool assumeActive = resultsEnabled;
    // A vertical speed equal to this value marks a jump that has just begun, which must not be
    // caught by the lift again. The minimum keeps it below zero: with a jump speed of 0, a resting
    // box would otherwise count as jumping and never land.
    const float jumpStart = std::min(-box.GetJumpSpeed(), -Tolerance);
    for (Lift& lift : *lifts)
    {
        const sf::Vector2f liftPosition = lift.GetPosition();
        const sf::Vector2f liftSize = lift.GetSize();
        const float liftLeft = liftPosition.x - liftSize.x / 2.f;
        const float liftRight = liftPosition.x + liftSize.x / 2.f;
        const float liftTop = liftPosition.y - liftSize.y / 2.f;
        // Read again for each lift, since landing on an earlier one in the list has already
        // changed it.
        const sf::Vector2f v = box.GetVelocity();
        // The lift's speed is exact arithmetic; it is asked only when it matters.
        const bool inWindow = box.GetRight() + v.x >= liftLeft && box.GetLeft() + v.x <= liftRight
            && liftTop <= box.GetBottom() + std::max(v.y, 0.f) + Tolerance;
        const bool rides = box.GetTransportingLift() == &lift;
        if (!inWindow && !rides)
            continue;
        sf::Vector2f lv = lift.GetVelocity(timeDistorted, assumeActive);

        // The speed relative to the lift sets how far above the feet its top may lie. With the
        // feet at 100, a fall of 5 and a lift sinking at 1, tops from 95.999 to 105.001 are
        // accepted.
        if (inWindow && liftTop >= box.GetBottom() - (v.y - lv.y) - Tolerance && v.y != jumpStart)
        {
            box.SetBottom(liftTop);
            box.SetSituation(Collidable::OnLift);
            box.SetTransportingLift(&lift);
            box.SetVelY(0.f);
            if (lift.IsFalling())
                lv.y += Lift::GetFallDelta();
            box.Accelerate(lv);
        }
        // At a turn the lift hands its own speed to its rider.
        if (lift.IsChangingDirection() && box.GetTransportingLift() == &lift && !box.IsJumping()
            && (resultsEnabled || box.GetMaxWalkSpeed() == 0.f))
            box.SetExternalVelocity(lv);
    }
}

// The records are filled before the slope passes shift the box. The full-tile pass comes last
// because the slope passes leave simulated tiles on the box that change what it treats as solid.
void PhysicManager::HandleMapCollisions(Collidable& box)
{
    box.ResetCollisionFlags();
    FillCollisionResults(box);
    CollisionSlopeDiagonal(box);
    CollisionSlopeSideL(box);
    CollisionSlopeSideR(box);
    CollisionSlopeFloor(box);
    CollisionFull(box);
}

bool PhysicManager::DoObjectsCollide(const Collidable& a, const Collidable& b)
{
    return a.GetLeft() < b.GetRight() && b.GetLeft() < a.GetRight() && a.GetTop() < b.GetBottom()
        && b.GetTop() < a.GetBottom();
}

bool PhysicManager::HasJumpedOnEnemy(const Player& player, const Enemy& enemy)
{
    // On a 45-degree ramp the vertical speed equals the horizontal one in size, so it is taken
    // from there. If the player falls at 6 onto an enemy descending at 2, d is 4: feet at 102 and
    // an enemy top at 100 count, as 102 - 4 lies above the edge.
    float e = enemy.GetVelocity().y;
    if (IsMountingSlope(enemy))
        e = -std::fabs(enemy.GetVelocity().x);
    else if (IsDescendingSlope(enemy))
        e = std::fabs(enemy.GetVelocity().x);
    const float d = player.GetVelocity().y - e;
    return d > 0.f && player.GetBottom() >= enemy.GetTop() && player.GetBottom() - d < enemy.GetTop()
        && !StandsOnSlope(player);
}

void PhysicManager::FillCollisionResults(const Collidable& box)
{
    // With recording off, the records of the last recorded pass remain readable.
    if (!resultsEnabled)
        return;
    results.clear();
    // Columns of the box before its horizontal move, rows after its vertical move.
    const int firstColumn = ToScanCell(box.GetLastLeft());
    // The 0.1 keeps a right edge flush with a column border out of the next column: 72 gives
    // column 1. The bottom has no such margin, so a box standing at 72 also records row 2, the
    // tile under its feet.
    const int lastColumn = ToScanCell(box.GetLastRight() - 0.1f);
    const int firstRow = ToScanCell(box.GetTop());
    const int lastRow = ToScanCell(box.GetBottom());
    for (int c = firstColumn; c <= lastColumn; ++c)
        for (int r = firstRow; r <= lastRow; ++r)
            Record(c, r, Overlap);
    if (firstColumn == lastColumn)
        Record(firstColumn, ToScanCell(box.GetTop() - box.GetVelocity().y), HeadTile);
}

bool PhysicManager::CollidesHorizontally(const Collidable& box, float x, int& column) const
{
    column = ToScanCell(x);
    const float bottom = box.GetBottom();
    const int lastRow = ToScanCell(bottom) + ScanSlack;
    bool hit = false;
    // The strict comparison leaves out the floor a box stands on: with the bottom at 72, row 2
    // starts at 72 and is not scanned, so walking does not hit the ground as a wall.
    for (int r = ToScanCell(box.GetTop()); static_cast<float>(TileDetail::TileSize) * r < bottom && r <= lastRow; ++r)
    {
        if (!IsSolidFor(box, column, r, false))
            continue;
        if (!resultsEnabled)
            return true;
        Record(column, r, SideHit);
        hit = true;
    }
    return hit;
}

bool PhysicManager::CollidesVertically(const Collidable& box, float y, int& row, bool ceiling) const
{
    row = ToScanCell(y);
    const float lastRight = box.GetLastRight();
    const int lastColumn = ToScanCell(lastRight) + ScanSlack;
    bool hit = false;
    // The columns are those from before the horizontal move, so a wall entered sideways in this
    // frame is not mistaken for floor or ceiling.
    for (int c = ToScanCell(box.GetLastLeft()); static_cast<float>(TileDetail::TileSize) * c < lastRight && c <= lastColumn; ++c)
    {
        if (!IsSolidFor(box, c, row, true))
            continue;
        if (!resultsEnabled)
            return true;
        Record(c, row, ceiling ? CeilingHit : FloorHit);
        hit = true;
    }
    return hit;
}

void PhysicManager::CollisionFull(Collidable& box)
{
    const sf::Vector2f v = box.GetVelocity();
    int row = 0;
    // Vertical contacts first, on the box's earlier columns.
    if (v.y < 0.f && CollidesVertically(box, box.GetTop(), row, true))
    {
        box.ReactToCeiling();
        box.SetTop(static_cast<float>((row + 1) * TileDetail::TileSize));
        box.SetVelY(0.f);
        // A ceiling met on a ramp also blocks the way along it, so the horizontal move is taken
        // back.
        if (StandsOnSlope(box))
            box.Move(-v.x, 0.f);
    }
    else if (v.y > 0.f && CollidesVertically(box, box.GetBottom(), row, false))
    {
        box.SetSituation(Collidable::OnGround);
        // Row 2 puts the bottom at 72, which takes that row out of the wall scan below.
        box.SetBottom(static_cast<float>(row * TileDetail::TileSize));
        box.SetVelY(0.f);
    }

    // Then walls, on the corrected rows; a wall is reported only when faced.
    int column = 0;
    if (v.x < 0.f && CollidesHorizontally(box, box.GetLeft(), column))
    {
        box.SetLeft(static_cast<float>((column + 1) * TileDetail::TileSize) + Tolerance);
        if (!box.LooksRight())
            box.ReactToWall();
    }
    else if (v.x > 0.f && CollidesHorizontally(box, box.GetRight(), column))
    {
        // Without the clearance, a right edge at exactly 108 would fall into column 3, the wall
        // itself, and be found touching it again.
        box.SetRight(static_cast<float>(column * TileDetail::TileSize) - Tolerance);
        if (box.LooksRight())
            box.ReactToWall();
    }
}

const Tile* PhysicManager::TileAt(int column, int row) const
{
    // Negative indices must be rejected before the casts, which would turn them into huge unsigned
    // values.
    if (column < 0 || row < 0)
        return nullptr;
    const unsigned c = static_cast<unsigned>(column);
    if (c >= tilemap->GetWidth())
        return nullptr;
    const std::vector<Tile>& tiles = (*tilemap)[c];
    const unsigned r = static_cast<unsigned>(row);
    if (r >= tiles.size())
        return nullptr;
    return &tiles[r];
}

bool PhysicManager::IsSlopeLeft(int column, int row) const
{
    const Tile* tile = TileAt(column, row);
    return tile && tile->IsSlopeLeft();
}

bool PhysicManager::IsSlopeRight(int column, int row) const
{
    const Tile* tile = TileAt(column, row);
    return tile && tile->IsSlopeRight();
}

bool PhysicManager::IsSlope(int column, int row) const
{
    const Tile* tile = TileAt(column, row);
    return tile && (tile->IsSlopeLeft() || tile->IsSlopeRight());
}

bool PhysicManager::IsSolidFor(const Collidable& box, int column, int row, bool vertical) const
{
    const Tile* tile = TileAt(column, row);
    // The box is not asked about cells outside the map, so none of its own rules can open the
    // map's edge.
    if (!tile)
        return true;
    const TileCoord coord(static_cast<unsigned>(column), static_cast<unsigned>(row));
    return box.TreatsTileAsSolid(coord, GetSolidType(*tile), vertical);
}

void PhysicManager::Record(int column, int row, CollisionType type) const
{
    if (!TileAt(column, row))
        return;
    // A later record replaces an earlier one for the same tile, so a hit found by a scan overrides
    // the Overlap entered at the start of the pass.
    results[TileCoord(static_cast<unsigned>(column), static_cast<unsigned>(row))] = type;
}

void PhysicManager::AddSimulatedTile(Collidable& box, int column, int row, bool solid) const
{
    // Cells outside the map stay solid whatever a pass would make of them.
    if (TileAt(column, row))
        box.AddSimulatedTile(SimulatedTile(column, row, solid));
}
