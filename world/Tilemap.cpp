/*
 * Holds the level as a vector of equally tall columns, with side tables keyed by coordinate or by
 * enemy. The grid alone defines the size, and the tables refer to tiles by coordinate, so
 * replacing or emptying the grid also empties them. The triggers and wakingTiles tables mirror
 * each other, and a method that changes one changes the other. Resizing changes the grid and, when
 * it removes cells, revalidates the floors. It shifts no table keys; MoveContents does that for
 * floors and smoothing marks.
 */
#include "world/Tilemap.h"

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr unsigned DefaultSize = 15;
constexpr unsigned BorderWidth = 2;

std::vector<std::vector<Tile>> MakeGrid(unsigned width, unsigned height)
{
    // The outer index is the column, so width counts the vectors and height is the length of each.
    return std::vector<std::vector<Tile>>(width, std::vector<Tile>(height, Tile(Tile::Empty)));
}

// Number of entries to remove for a negative count: never more than there are.
std::size_t RemovalCount(int n, std::size_t available)
{
    // Negating as long long keeps the smallest int from overflowing. With n = -3 and 2 entries
    // available, wanted is 3 and the result is 2.
    const long long wanted = -static_cast<long long>(n);
    return static_cast<std::size_t>(std::min<long long>(wanted, static_cast<long long>(available)));
}
} // namespace

Tilemap::Tilemap() : Tilemap(DefaultSize, DefaultSize)
{
}

Tilemap::Tilemap(unsigned width, unsigned height) : tiles(MakeGrid(width, height))
{
}

unsigned Tilemap::GetWidth() const
{
    return static_cast<unsigned>(tiles.size());
}

unsigned Tilemap::GetHeight() const
{
    return static_cast<unsigned>(tiles.at(0).size());
}

void Tilemap::Create(unsigned width, unsigned height)
{
    tiles = MakeGrid(width, height);
    triggers.clear();
    wakingTiles.clear();
    floors.clear();
    nonInterpolated.clear();
}

void Tilemap::Clear()
{
    // Tiles are reset in place, so pointers to them stay valid here, whereas Create puts a new
    // grid in place of the old one.
    for (std::vector<Tile>& column : tiles)
        for (Tile& tile : column)
            tile.SetType(Tile::Empty, TileInit::Runtime);
    triggers.clear();
    wakingTiles.clear();
    floors.clear();
    nonInterpolated.clear();
}

// Callers may change tiles through the returned column but must not change its length, because
// GetHeight measures column 0 alone.
std::vector<Tile>& Tilemap::operator[](unsigned x)
{
    return tiles[x];
}

const std::vector<Tile>& Tilemap::operator[](unsigned x) const
{
    return tiles[x];
}

Tile& Tilemap::operator[](TileCoord coord)
{
    return tiles[coord.x][coord.y];
}

const Tile& Tilemap::operator[](TileCoord coord) const
{
    return tiles[coord.x][coord.y];
}

Tile& Tilemap::At(unsigned x, unsigned y)
{
    // Casting const away is sound because this overload runs only on a non-const map; the range
    // check stays in one place.
    return const_cast<Tile&>(static_cast<const Tilemap&>(*this).At(x, y));
}

const Tile& Tilemap::At(unsigned x, unsigned y) const
{
    if (!Contains(TileCoord(x, y)))
        throw std::out_of_range("Tilemap::At() - subscript out of range");
    return tiles[x][y];
}

const Tile& Tilemap::LooseAt(unsigned x, unsigned y) const
{
    // The tile is static so that the returned reference outlives the call.
    static const Tile outside(Tile::Empty);
    return Contains(TileCoord(x, y)) ? tiles[x][y] : outside;
}

bool Tilemap::Contains(TileCoord coord) const
{
    // The column is tested first, since tiles[coord.x] may only be read once x is known to be in
    // range.
    return coord.x < tiles.size() && coord.y < tiles[coord.x].size();
}

// Records the pair in both directions: enemy E on tile (3, 4) puts E in triggers[(3, 4)] and (3,
// 4) in wakingTiles[E]. Both sides are sets, so adding the same pair twice changes nothing.
void Tilemap::AddTriggeredEnemy(TileCoord coord, Enemy* enemy)
{
    triggers[coord].insert(enemy);
    wakingTiles[enemy].insert(coord);
}

