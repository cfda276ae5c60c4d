/*
 * Keeps a floor decoration's type and tile and works out its orientation from the map. The
 * orientation is stored, not computed on reading, so UpdateOrientation has to run before the first
 * use and again after nearby tiles change.
 */
#include "world/Floor.h"

#include "world/Tilemap.h"

Floor::Floor() : type(static_cast<FloorType>(0)), orientation(Undetermined), tile()
{
}

Floor::Floor(FloorType type, TileCoord tile) : type(type), orientation(Undetermined), tile(tile)
{
}

Floor::FloorType Floor::GetType() const
{
    return type;
}

Floor::Orientation Floor::GetOrientation() const
{
    return orientation;
}

TileCoord Floor::GetTileCoord() const
{
    return tile;
}

bool Floor::UpdateOrientation(const Tilemap& map)
{
    // Unsigned wrap-around at the map's edges reads the shared empty tile.
    auto floorCapable = [&map](unsigned x, unsigned y) {
        return map.LooseAt(x, y).Matches(TileCategory::FloorCapable);
    };
    // A false result leaves the stored orientation as it was, so the caller has to check it.
    if (floorCapable(tile.x, tile.y - 1))
        return false;
    const Tile& own = map.LooseAt(tile.x, tile.y);
    if (own.IsSlopeLeft())
    {
        orientation = SlopeLeft;
        return true;
    }
    if (own.IsSlopeRight())
    {
        orientation = SlopeRight;
        return true;
    }
    if (!own.Matches(TileCategory::FloorCapable))
        return false;
    // For a floor at x = 4, a capable tile at 5 but none at 3 gives LeftEnd.
    const bool left = floorCapable(tile.x - 1, tile.y);
    const bool right = floorCapable(tile.x + 1, tile.y);
    if (left && right)
        orientation = Middle;
    else if (left)
        orientation = RightEnd;
    else if (right)
        orientation = LeftEnd;
    else
        orientation = Single;
    return true;
}
