#include "tools/levelc/LiquidBodies.h"

namespace
{
struct Liquid
{
    int surface;
    int body;
};

constexpr Liquid Liquids[] = {{198, 226}, {212, 240}};

const Liquid* LiquidOf(const Tile& tile)
{
    for (const Liquid& liquid : Liquids)
        if (tile.GetType() == liquid.surface || tile.GetType() == liquid.body)
            return &liquid;
    return nullptr;
}
} // namespace

void SettleLiquidBodies(Tilemap& map)
{
    // Only surfaces change, and into the body of their own liquid, so every
    // tile can be judged by the one above it in any order.
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 1; y < map.GetHeight(); ++y)
        {
            Tile& tile = map[TileCoord{x, y}];
            const Liquid* liquid = LiquidOf(tile);
            if (liquid && tile.GetType() == liquid->surface && LiquidOf(map[TileCoord{x, y - 1}]) == liquid)
                tile.SetType(static_cast<Tile::TileType>(liquid->body), TileInit::Initial);
        }
}
