#pragma once

#include "world/Collidable.h"
#include "world/TileCoord.h"

#include <map>
#include <vector>

class Enemy;
class Lift;
class Player;
class Tile;
class Tilemap;

namespace PhysicManagerDetail
{
// Clearance used by the lift window, the side walls and the slope passes.
constexpr float Tolerance = 0.001f;
} // namespace PhysicManagerDetail

// Moves the boxes of the world through the level: gravity, landing on and
// riding lifts, and the collisions with the tile map, slopes first. While the
// player moves it can record what happened between the box and each tile; the
// rules of play react to special tiles through these records.
//
// Every pass reads tiles through one bounds-checked accessor: a cell outside
// the map is solid for every box and is never a slope. The passes count cells
// with ToScanCell, so what lies left of or above the map is outside as well as
// what lies right of or below it: the map's edges hold boxes in (levels
// without a border ring, boxes sunk into acid in the ring).
class PhysicManager
{
public:
    enum CollisionType : int
    {
        Overlap,    // the box covers the tile after its move
        SideHit,    // the horizontal scan found the tile solid
        FloorHit,   // the downward scan found the tile solid
        CeilingHit, // the upward scan found the tile solid
        HeadTile    // the box lies within one column and its top was in this tile before the move
    };

    using CollisionResults = std::map<TileCoord, CollisionType, CompareTileCoords>;

    PhysicManager(const Tilemap& tilemap, std::vector<Lift>& lifts);

    // Follows a restored world, whose map and lifts are new copies.
    void AdaptElements(const Tilemap& tilemap, std::vector<Lift>& lifts);
    // Records are switched on around the player's physics step only; the lift
    // pass also takes them as the sign of the player's step.
    void EnableCollisionResults(bool enabled);
    const CollisionResults& GetCollisionResults() const;

    void HandleForces(Collidable& box, bool timeDistorted) const;
    // The world's time distortion, also for the player: it selects the lifts' speed.
    void HandleLiftCollisions(Collidable& box, bool timeDistorted);
    void HandleMapCollisions(Collidable& box);

    // The boxes overlap with positive area; touching edges do not collide.
    static bool DoObjectsCollide(const Collidable& a, const Collidable& b);
    // The player's feet crossed the enemy's top edge in this frame while falling
    // relative to it.
    static bool HasJumpedOnEnemy(const Player& player, const Enemy& enemy);

    // The passes of HandleMapCollisions, in their order.
    void FillCollisionResults(const Collidable& box);
    void CollisionSlopeDiagonal(Collidable& box);
    void IgnoreFullTiles(Collidable& box);
    void CollisionSlopeSideL(Collidable& box);
    void CollisionSlopeSideR(Collidable& box);
    void CollisionSlopeFloor(Collidable& box);
    void CollisionFull(Collidable& box);

    // Scans of the full-tile pass; they give the column or row they looked at.
    bool CollidesHorizontally(const Collidable& box, float x, int& column) const;
    bool CollidesVertically(const Collidable& box, float y, int& row, bool ceiling) const;

private:
    // Null outside the map.
    const Tile* TileAt(int column, int row) const;
    bool IsSlopeLeft(int column, int row) const;
    bool IsSlopeRight(int column, int row) const;
    bool IsSlope(int column, int row) const;
    bool IsSolidFor(const Collidable& box, int column, int row, bool vertical) const;
    // Only cells inside the map are recorded, so the records always name real tiles.
    void Record(int column, int row, CollisionType type) const;
    void AddSimulatedTile(Collidable& box, int column, int row, bool solid) const;

    bool resultsEnabled;
    mutable CollisionResults results;
    const Tilemap* tilemap;
    std::vector<Lift>* lifts;
    float gravity;
    float maxFallSpeed;
};

// Pixel to tile: truncated towards zero, then divided by 36, so every value
// between -36 and 36 gives 0. Values beyond the int range are clamped.
int ToTileCoordinate(float value);
// The cell a collision scan looks at: ToTileCoordinate for values from 0 on,
// rounded down below 0, so (-36, 0) is cell -1, outside the map, and not cell 0.
int ToScanCell(float value);
Collidable::SolidTileType GetSolidType(const Tile& tile);
