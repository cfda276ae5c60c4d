#include "world/Tilemap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

class Enemy;

namespace
{
// Turns a plain number into a tile type, for types the tests know by number and not by an
// enumerator.
Tile::TileType T(int type)
{
    return static_cast<Tile::TileType>(type);
}

// One sample number per kind of tile. In the tests below all four can carry a floor, but only the
// block and the two slopes take part in smoothing; the crumbling tile does not.
constexpr int BlockType = 100;
constexpr int LeftSlope = 130;
constexpr int RightSlope = 145;
constexpr int Crumbling = 170;

// Distinct enemy addresses; the map never dereferences them.
Enemy* FakeEnemy(int n)
{
    // The storage is static so that the same n gives the same address in every call and test. It
    // holds eight slots of 64 bytes, so n must stay within 0 to 7; n = 2, for example, gives the
    // address 128 bytes in.
    alignas(64) static char storage[8 * 64];
    return reinterpret_cast<Enemy*>(&storage[n * 64]);
}

// Copies the enemies a coordinate wakes into a vector of its own, so the result stays usable while
// the map's trigger table changes. A coordinate without triggers gives an empty vector.
std::vector<Enemy*> Woken(const Tilemap& map, TileCoord coord)
{
    std::vector<Enemy*> enemies;
    for (Tilemap::TriggeredItr it = map.GetTriggeredItr(coord); it.in_range(); ++it)
        enemies.push_back(*it);
    return enemies;
}
} // namespace

TEST(Tilemap, SizeAndAccess)
{
    Tilemap map;
    EXPECT_EQ(map.GetWidth(), 15u);
    EXPECT_EQ(map.GetHeight(), 15u);
    map.Create(7, 4);
    EXPECT_EQ(map.GetWidth(), 7u);
    EXPECT_EQ(map.GetHeight(), 4u);
    // Coordinates are column first, then row, counted from 0, so (6, 3) is the last tile of a 7 by
    // 4 map. The next two lines reach the same tile through both forms of the index operator.
    map.At(6, 3).SetType(Tile::Coin, TileInit::Initial);
    EXPECT_EQ(map[6][3].GetType(), Tile::Coin);
    EXPECT_EQ(map[TileCoord(6, 3)].GetType(), Tile::Coin);

    try
    {
        // Column 7 is the first one past a width of 7. The call is caught by hand and not with
        // EXPECT_THROW because the message text is checked too.
        map.At(7, 0);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "Tilemap::At() - subscript out of range");
    }
    EXPECT_THROW(map.At(0, 4), std::out_of_range);

    // Unsigned arithmetic wraps, so this is the largest unsigned value, the coordinate reached by
    // stepping left or up from 0.
    const unsigned minusOne = 0u - 1u;
    // Addresses are compared, not types: every coordinate outside the map must yield one and the
    // same shared tile, which reads as empty.
    for (const TileCoord& outside : {TileCoord(minusOne, 0), TileCoord(7, 0), TileCoord(0, 4), TileCoord(0, minusOne)})
        EXPECT_EQ(&map.LooseAt(outside.x, outside.y), &map.LooseAt(minusOne, minusOne));
    EXPECT_EQ(map.LooseAt(minusOne, 0).GetType(), Tile::Empty);
    // Inside the map the lenient access must return the real tile and not the shared one.
    EXPECT_EQ(&map.LooseAt(6, 3), &map[6][3]);

    EXPECT_THROW(Tilemap(0, 5).GetHeight(), std::out_of_range);
}