void Tilemap::RemoveTriggeredEnemy(TileCoord coord, Enemy* enemy)
{
    const auto entry = triggers.find(coord);
    if (entry == triggers.end())
        return;
    if (entry->second.erase(enemy) != 0)
        ForgetWakingTile(enemy, coord);
    // An emptied set must go, because IsTriggeringEnemies tests only whether the entry exists.
    if (entry->second.empty())
        triggers.erase(entry);
}

Tilemap::TriggeredItr Tilemap::GetTriggeredItr(TileCoord coord) const
{
    static const EnemySet nobody;
    const auto entry = triggers.find(coord);
    // Both outcomes are const lvalues, so the adapter is built from a set that outlives this call
    // and not from a temporary copy.
    return TriggeredItr(entry != triggers.end() ? entry->second : nobody);
}

unsigned Tilemap::GetNbTriggeredEnemies(TileCoord coord) const
{
    const auto entry = triggers.find(coord);
    return entry != triggers.end() ? static_cast<unsigned>(entry->second.size()) : 0;
}

bool Tilemap::IsTriggeringEnemies(TileCoord coord) const
{
    return triggers.count(coord) != 0;
}

void Tilemap::ClearTriggeredEnemies(TileCoord coord)
{
    const auto entry = triggers.find(coord);
    if (entry == triggers.end())
        return;
    // ForgetWakingTile touches only wakingTiles, so the set being walked stays intact; the entry
    // itself is erased after the loop.
    for (Enemy* enemy : entry->second)
        ForgetWakingTile(enemy, coord);
    triggers.erase(entry);
}

void Tilemap::RemoveTriggeredRefs(const std::vector<Enemy*>& enemies, const Tile* except)
{
    for (Enemy* enemy : enemies)
        RemoveTriggeredRefs(enemy, except);
}

// Works from the enemy's own tile list to the trigger sets. ForgetWakingTile is not used here
// because it would erase from the set this loop is walking; the tiles to keep are collected and
// swapped in at the end.
void Tilemap::RemoveTriggeredRefs(Enemy* enemy, const Tile* except)
{
    // Only the enemy's own tiles are visited, however many tiles wake others.
    const auto waking = wakingTiles.find(enemy);
    if (waking == wakingTiles.end())
        return;
    std::set<TileCoord, CompareTileCoords> kept;
    for (TileCoord coord : waking->second)
    {
        // The exception is recognised by address, so except must point into this map's grid and
        // not at a copy. Contains comes first because the access is unchecked, and trigger keys
        // can lie outside the map after it has shrunk.
        if (except && Contains(coord) && &(*this)[coord] == except)
        {
            kept.insert(coord);
            continue;
        }
        const auto entry = triggers.find(coord);
        if (entry == triggers.end())
            continue;
        entry->second.erase(enemy);
        // Entries exist only while they wake somebody.
        if (entry->second.empty())
            triggers.erase(entry);
    }
    if (kept.empty())
        wakingTiles.erase(waking);
    else
        waking->second.swap(kept);
}

void Tilemap::RemoveEnemyFromTriggers(Enemy* enemy)
{
    RemoveTriggeredRefs(enemy, nullptr);
}

// Rebuilds each trigger set, since set elements cannot be changed in place, and derives
// wakingTiles anew from the result. The function is called once per tile and enemy pair, so an
// enemy that three tiles wake is asked for three times and must get the same answer each time.
void Tilemap::RepointTriggeredEnemies(const std::function<Enemy*(Enemy*)>& repoint)
{
    wakingTiles.clear();
    for (auto& entry : triggers)
    {
        EnemySet repointed;
        for (Enemy* enemy : entry.second)
            repointed.insert(repoint(enemy));
        entry.second.swap(repointed);
        for (Enemy* enemy : entry.second)
            wakingTiles[enemy].insert(entry.first);
    }
}

void Tilemap::ForgetWakingTile(Enemy* enemy, TileCoord coord)
{
    const auto waking = wakingTiles.find(enemy);
    if (waking == wakingTiles.end())
        return;
    waking->second.erase(coord);
    if (waking->second.empty())
        wakingTiles.erase(waking);
}

void Tilemap::SetInterpolated(TileCoord coord, bool interpolated)
{
    // LooseAt turns a coordinate off the map into an empty tile, which is not smoothable, so such
    // a call has no effect.
    if (!LooseAt(coord.x, coord.y).Matches(TileCategory::Smoothable))
        return;
    if (interpolated)
        nonInterpolated.erase(coord);
    else
        nonInterpolated.insert(coord);
}

