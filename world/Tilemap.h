#pragma once

#include "ruk/for_each_adapter.h"
#include "world/Floor.h"
#include "world/Tile.h"
#include "world/TileCoord.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

class Enemy;

// The level's grid of tiles with the tables of its layout: the tiles that wake
// enemies, the floors and the smoothable tiles drawn without smoothing. A
// value: copying a map copies every tile property deeply, while the trigger
// pointers are copied as they are (the owner of the enemies re-points them).
class Tilemap
{
public:
    using EnemySet = std::set<Enemy*>;
    using TriggeredItr = ruk::for_each_adapter<EnemySet::const_iterator>;

    // 15 by 15 empty tiles.
    Tilemap();
    Tilemap(unsigned width, unsigned height);

    unsigned GetWidth() const;
    // Throws std::out_of_range for a map without columns.
    unsigned GetHeight() const;

    // Replaces the grid by empty tiles of the given size and empties the tables.
    void Create(unsigned width, unsigned height);
    // Empties every tile (as a change during play) and the tables; the size stays.
    void Clear();

    // Unchecked access; column x, row y is element y of column x.
    std::vector<Tile>& operator[](unsigned x);
    const std::vector<Tile>& operator[](unsigned x) const;
    Tile& operator[](TileCoord coord);
    const Tile& operator[](TileCoord coord) const;

    // Throws std::out_of_range outside the map.
    Tile& At(unsigned x, unsigned y);
    const Tile& At(unsigned x, unsigned y) const;
    // Outside the map (also for a wrapped x - 1 or y - 1) one shared empty tile.
    const Tile& LooseAt(unsigned x, unsigned y) const;
    bool Contains(TileCoord coord) const;

    // Enemy triggers. A tile has an entry only while it wakes somebody.
    void AddTriggeredEnemy(TileCoord coord, Enemy* enemy);
    void RemoveTriggeredEnemy(TileCoord coord, Enemy* enemy);
    TriggeredItr GetTriggeredItr(TileCoord coord) const;
    unsigned GetNbTriggeredEnemies(TileCoord coord) const;
    bool IsTriggeringEnemies(TileCoord coord) const;
    void ClearTriggeredEnemies(TileCoord coord);
    // Removes the enemies from the set of every tile but except (null: none).
    void RemoveTriggeredRefs(const std::vector<Enemy*>& enemies, const Tile* except);
    void RemoveTriggeredRefs(Enemy* enemy, const Tile* except);
    // To be called whenever an enemy leaves the world, so no trigger keeps
    // pointing at it.
    void RemoveEnemyFromTriggers(Enemy* enemy);
    // Replaces every trigger pointer by what the function gives for it; used
    // after copying a world, whose enemies live at new addresses.
    void RepointTriggeredEnemies(const std::function<Enemy*(Enemy*)>& repoint);

    // Smoothing. Only smoothable tiles (block or slope) can be marked.
    void SetInterpolated(TileCoord coord, bool interpolated);
    bool IsInterpolated(TileCoord coord) const;
    // The 3 by 3 neighbours that the smoothing shader blends, row by row from
    // the row above; off-map and non-smoothable neighbours are replaced.
    std::array<const Tile*, 9> ComputeNeighborhood(TileCoord coord, bool interpolate) const;

    // Floors. A floor is stored only where it can lie.
    void AddFloor(TileCoord coord, Floor::FloorType type);
    void RemoveFloor(TileCoord coord);
    Floor* GetFloor(TileCoord coord);
    void VisitFloors(const std::function<void(Floor&)>& visit);
    // Re-orients every floor and drops those that can no longer lie there.
    void UpdateFloors();

    // Closes the level by a ring two tiles wide.
    void FillBorders();

    // Checks for a property read from a level file: the item of an item block
    // is a known kind, targets lie inside the map, a teleporter has a target
    // and a switch does not target itself.
    bool HasValidProperty(TileCoord coord) const;

    // Editing operations (not used in play). A positive count inserts empty
    // columns or rows on that side, a negative one removes them, at most all.
    void Swap(Tilemap& other);
    void ResizeLeft(int n);
    void ResizeRight(int n);
    void ResizeTop(int n);
    void ResizeBottom(int n);
    // Moves the floors and the smoothing marks; tiles and triggers stay.
    void MoveContents(sf::Vector2i offset);

private:
    void ForgetWakingTile(Enemy* enemy, TileCoord coord);
    void ResizeColumns(int n, bool atFront);
    void ResizeRows(int n, bool atFront);

    std::vector<std::vector<Tile>> tiles;
    std::map<TileCoord, EnemySet, CompareTileCoords> triggers;
    // The other side of triggers: the tiles that wake each enemy, so that an
    // enemy leaves the table (woken or gone) without a search of every tile.
    std::map<Enemy*, std::set<TileCoord, CompareTileCoords>> wakingTiles;
    std::map<TileCoord, Floor, CompareTileCoords> floors;
    std::set<TileCoord, CompareTileCoords> nonInterpolated;
};