TEST(Tilemap, BorderRing)
{
    Tilemap small(5, 5);
    small[2][2].SetType(Tile::Border, TileInit::Initial);
    small.FillBorders();
    // The ring is two tiles thick, so in a 5 by 5 map columns and rows 0, 1, 3 and 4 belong to it
    // and only (2, 2) is inside. The border tile set there beforehand must become empty again.
    for (unsigned x = 0; x < 5; ++x)
        for (unsigned y = 0; y < 5; ++y)
            EXPECT_EQ(small[x][y].GetType(), x == 2 && y == 2 ? Tile::Empty : Tile::Border) << x << "," << y;

    // In an 8 by 8 map the inside runs from 2 to 5. Within the ring, the block at (0, 3) and type
    // 212 at (6, 5) stay, while the spikes and type 165 give way to border. Inside, the coin stays
    // and the stray border at (5, 5) is emptied.
    Tilemap map(8, 8);
    map[0][3].SetType(T(BlockType), TileInit::Initial);
    map[1][4].SetType(Tile::Spikes, TileInit::Initial);
    map[7][0].SetType(T(165), TileInit::Initial);
    map[6][5].SetType(T(212), TileInit::Initial);
    map[2][2].SetType(Tile::Coin, TileInit::Initial);
    map[5][5].SetType(Tile::Border, TileInit::Initial);
    map.FillBorders();
    EXPECT_EQ(map[0][3].GetType(), BlockType);
    EXPECT_EQ(map[1][4].GetType(), Tile::Border);
    EXPECT_EQ(map[7][0].GetType(), Tile::Border);
    EXPECT_EQ(map[6][5].GetType(), 212);
    EXPECT_EQ(map[2][2].GetType(), Tile::Coin);
    EXPECT_EQ(map[5][5].GetType(), Tile::Empty);
    EXPECT_EQ(map[1][1].GetType(), Tile::Border);
}

TEST(Tilemap, EnemyTriggers)
{
    Tilemap map(10, 10);
    const TileCoord a(2, 3), b(4, 4), c(7, 1);
    Enemy* first = FakeEnemy(0);
    Enemy* second = FakeEnemy(1);
    map.AddTriggeredEnemy(a, first);
    map.AddTriggeredEnemy(a, second);
    // Adding the same enemy to the same tile twice must leave one entry, hence the count of 2
    // below.
    map.AddTriggeredEnemy(a, second);
    map.AddTriggeredEnemy(b, first);
    map.AddTriggeredEnemy(c, second);
    EXPECT_EQ(map.GetNbTriggeredEnemies(a), 2u);
    EXPECT_EQ(Woken(map, a), (std::vector<Enemy*>{first, second}));
    EXPECT_TRUE(Woken(map, TileCoord(0, 0)).empty());
    EXPECT_EQ(map.GetNbTriggeredEnemies(TileCoord(0, 0)), 0u);

    // Waking at a: the enemies leave every other tile, then a's entry goes.
    map.RemoveTriggeredRefs(Woken(map, a), &map[a]);
    // The tile passed as second argument is spared, so a still holds both enemies, while b and c
    // lose their only one and stop being triggers.
    EXPECT_EQ(map.GetNbTriggeredEnemies(a), 2u);
    EXPECT_FALSE(map.IsTriggeringEnemies(b));
    EXPECT_FALSE(map.IsTriggeringEnemies(c));
    map.ClearTriggeredEnemies(a);
    EXPECT_FALSE(map.IsTriggeringEnemies(a));

    map.AddTriggeredEnemy(b, first);
    map.AddTriggeredEnemy(b, second);
    // A tile remains a trigger until its last enemy is removed.
    map.RemoveTriggeredEnemy(b, first);
    EXPECT_TRUE(map.IsTriggeringEnemies(b));
    map.RemoveTriggeredEnemy(b, second);
    EXPECT_FALSE(map.IsTriggeringEnemies(b));
    // By now b has no enemies left; removing one that is absent must simply pass without an
    // exception.
    map.RemoveTriggeredEnemy(b, second);

    // An enemy leaving the world leaves every trigger.
    map.AddTriggeredEnemy(a, first);
    map.AddTriggeredEnemy(b, first);
    map.AddTriggeredEnemy(b, second);
    map.RemoveEnemyFromTriggers(first);
    EXPECT_FALSE(map.IsTriggeringEnemies(a));
    EXPECT_EQ(Woken(map, b), std::vector<Enemy*>{second});

    // The callback is given an enemy pointer and returns the one to store in its place; returning
    // the argument leaves the entry as it is. Here b goes from second to first.
    map.RepointTriggeredEnemies([&](Enemy* enemy) { return enemy == second ? first : enemy; });
    EXPECT_EQ(Woken(map, b), std::vector<Enemy*>{first});

    Tilemap copy = map;
    EXPECT_EQ(Woken(copy, b), std::vector<Enemy*>{first});
}