bool Tilemap::IsInterpolated(TileCoord coord) const
{
    // Only the exceptions are stored, so any unmarked coordinate gives true, even one off the map
    // or on a tile that is not smoothable. ComputeNeighborhood therefore tests the category
    // itself.
    return nonInterpolated.count(coord) == 0;
}

std::array<const Tile*, 9> Tilemap::ComputeNeighborhood(TileCoord coord, bool interpolate) const
{
    // This access is unchecked, so coord must lie inside the map. The returned pointers lead into
    // the grid and last only until it is resized or replaced.
    const Tile* centre = &(*this)[coord];
    std::array<const Tile*, 9> neighborhood;
    neighborhood.fill(centre);
    if (!interpolate || !centre->Matches(TileCategory::Smoothable) || !IsInterpolated(coord))
        return neighborhood;

    // Null off the map or for a tile that is not smoothed.
    auto smoothableAt = [this](unsigned x, unsigned y) -> const Tile* {
        if (!Contains(TileCoord(x, y)) || !tiles[x][y].Matches(TileCategory::Smoothable))
            return nullptr;
        return &tiles[x][y];
    };
    for (int dx = -1; dx <= 1; ++dx)
    {
        for (int dy = -1; dy <= 1; ++dy)
        {
            // At column 0, dx = -1 wraps to the largest unsigned value, which Contains rejects, so
            // map edges need no case of their own.
            const unsigned x = coord.x + static_cast<unsigned>(dx);
            const unsigned y = coord.y + static_cast<unsigned>(dy);
            const Tile* chosen = smoothableAt(x, y);
            if (!chosen && dx != 0 && dy != 0)
            {
                // A corner falls back to the side neighbours first.
                chosen = smoothableAt(x, coord.y);
                if (!chosen)
                    chosen = smoothableAt(coord.x, y);
            }
            // Rows come first in the index: the upper right neighbour, dx = 1 and dy = -1, lands
            // at 0 * 3 + 2 = 2, and the centre at 4.
            neighborhood[static_cast<std::size_t>((dy + 1) * 3 + (dx + 1))] = chosen ? chosen : centre;
        }
    }
    return neighborhood;
}

void Tilemap::AddFloor(TileCoord coord, Floor::FloorType type)
{
    if (!LooseAt(coord.x, coord.y).Matches(TileCategory::FloorCapable))
        return;
    Floor floor(type, coord);
    // UpdateOrientation decides whether the floor can lie here; if so, it replaces any floor
    // already stored for the tile.
    if (floor.UpdateOrientation(*this))
        floors[coord] = floor;
}

void Tilemap::RemoveFloor(TileCoord coord)
{
    floors.erase(coord);
}

Floor* Tilemap::GetFloor(TileCoord coord)
{
    const auto found = floors.find(coord);
    return found != floors.end() ? &found->second : nullptr;
}

void Tilemap::VisitFloors(const std::function<void(Floor&)>& visit)
{
    for (auto& entry : floors)
        visit(entry.second);
}

void Tilemap::UpdateFloors()
{
    for (auto entry = floors.begin(); entry != floors.end();)
    {
        // The bounds test must come first, so that a floor whose cell has been cut off is dropped
        // without being oriented. erase returns the next entry, which is why only the other branch
        // advances.
        if (Contains(entry->first) && entry->second.UpdateOrientation(*this))
            ++entry;
        else
            entry = floors.erase(entry);
    }
}

void Tilemap::FillBorders()
{
    const unsigned width = GetWidth();
    for (unsigned x = 0; x < width; ++x)
    {
        const unsigned height = static_cast<unsigned>(tiles[x].size());
        for (unsigned y = 0; y < height; ++y)
        {
            Tile& tile = tiles[x][y];
            // On a map 15 wide, columns 2 to 12 are inside and 0, 1, 13 and 14 form the ring. For
            // a width below 2 the subtraction wraps, but x >= BorderWidth already fails, so every
            // tile counts as ring.
            const bool inside = x >= BorderWidth && x < width - BorderWidth && y >= BorderWidth &&
                                y < height - BorderWidth;
            if (inside && tile.GetType() == Tile::Border)
                tile.SetType(Tile::Empty, TileInit::Runtime);
            else if (!inside && !tile.Matches(TileCategory::BorderCapable))
                tile.SetType(Tile::Border, TileInit::Runtime);
        }
    }
}

