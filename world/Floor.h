#pragma once

#include "world/TileCoord.h"

class Tilemap;

namespace FloorDetail
{
// The floor types the game has pictures for: the rows of "Gfx/Floor.png".
constexpr int NbFloorTypes = 6;
} // namespace FloorDetail

// A decoration lying on top of a floor-capable tile (block, slope or
// crumbling tile). Its type is the row of the floor texture, its orientation
// the column, which follows from the neighbouring tiles.
class Floor
{
public:
    // Rows of the floor texture, numbered from 0; level files store NoFloor
    // for a tile without one.
    enum FloorType : int
    {
        NoFloor = -1
    };

    enum Orientation : int
    {
        LeftEnd = 0,     // a floor-capable neighbour on the right only
        Middle = 1,      // floor-capable neighbours on both sides
        RightEnd = 2,    // a floor-capable neighbour on the left only
        Single = 3,      // no floor-capable neighbour
        SlopeLeft = 4,
        SlopeRight = 5,
        Undetermined = 6 // until UpdateOrientation runs
    };

    // Only for the map's value slots, which are assigned at once.
    Floor();
    Floor(FloorType type, TileCoord tile);

    FloorType GetType() const;
    Orientation GetOrientation() const;
    TileCoord GetTileCoord() const;

    // Sets the orientation from the neighbours. False when the floor cannot lie
    // there: its tile is covered from above or is not floor-capable.
    bool UpdateOrientation(const Tilemap& map);

private:
    FloorType type;
    Orientation orientation;
    TileCoord tile;
};
