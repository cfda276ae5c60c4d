/*
 * Checks that a copied world is complete in itself, since checkpoints and respawns rest on such
 * copies. Enemies are referred to by pointers in the map's triggers, and lifts by pointers in
 * enemies, shots and items, so a copy has to redirect both kinds to its own elements. The tests
 * build one small world, copy it, change one side and compare. For comparison pointers are turned
 * into positions in the list, which are the same in the original and in a correct copy.
 */
#include "world/GameState.h"

#include "world/PhysicManager.h"
#include "world/Player.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace
{
constexpr float Cell = 36.f;

// A 20 by 10 world: a floor of blocks on row 8, a coin at (5, 7), one lift at
// (10, 6) with a rider, three enemies woken by tiles of row 7, and a shot and
// an item standing on the lift.
std::unique_ptr<GameState> MakeWorld()
{
    // On the heap the world keeps its address when it is returned, and so do the elements that its
    // triggers and lift pointers name.
    auto world = std::make_unique<GameState>();
    world->tilemap.Create(20, 10);
    for (unsigned x = 0; x < 20; ++x)
        world->tilemap[x][8].SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
    world->tilemap[5][7].SetType(Tile::Coin, TileInit::Initial);
    world->tilemap[3][7].SetType(Tile::Teleporter, TileInit::Initial);
    world->tilemap[3][7].GetProperty<TargetProperty>().targets.insert({12, 7});

    world->lifts.emplace_back(Lift::BackAndForth, sf::Vector2i(10 * 36 + 18, 6 * 36));
    world->lifts.back().AddWaypoint(sf::Vector2i(108, 0));
    // The second lift makes positions 0 and 1 distinct, so a copy that pointed every passenger to
    // the first lift would be noticed.
    world->lifts.emplace_back(Lift::Static, sf::Vector2i(15 * 36 + 18, 6 * 36));

    for (int i = 0; i < 3; ++i)
        world->enemies.emplace_back(static_cast<Enemy::EnemyType>(0),
                                    sf::Vector2f((4 + 4 * i) * Cell, 8 * Cell - 18.f), i % 2 == 0);
    auto enemy = world->enemies.begin();
    world->tilemap.AddTriggeredEnemy({2, 7}, &*enemy);
    // Tile (6, 7) wakes the first two enemies, and each of these has a second tile as well.
    // Sharing in both directions is what removal and copying have to get right.
    world->tilemap.AddTriggeredEnemy({6, 7}, &*enemy);
    ++enemy;
    world->tilemap.AddTriggeredEnemy({6, 7}, &*enemy);
    world->tilemap.AddTriggeredEnemy({7, 7}, &*enemy);
    ++enemy;
    world->tilemap.AddTriggeredEnemy({11, 7}, &*enemy);
    // Taken after both lifts are in place, because adding another could move them and leave the
    // pointer stale.
    enemy->SetTransportingLift(&world->lifts[1]);

    world->enemyWeapons.emplace_back(Weapon::Arrow, sf::Vector2f(10 * Cell, 5 * Cell), true);
    world->enemyWeapons.back().SetTransportingLift(&world->lifts[0]);
    world->items.emplace_back(Item::Coin, sf::Vector2f(10 * Cell, 5 * Cell), false);
    world->items.back().SetTransportingLift(&world->lifts[0]);
    return world;
}

// Finds the enemy by address, not by value, so an equal enemy in another world does not count. The
// size of the list means not found.
std::size_t IndexIn(const std::list<Enemy>& enemies, const Enemy* enemy)
{
    std::size_t index = 0;
    for (const Enemy& candidate : enemies)
    {
        if (&candidate == enemy)
            return index;
        ++index;
    }
    return enemies.size();
}

// Every trigger as (tile, enemy index); an index of enemies.size() marks a
// pointer outside the world's own list.
std::vector<std::pair<TileCoord, std::size_t>> Triggers(const GameState& world)
{
    std::vector<std::pair<TileCoord, std::size_t>> result;
    for (unsigned x = 0; x < world.tilemap.GetWidth(); ++x)
        for (unsigned y = 0; y < world.tilemap.GetHeight(); ++y)
            for (auto it = world.tilemap.GetTriggeredItr({x, y}); it.in_range(); ++it)
                result.emplace_back(TileCoord{x, y}, IndexIn(world.enemies, *it));
    // Sorted by tile and then by index, so that two worlds compare equal whatever order their
    // iterators give the enemies of one tile. Two tiles are the same when neither comes before the
    // other.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        return CompareTileCoords()(a.first, b.first) ||
               (!CompareTileCoords()(b.first, a.first) && a.second < b.second);
    });
    return result;
}