// GetProperty throws std::logic_error if an item block or targeting tile lacks its property, so
// the tile must have been given one before this check.
bool Tilemap::HasValidProperty(TileCoord coord) const
{
    if (!Contains(coord))
        return false;
    const Tile& tile = (*this)[coord];
    if (tile.GetType() == Tile::ItemBlock)
        return tile.GetProperty<ItemProperty>().IsValid();
    if (!tile.Matches(TileCategory::Targeting))
        return true;
    const std::set<TileCoord, CompareTileCoords>& targets = tile.GetProperty<TargetProperty>().targets;
    if (tile.GetType() == Tile::Teleporter && targets.empty())
        return false;
    // A teleporter may list itself among its targets, and a switch may have none; all_of then
    // accepts the empty set.
    if (tile.GetType() != Tile::Teleporter && targets.count(coord) != 0)
        return false;
    return std::all_of(targets.begin(), targets.end(), [this](const TileCoord& target) { return Contains(target); });
}

void Tilemap::Swap(Tilemap& other)
{
    tiles.swap(other.tiles);
    triggers.swap(other.triggers);
    wakingTiles.swap(other.wakingTiles);
    floors.swap(other.floors);
    nonInterpolated.swap(other.nonInterpolated);
}

void Tilemap::ResizeLeft(int n)
{
    ResizeColumns(n, true);
}

void Tilemap::ResizeRight(int n)
{
    ResizeColumns(n, false);
}

void Tilemap::ResizeTop(int n)
{
    ResizeRows(n, true);
}

void Tilemap::ResizeBottom(int n)
{
    ResizeRows(n, false);
}

// Inserting 2 columns at the front moves the tile at (0, 0) to (2, 0), while floors, marks and
// triggers keep their old coordinates.
void Tilemap::ResizeColumns(int n, bool atFront)
{
    if (n >= 0)
    {
        // Once every column has been removed there is none to measure, so new columns get height
        // 0.
        const unsigned height = tiles.empty() ? 0 : static_cast<unsigned>(tiles[0].size());
        const auto position = atFront ? tiles.begin() : tiles.end();
        tiles.insert(position, static_cast<std::size_t>(n), std::vector<Tile>(height, Tile(Tile::Empty)));
        return;
    }
    const std::size_t count = RemovalCount(n, tiles.size());
    if (atFront)
        tiles.erase(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(count));
    else
        tiles.erase(tiles.end() - static_cast<std::ptrdiff_t>(count), tiles.end());
    UpdateFloors();
}

void Tilemap::ResizeRows(int n, bool atFront)
{
    for (std::vector<Tile>& column : tiles)
    {
        if (n >= 0)
        {
            // Each column is a vector of its own, so the position has to be taken anew for each.
            const auto position = atFront ? column.begin() : column.end();
            column.insert(position, static_cast<std::size_t>(n), Tile(Tile::Empty));
        }
        else
        {
            const std::size_t count = RemovalCount(n, column.size());
            if (atFront)
                column.erase(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(count));
            else
                column.erase(column.end() - static_cast<std::ptrdiff_t>(count), column.end());
        }
    }
    // Runs after the loop, when all columns have the same height again.
    if (n < 0)
        UpdateFloors();
}

void Tilemap::MoveContents(sf::Vector2i offset)
{
    // Coordinates move in unsigned arithmetic; floors pushed off the map are
    // dropped by the update below.
    auto moved = [offset](TileCoord coord) {
        return TileCoord(coord.x + static_cast<unsigned>(offset.x), coord.y + static_cast<unsigned>(offset.y));
    };
    // Keys cannot be changed in place, so a new table is built. Each floor is constructed again
    // because it holds its own coordinate, and the update below sets its orientation.
    std::map<TileCoord, Floor, CompareTileCoords> movedFloors;
    for (const auto& entry : floors)
    {
        const TileCoord target = moved(entry.first);
        movedFloors[target] = Floor(entry.second.GetType(), target);
    }
    std::set<TileCoord, CompareTileCoords> movedMarks;
    for (const TileCoord& coord : nonInterpolated)
        movedMarks.insert(moved(coord));
    floors.swap(movedFloors);
    nonInterpolated.swap(movedMarks);
    UpdateFloors();
}