// The table keeps, for each enemy, the tiles that wake it; every change of the
// table keeps both sides in step.
TEST(Tilemap, EnemiesLeaveTheirTilesAfterEveryChange)
{
    Tilemap map(10, 10);
    const TileCoord a(2, 3), b(4, 4), c(7, 1);
    Enemy* first = FakeEnemy(0);
    Enemy* second = FakeEnemy(1);
    Enemy* third = FakeEnemy(2);
    map.AddTriggeredEnemy(a, first);
    map.AddTriggeredEnemy(b, first);
    map.AddTriggeredEnemy(b, second);
    map.AddTriggeredEnemy(c, second);

    // a's entry goes; first still leaves b.
    map.ClearTriggeredEnemies(a);
    // Clearing a must drop only that tile from what is kept for first. If b were forgotten as
    // well, first would remain there after this call.
    map.RemoveEnemyFromTriggers(first);
    EXPECT_EQ(Woken(map, b), std::vector<Enemy*>{second});
    // Added again after it left, it leaves again.
    map.AddTriggeredEnemy(a, first);
    map.RemoveTriggeredEnemy(b, second);
    map.RemoveEnemyFromTriggers(first);
    EXPECT_FALSE(map.IsTriggeringEnemies(a));
    EXPECT_EQ(Woken(map, c), std::vector<Enemy*>{second});

    // Repointed, the new pointer leaves every tile and the old one none.
    map.AddTriggeredEnemy(a, second);
    // At this point second is on a and c, so both entries must change to third, and so must the
    // record of which tiles third has to leave.
    map.RepointTriggeredEnemies([&](Enemy* enemy) { return enemy == second ? third : enemy; });
    map.RemoveEnemyFromTriggers(second);
    EXPECT_EQ(Woken(map, a), std::vector<Enemy*>{third});
    Tilemap copy = map;
    // Removing third from the copy must work on the copy's own table: its a and c empty out while
    // the original still wakes third at c.
    copy.RemoveEnemyFromTriggers(third);
    EXPECT_FALSE(copy.IsTriggeringEnemies(a));
    EXPECT_FALSE(copy.IsTriggeringEnemies(c));
    EXPECT_EQ(Woken(map, c), std::vector<Enemy*>{third});

    // The woken tile keeps the enemy until its own entry goes.
    map.AddTriggeredEnemy(b, third);
    map.RemoveTriggeredRefs(third, &map[b]);
    EXPECT_FALSE(map.IsTriggeringEnemies(a));
    EXPECT_EQ(Woken(map, b), std::vector<Enemy*>{third});
    // The call before spared b, so the record for third must still name b; otherwise this removal
    // would miss it.
    map.RemoveEnemyFromTriggers(third);
    EXPECT_FALSE(map.IsTriggeringEnemies(b));

    // Swapped and created anew, each map keeps only its own table.
    map.AddTriggeredEnemy(a, first);
    Tilemap other(10, 10);
    other.Swap(map);
    // After the swap this map has the empty table, so removing first here must not touch the
    // trigger at a, which now belongs to other.
    map.RemoveEnemyFromTriggers(first);
    EXPECT_TRUE(other.IsTriggeringEnemies(a));
    other.RemoveEnemyFromTriggers(first);
    EXPECT_FALSE(other.IsTriggeringEnemies(a));
    other.AddTriggeredEnemy(a, first);
    // Creating the map anew drops its triggers even at the same size. The add and remove that
    // follow check that the fresh table works from both sides.
    other.Create(10, 10);
    other.AddTriggeredEnemy(b, first);
    other.RemoveEnemyFromTriggers(first);
    EXPECT_FALSE(other.IsTriggeringEnemies(b));
}