// What a respawn must bring back, in comparable form.
struct Fingerprint
{
    std::vector<int> tiles;
    std::vector<std::pair<TileCoord, std::size_t>> triggers;
    std::vector<float> enemies;
    std::vector<float> lifts;
    std::size_t shots;
    std::size_t items;

    // Floats are compared exactly. That is right here, because a copy takes the values over
    // without calculating them anew.
    bool operator==(const Fingerprint& o) const
    {
        return tiles == o.tiles && triggers == o.triggers && enemies == o.enemies && lifts == o.lifts &&
               shots == o.shots && items == o.items;
    }
};

Fingerprint Take(const GameState& world)
{
    Fingerprint print;
    for (unsigned x = 0; x < world.tilemap.GetWidth(); ++x)
        for (unsigned y = 0; y < world.tilemap.GetHeight(); ++y)
            print.tiles.push_back(world.tilemap[x][y].GetType());
    print.triggers = Triggers(world);
    for (const Enemy& enemy : world.enemies)
    {
        print.enemies.push_back(enemy.GetMidX());
        print.enemies.push_back(enemy.GetMidY());
        // Stored as a number so that being awake fits into the same list as the position: three
        // entries for each enemy.
        print.enemies.push_back(enemy.IsActive() ? 1.f : 0.f);
    }
    for (const Lift& lift : world.lifts)
    {
        print.lifts.push_back(lift.GetPosition().x);
        print.lifts.push_back(lift.GetPosition().y);
    }
    // Shots and items enter by number only; their positions do not count for the comparison.
    print.shots = world.enemyWeapons.size() + world.alliedWeapons.size();
    print.items = world.items.size();
    return print;
}
} // namespace

TEST(GameStateTest, EmptyWorldIsTheDefaultMap)
{
    const GameState world;
    EXPECT_EQ(world.tilemap.GetWidth(), 15u);
    EXPECT_EQ(world.tilemap.GetHeight(), 15u);
    EXPECT_TRUE(world.lifts.empty() && world.enemies.empty() && world.items.empty());
}

TEST(GameStateTest, CopyTriggersPointIntoTheCopyAtTheSamePositions)
{
    const std::unique_ptr<GameState> original = MakeWorld();
    const GameState copy(*original);

    const auto expected = Triggers(*original);
    // A trigger that still named an enemy of the original would get index 3, the size of the
    // copy's list, and differ from the expected one.
    EXPECT_EQ(Triggers(copy), expected);
    for (const auto& trigger : Triggers(copy))
        EXPECT_LT(trigger.second, copy.enemies.size());
    // The sets hold the copy's own pointers, so removal by pointer finds them.
    GameState changed(copy);
    Enemy* first = &changed.enemies.front();
    changed.tilemap.RemoveTriggeredEnemy({2, 7}, first);
    EXPECT_FALSE(changed.tilemap.IsTriggeringEnemies({2, 7}));
}

TEST(GameStateTest, CopyAndOriginalAreIndependent)
{
    std::unique_ptr<GameState> original = MakeWorld();
    GameState copy(*original);

    original->tilemap[5][7].SetType(Tile::Empty, TileInit::Runtime);
    // The targets hang on the tile as a property. If the copy shared that property instead of
    // owning one, clearing it here would empty the copy's list too.
    original->tilemap[3][7].GetProperty<TargetProperty>().targets.clear();
    original->enemies.front().Move(50.f, 0.f);
    original->lifts[0].ApplyMovement(false);
    original->tilemap.ClearTriggeredEnemies({6, 7});

    EXPECT_EQ(copy.tilemap[5][7].GetType(), Tile::Coin);
    EXPECT_EQ(copy.tilemap[3][7].GetProperty<TargetProperty>().targets.size(), 1u);
    EXPECT_FLOAT_EQ(copy.enemies.front().GetMidX(), 4 * Cell);
    EXPECT_FLOAT_EQ(copy.lifts[0].GetPosition().x, 10 * 36 + 18);
    EXPECT_EQ(copy.tilemap.GetNbTriggeredEnemies({6, 7}), 2u);

    // Nothing of the copy refers to the original any more.
    original.reset();
    GameState again(copy);
    EXPECT_EQ(Triggers(again), Triggers(copy));
}

