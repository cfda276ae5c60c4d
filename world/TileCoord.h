#pragma once

#include <SFML/System/Vector2.hpp>

// Column and row of a tile; row 0 is the top row.
struct TileCoord
{
    TileCoord() = default;
    TileCoord(unsigned x, unsigned y) : x(x), y(y) {}

    sf::Vector2i ToVector2i() const { return sf::Vector2i(static_cast<int>(x), static_cast<int>(y)); }

    unsigned x = 0;
    unsigned y = 0;
};

inline bool operator==(const TileCoord& a, const TileCoord& b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool operator!=(const TileCoord& a, const TileCoord& b)
{
    return !(a == b);
}

// Column first, then row: the order of every map and set keyed by tile.
struct CompareTileCoords
{
    bool operator()(const TileCoord& a, const TileCoord& b) const
    {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    }
};