TEST(Tilemap, Neighborhood)
{
    Tilemap map(4, 4);
    map[0][0].SetType(T(BlockType), TileInit::Initial);
    map[1][0].SetType(T(BlockType + 1), TileInit::Initial);
    const Tile* self = &map[0][0];
    const Tile* right = &map[1][0];
    // The nine pointers run row by row from the top left, with the tile itself in the middle. At
    // (0, 0) only the right neighbour exists, so the whole right column points to it and the other
    // six slots to the tile itself.
    EXPECT_EQ(map.ComputeNeighborhood(TileCoord(0, 0), true),
              (std::array<const Tile*, 9>{self, self, right, self, self, right, self, self, right}));

    // Diagonal neighbours count themselves; a corner without one takes the vertical side.
    map[1][1].SetType(T(LeftSlope), TileInit::Initial);
    map[0][1].SetType(T(Crumbling), TileInit::Initial);
    map[2][2].SetType(T(RightSlope), TileInit::Initial);
    map[1][2].SetType(T(BlockType), TileInit::Initial);
    // Around (1, 1), the top right (2, 0) is empty and takes the tile above, (1, 0); the bottom
    // left (0, 2) is empty and takes the one below, (1, 2). The left slot is the centre itself,
    // because the crumbling tile does not smooth, and so is the right one, because (2, 1) is
    // empty.
    const std::array<const Tile*, 9> around = map.ComputeNeighborhood(TileCoord(1, 1), true);
    const Tile* centre = &map[1][1];
    EXPECT_EQ(around, (std::array<const Tile*, 9>{&map[0][0], &map[1][0], &map[1][0], centre, centre, centre,
                                                  &map[1][2], &map[1][2], &map[2][2]}));

    // Not smoothing, not smoothable or marked: the tile itself everywhere.
    std::array<const Tile*, 9> nine;
    nine.fill(self);
    EXPECT_EQ(map.ComputeNeighborhood(TileCoord(0, 0), false), nine);
    map.SetInterpolated(TileCoord(0, 0), false);
    EXPECT_FALSE(map.IsInterpolated(TileCoord(0, 0)));
    EXPECT_EQ(map.ComputeNeighborhood(TileCoord(0, 0), true), nine);
    nine.fill(&map[0][1]);
    EXPECT_EQ(map.ComputeNeighborhood(TileCoord(0, 1), true), nine);

    // Only smoothable tiles take the mark.
    map.SetInterpolated(TileCoord(0, 1), false);
    EXPECT_TRUE(map.IsInterpolated(TileCoord(0, 1)));
    map.SetInterpolated(TileCoord(0, 0), true);
    EXPECT_TRUE(map.IsInterpolated(TileCoord(0, 0)));
}