// A lift is found again by its position in the world's lifts. One that is not among them has no
// counterpart in the copy, so the pointer becomes null instead of naming a foreign lift.
TEST(GameStateTest, LiftPointersFollowTheCopyOrBecomeNull)
{
    const std::unique_ptr<GameState> original = MakeWorld();
    Lift stranger(Lift::Static, sf::Vector2i(0, 0));
    original->enemies.front().SetTransportingLift(&stranger);

    const GameState copy(*original);
    EXPECT_EQ(copy.enemies.front().GetTransportingLift(), nullptr);
    EXPECT_EQ(copy.enemies.back().GetTransportingLift(), &copy.lifts[1]);
    EXPECT_EQ(copy.enemyWeapons.front().GetTransportingLift(), &copy.lifts[0]);
    EXPECT_EQ(copy.items.front().GetTransportingLift(), &copy.lifts[0]);
}

TEST(GameStateTest, TriggerNamingNoEnemyOfTheWorldIsDropped)
{
    std::unique_ptr<GameState> original = MakeWorld();
    Enemy stranger(static_cast<Enemy::EnemyType>(0), sf::Vector2f(0.f, 0.f), true);
    original->tilemap.AddTriggeredEnemy({9, 7}, &stranger);
    // This tile has a valid trigger too. Only the stranger may be dropped, so one of the two
    // remains.
    original->tilemap.AddTriggeredEnemy({2, 7}, &stranger);

    const GameState copy(*original);
    EXPECT_FALSE(copy.tilemap.IsTriggeringEnemies({9, 7}));
    EXPECT_EQ(copy.tilemap.GetNbTriggeredEnemies({2, 7}), 1u);
    for (const auto& trigger : Triggers(copy))
        EXPECT_LT(trigger.second, copy.enemies.size());
}

// Removing an enemy has to clear it from the triggers of all tiles. A pointer left behind would
// name a destroyed enemy, to be woken or copied later.
TEST(GameStateTest, RemovedEnemyLeavesEveryTrigger)
{
    std::unique_ptr<GameState> world = MakeWorld();
    // The first enemy, a falling object killed before its tile was reached, say.
    world->RemoveEnemy(world->enemies.begin());
    EXPECT_FALSE(world->tilemap.IsTriggeringEnemies({2, 7}));
    // The second enemy shares this tile and must keep its trigger.
    EXPECT_EQ(world->tilemap.GetNbTriggeredEnemies({6, 7}), 1u);

    const GameState snapshot(*world);
    for (const auto& trigger : Triggers(snapshot))
        EXPECT_LT(trigger.second, snapshot.enemies.size());
    EXPECT_EQ(snapshot.enemies.size(), 2u);
}

// The snapshot serves for more than one death, so respawning copies it and never hands it over.
// Playing on after the first respawn must leave it untouched.
TEST(GameStateTest, TwoDeathsAfterOneCheckpointRestoreTheSameWorld)
{
    std::unique_ptr<GameState> current = MakeWorld();
    Player player{Player::PlayerState(3, 0, 0, 0, 0, 0)};
    const auto snapshot = std::make_unique<GameState>(*current);
    const Fingerprint atCheckpoint = Take(*snapshot);

    for (int death = 0; death < 2; ++death)
    {
        // Play on: collect the coin, wake and move the enemies of (6, 7), kill one.
        current->tilemap[5][7].SetType(Tile::Empty, TileInit::Runtime);
        player.CollectItem(Item::Coin);
        player.Score(10);
        for (auto it = current->tilemap.GetTriggeredItr({6, 7}); it.in_range(); ++it)
            (*it)->Activate();
        // The pointers are gathered first, because removing triggers while iterating over them
        // would disturb the iteration.
        std::vector<Enemy*> woken;
        for (auto it = current->tilemap.GetTriggeredItr({6, 7}); it.in_range(); ++it)
            woken.push_back(*it);
        current->tilemap.RemoveTriggeredRefs(woken, &current->tilemap[6][7]);
        current->tilemap.ClearTriggeredEnemies({6, 7});
        current->RemoveEnemy(std::prev(current->enemies.end()));
        for (Lift& lift : current->lifts)
            lift.ApplyMovement(false);
        current->alliedWeapons.emplace_back(Weapon::Rocket, sf::Vector2f(100.f, 100.f), true);
        // Makes sure that the round of play changed the world. Otherwise the comparison after the
        // respawn would prove nothing.
        ASSERT_FALSE(Take(*current) == atCheckpoint);
        const long score = player.GetState().score;
        const short coins = player.GetState().coins;

        // Respawn: a new copy of the snapshot replaces the current world.
        player.ResetLifeState();
        current = std::make_unique<GameState>(*snapshot);
        EXPECT_TRUE(Take(*current) == atCheckpoint) << "after death " << death + 1;
        EXPECT_EQ(current->tilemap[5][7].GetType(), Tile::Coin);
        EXPECT_FALSE(current->enemies.front().IsActive());
        EXPECT_EQ(current->tilemap.GetNbTriggeredEnemies({6, 7}), 2u);
        // What the player gathered stays with the player.
        EXPECT_EQ(player.GetState().score, score);
        EXPECT_EQ(player.GetState().coins, coins);
    }
    // One coin from each life, although the world holds a single one: the restored map offers it
    // again.
    EXPECT_EQ(player.GetState().coins, 2);
}

TEST(GameStateTest, PhysicsRunsOnTheRestoredMapAndLifts)
{
    std::unique_ptr<GameState> current = MakeWorld();
    PhysicManager physics(current->tilemap, current->lifts);
    const GameState snapshot(*current);

    current = std::make_unique<GameState>(snapshot);
    // The physics still refers to the map and lifts of the world just replaced, which no longer
    // exist. It must be given the new ones before its first use.
    physics.AdaptElements(current->tilemap, current->lifts);

    // An enemy above the floor falls and lands on row 8; one above the first
    // lift lands on it and rides it.
    Enemy& faller = current->enemies.front();
    faller.SetMidY(2 * Cell);
    Enemy& rider = *std::next(current->enemies.begin());
    // Sets the rider above the middle of the first lift, its lower edge at 215, one pixel over the
    // lift's height of 216.
    rider.SetPosition(sf::Vector2f(10 * Cell + 18.f, 6 * Cell - rider.GetSize().y / 2.f - 1.f));
    bool rode = false;
    // Forces and lift contact come before the movement and map contact after it, so a fall is
    // corrected in the same frame. The lifts move last.
    for (int frame = 0; frame < 120; ++frame)
    {
        for (Enemy* box : {&faller, &rider})
        {
            box->ResetMovement();
            physics.HandleForces(*box, false);
            physics.HandleLiftCollisions(*box, false);
            box->ApplyMovement(false);
            physics.HandleMapCollisions(*box);
        }
        for (Lift& lift : current->lifts)
            lift.ApplyMovement(false);
        // Remembers a single frame of riding, so it does not matter whether the enemy is still on
        // the lift when the loop ends.
        rode = rode || rider.GetTransportingLift() == &current->lifts[0];
    }
    EXPECT_NEAR(faller.GetBottom(), 8 * Cell, 0.01f);
    EXPECT_TRUE(StandsOnGround(faller));
    EXPECT_TRUE(rode);
}

// The pointer is passed by reference and redirected to the enemy at the same place in the other
// list. For an enemy not in the old list the answer is false and the pointer stays unchanged, so
// the caller must look at the result.
TEST(GameStateTest, AdaptTriggeredEnemiesTakesTheSamePosition)
{
    const std::unique_ptr<GameState> original = MakeWorld();
    GameState copy(*original);
    Enemy* pointer = &*std::next(original->enemies.begin(), 2);
    EXPECT_TRUE(AdaptTriggeredEnemies(pointer, copy.enemies, original->enemies));
    EXPECT_EQ(pointer, &*std::next(copy.enemies.begin(), 2));

    Enemy stranger(static_cast<Enemy::EnemyType>(0), sf::Vector2f(0.f, 0.f), true);
    Enemy* unknown = &stranger;
    EXPECT_FALSE(AdaptTriggeredEnemies(unknown, copy.enemies, original->enemies));
    EXPECT_EQ(unknown, &stranger);
}