TEST(Tilemap, FloorOrientations)
{
    Tilemap map(6, 4);
    auto set = [&map](unsigned x, unsigned y, int type) { map[x][y].SetType(T(type), TileInit::Initial); };
    // Row 1: left slope, block, block, crumbling, (air), block at the edge.
    set(0, 1, LeftSlope), set(1, 1, BlockType), set(2, 1, BlockType), set(3, 1, Crumbling), set(5, 1, BlockType);
    set(2, 0, BlockType); // covers (2, 1)
    set(0, 3, RightSlope), set(1, 3, BlockType);
    set(4, 3, Tile::Coin);

    const Floor::FloorType type = static_cast<Floor::FloorType>(2);
    for (unsigned x = 0; x < 6; ++x)
        map.AddFloor(TileCoord(x, 1), type);
    map.AddFloor(TileCoord(2, 0), type);
    map.AddFloor(TileCoord(0, 3), type);
    map.AddFloor(TileCoord(1, 3), type);
    map.AddFloor(TileCoord(4, 3), type);
    // Adding a floor outside the map must be ignored without an exception, as must the covered,
    // empty and coin tiles above.
    map.AddFloor(TileCoord(9, 9), type);

    struct Case { unsigned x, y; int orientation; };
    // Orientation follows from the tiles on either side. (1, 1) is a middle piece although (2, 1)
    // is covered and has no floor, so a neighbour counts by its type. (3, 1) has a block on its
    // left and air on its right, a right end; (5, 1) has air on one side and the map's edge on the
    // other, so it stands alone.
    const Case cases[] = {
        {0, 1, Floor::SlopeLeft}, {1, 1, Floor::Middle}, {3, 1, Floor::RightEnd}, {5, 1, Floor::Single},
        {2, 0, Floor::Single},    {0, 3, Floor::SlopeRight}, {1, 3, Floor::RightEnd},
    };
    for (const Case& c : cases)
    {
        const Floor* floor = map.GetFloor(TileCoord(c.x, c.y));
        // A fatal check, because the lines after it dereference the pointer.
        ASSERT_NE(floor, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(floor->GetOrientation(), c.orientation) << c.x << "," << c.y;
        EXPECT_EQ(floor->GetType(), type);
        EXPECT_EQ(floor->GetTileCoord(), TileCoord(c.x, c.y));
    }
    EXPECT_EQ(map.GetFloor(TileCoord(2, 1)), nullptr) << "covered";
    EXPECT_EQ(map.GetFloor(TileCoord(4, 1)), nullptr) << "air";
    EXPECT_EQ(map.GetFloor(TileCoord(4, 3)), nullptr) << "not floor-capable";
    EXPECT_EQ(map.GetFloor(TileCoord(9, 9)), nullptr) << "outside";

    std::vector<TileCoord> visited;
    map.VisitFloors([&visited](Floor& floor) { visited.push_back(floor.GetTileCoord()); });
    // Floors are visited column by column, and from top to bottom within a column, whatever the
    // order they were added in.
    EXPECT_EQ(visited, (std::vector<TileCoord>{{0, 1}, {0, 3}, {1, 1}, {1, 3}, {2, 0}, {3, 1}, {5, 1}}));

    // Floors added before their neighbours settle in the update; covered ones go.
    set(4, 1, BlockType);
    set(5, 0, BlockType);
    // The new block at (4, 1) gives (3, 1) a neighbour on both sides, so it turns from right end
    // to middle. The one at (5, 0) covers (5, 1), whose floor is dropped.
    map.UpdateFloors();
    EXPECT_EQ(map.GetFloor(TileCoord(3, 1))->GetOrientation(), Floor::Middle);
    EXPECT_EQ(map.GetFloor(TileCoord(5, 1)), nullptr);
    map.RemoveFloor(TileCoord(3, 1));
    EXPECT_EQ(map.GetFloor(TileCoord(3, 1)), nullptr);
}

TEST(Tilemap, PropertyChecksForLoading)
{
    Tilemap map(6, 6);
    const TileCoord teleporter(1, 1), switchTile(2, 2), block(3, 3);
    map[teleporter].SetType(Tile::Teleporter, TileInit::Initial);
    map[switchTile].SetType(Tile::Switch, TileInit::Initial);
    map[block].SetType(Tile::ItemBlock, TileInit::Initial);
    // Teleporters and switches share the same target property but not the same rule: without any
    // target a teleporter is invalid and a switch is fine.
    EXPECT_FALSE(map.HasValidProperty(teleporter)) << "a teleporter needs a target";
    EXPECT_TRUE(map.HasValidProperty(switchTile));
    EXPECT_TRUE(map.HasValidProperty(block));
    EXPECT_TRUE(map.HasValidProperty(TileCoord(0, 0)));
    // Column 6 lies outside a 6 by 6 map, and a coordinate outside is never valid.
    EXPECT_FALSE(map.HasValidProperty(TileCoord(6, 0)));

    // This is a reference into the tile, so each insert below changes the map directly.
    auto& teleportTargets = map[teleporter].GetProperty<TargetProperty>().targets;
    teleportTargets.insert(TileCoord(5, 5));
    EXPECT_TRUE(map.HasValidProperty(teleporter));
    // Row 6 is one past the last, and a single target outside the map spoils the tile although (5,
    // 5) is still a good one.
    teleportTargets.insert(TileCoord(5, 6));
    EXPECT_FALSE(map.HasValidProperty(teleporter));

    auto& switchTargets = map[switchTile].GetProperty<TargetProperty>().targets;
    switchTargets.insert(TileCoord(4, 4));
    EXPECT_TRUE(map.HasValidProperty(switchTile));
    // A switch may not have itself among its targets.
    switchTargets.insert(switchTile);
    EXPECT_FALSE(map.HasValidProperty(switchTile));

    map[block].GetProperty<ItemProperty>().item = static_cast<ItemKind::ItemType>(12);
    EXPECT_FALSE(map.HasValidProperty(block));
}

TEST(Tilemap, CopiesAreIndependent)
{
    Tilemap map(5, 5);
    map[1][1].SetType(Tile::Teleporter, TileInit::Initial);
    map[1][1].GetProperty<TargetProperty>().targets.insert(TileCoord(3, 3));
    map[2][2].SetType(T(Crumbling), TileInit::Initial);
    map[2][2].GetProperty<FrameProperty>().frame = 5;
    Tilemap copy = map;
    // Targets and frame counters must be copied with the tile, not shared: emptying the set and
    // setting 50 in the copy leaves one target and frame 5 in the original.
    copy[1][1].GetProperty<TargetProperty>().targets.clear();
    copy[2][2].SetFrameCounter(50);
    EXPECT_EQ(map[1][1].GetProperty<TargetProperty>().targets.size(), 1u);
    EXPECT_EQ(map[2][2].GetFrameCounter(), 5);

    Tilemap other(2, 3);
    other.Swap(copy);
    EXPECT_EQ(copy.GetWidth(), 2u);
    EXPECT_EQ(other.GetWidth(), 5u);
    EXPECT_EQ(other[2][2].GetFrameCounter(), 50);

    map.AddTriggeredEnemy(TileCoord(1, 2), FakeEnemy(2));
    // Clearing empties tiles and triggers but keeps the size.
    map.Clear();
    EXPECT_EQ(map.GetWidth(), 5u);
    EXPECT_EQ(map[1][1].GetType(), Tile::Empty);
    EXPECT_FALSE(map.IsTriggeringEnemies(TileCoord(1, 2)));
}

TEST(Tilemap, EditingClampsAndMoves)
{
    Tilemap map(4, 3);
    map[1][1].SetType(T(BlockType), TileInit::Initial);
    map.AddFloor(TileCoord(1, 1), static_cast<Floor::FloorType>(0));
    // Growing on the left and top shifts the tiles: two new columns and one new row take the block
    // from (1, 1) to (3, 2). The floor table keeps its old coordinates until the contents are
    // moved as well.
    map.ResizeLeft(2);
    map.ResizeTop(1);
    EXPECT_EQ(map.GetWidth(), 6u);
    EXPECT_EQ(map.GetHeight(), 4u);
    EXPECT_EQ(map[3][2].GetType(), BlockType);
    EXPECT_NE(map.GetFloor(TileCoord(1, 1)), nullptr) << "tables are not shifted";

    // Moves the floor by the same 2 columns and 1 row, so it meets its block again at (3, 2).
    map.MoveContents(sf::Vector2i(2, 1));
    EXPECT_EQ(map.GetFloor(TileCoord(1, 1)), nullptr);
    ASSERT_NE(map.GetFloor(TileCoord(3, 2)), nullptr);
    EXPECT_EQ(map.GetFloor(TileCoord(3, 2))->GetOrientation(), Floor::Single);
    // Column 3 minus 5 is -2, so the floor is dropped and not held at the edge.
    map.MoveContents(sf::Vector2i(-5, 0));
    EXPECT_EQ(map.GetFloor(TileCoord(3, 2)), nullptr) << "pushed off the map";

    map.ResizeRight(-1);
    map.ResizeBottom(-1);
    EXPECT_EQ(map.GetWidth(), 5u);
    EXPECT_EQ(map.GetHeight(), 3u);
    // Shrinking by more than there is stops at 0 and does not wrap around to a huge unsigned size.
    map.ResizeBottom(-100);
    EXPECT_EQ(map.GetHeight(), 0u);
    // The smallest int, whose negation does not fit an int. It is written as a subtraction because
    // 2147483648 alone is too large for an int literal.
    map.ResizeLeft(-2147483647 - 1);
    EXPECT_EQ(map.GetWidth(), 0u);
    // Without columns there is nothing to grow in height, so the columns added next are empty and
    // the height stays 0.
    map.ResizeTop(3);
    map.ResizeRight(2);
    EXPECT_EQ(map.GetWidth(), 2u);
    EXPECT_EQ(map.GetHeight(), 0u);
}
