// The costliest level the loader accepts, in play: storing and restoring its
// checkpoint, the step in which the most enemies wake, a respawn, and steps
// full of hanging falling objects, of awake enemies with their shots and items,
// and of enemies dying together. Each must stay well inside one 25 ms step.
#include "world/FileManager.h"
#include "world/GameRules.h"
#include "world/GameState.h"
#include "world/Item.h"
#include "world/LevelLimits.h"
#include "world/SilentEffects.h"
#include "world/Tilemap.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <memory>

namespace
{
constexpr float TileSize = 36.f;

// What a level holds: every count at its bound.
struct Shape
{
    unsigned width;
    unsigned height;
    unsigned enemies;
    unsigned wakeEntries;
    unsigned wokenPerTile;
    // How many enemies each of the other wake tiles wakes.
    unsigned spread;
    unsigned lifts;
    unsigned waypoints;
    unsigned sceneries;
    unsigned specialTiles;
    unsigned targets;
    unsigned targetsPerTile;
    unsigned itemBlocks;
};

Shape Bounds()
{
    using namespace LevelLimits;
    const auto most = [](Part part) { return static_cast<unsigned>(Bound(part)); };
    return Shape{MaxMapSize,          static_cast<unsigned>(MaxMapTiles / MaxMapSize),
                 most(Enemies),       most(WakeEntries),
                 most(WokenPerTile),  1,
                 most(Lifts),         most(Waypoints),
                 most(Sceneries),     most(SpecialTiles),
                 most(Targets),       most(TargetsPerTile),
                 most(ItemBlocks)};
}

struct Contents
{
    Tilemap tilemap;
    std::list<Enemy> enemies;
    std::vector<Lift> lifts;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    short landscape = 1;
};

// The row the player walks on, the rows the enemies hang from.
unsigned FloorRow(const Shape& shape) { return shape.height - 3; }

TileCoord Checkpoint(const Shape& shape) { return {4, FloorRow(shape) - 1}; }

// The tiles beside the checkpoint that the player covers when put there.
std::vector<TileCoord> WakeTiles(const Shape& shape)
{
    const unsigned row = FloorRow(shape);
    return {{6, row - 2}, {6, row - 1}, {6, row}};
}

// A closed room of one tile by two in the middle of the walk, where the
// player waits while the enemies are awake.
unsigned Shelter(const Shape& shape) { return shape.width / 2; }

void FillMap(const Shape& shape, Contents& level)
{
    Tilemap& map = level.tilemap;
    map.Create(shape.width, shape.height);
    map.FillBorders();
    const unsigned floor = FloorRow(shape);
    for (unsigned x = 2; x < shape.width - 2; ++x)
        map[x][floor].SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
    map[Checkpoint(shape)].SetType(Tile::ActiveCheckpoint, TileInit::Initial);
    const unsigned shelter = Shelter(shape);
    for (unsigned y = floor - 3; y < floor; ++y)
    {
        map[shelter - 1][y].SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
        map[shelter + 1][y].SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
    }
    map[shelter][floor - 3].SetType(static_cast<Tile::TileType>(100), TileInit::Initial);
    map[shape.width - 4][floor - 1].SetType(Tile::LevelEndFlag, TileInit::Initial);

    // The other tiles with a state are item blocks and switches, the costliest
    // tiles to copy (a frame and a target set); the targets go to the first of them.
    unsigned targets = shape.targets;
    unsigned blocks = shape.itemBlocks;
    unsigned special = shape.specialTiles - 1;
    for (unsigned x = 2; x < shape.width - 2; ++x)
        for (unsigned y = 3; y + 4 < floor && special > 0; ++y, --special)
        {
            Tile& tile = map[x][y];
            if (blocks > 0)
            {
                --blocks;
                tile.SetType(Tile::ItemBlock, TileInit::Initial);
                continue;
            }
            tile.SetType(Tile::Switch, TileInit::Initial);
            auto& set = tile.GetProperty<TargetProperty>().targets;
            for (unsigned i = 0; i < shape.targetsPerTile && targets > 0; ++i, --targets)
                set.insert({2 + i % (shape.width - 4), floor - 2});
        }
}

void FillEnemies(const Shape& shape, Contents& level)
{
    // Falling objects hanging below the top ring, as many as the level holds;
    // they are computed in every step while they hang.
    for (unsigned i = 0; i < shape.enemies; ++i)
    {
        const float x = (2.5f + static_cast<float>(i % (shape.width - 4))) * TileSize;
        level.enemies.emplace_back(Enemy::FallingObj, sf::Vector2f(x, 2 * TileSize + 12.f), false);
    }
    std::vector<Enemy*> enemies;
    for (Enemy& enemy : level.enemies)
        enemies.push_back(&enemy);

    // The player's tiles wake the most a tile may wake; the rest of the entries
    // lie one to a tile, which makes the most tiles of the table.
    unsigned entries = shape.wakeEntries;
    std::size_t next = 0;
    for (TileCoord tile : WakeTiles(shape))
        for (unsigned i = 0; i < shape.wokenPerTile && entries > 0 && !enemies.empty(); ++i, --entries)
            level.tilemap.AddTriggeredEnemy(tile, enemies[next++ % enemies.size()]);
    const unsigned floor = FloorRow(shape);
    for (unsigned x = 8; x < shape.width - 2 && entries > 0; ++x)
        for (unsigned y = 2; y < floor && entries > 0 && !enemies.empty(); ++y)
            for (unsigned i = 0; i < shape.spread && entries > 0; ++i, --entries)
                level.tilemap.AddTriggeredEnemy({x, y}, enemies[next++ % enemies.size()]);
}

void FillObjects(const Shape& shape, Contents& level)
{
    for (unsigned i = 0; i < shape.lifts; ++i)
    {
        const int x = static_cast<int>((10 + 4 * (i % (shape.width / 4 - 4))) * TileSize);
        level.lifts.emplace_back(Lift::BackAndForth, sf::Vector2i(x, static_cast<int>(5 * TileSize)));
        for (unsigned step = 0; step < shape.waypoints; ++step)
            level.lifts.back().AddWaypoint(sf::Vector2i(step % 2 ? -36 : 36, 0));
    }
    for (unsigned i = 0; i < shape.sceneries; ++i)
    {
        const sf::Vector2f place((3.f + static_cast<float>(i % (shape.width - 6))) * TileSize, 5 * TileSize);
        (i % 2 ? level.background : level.foreground)
            .emplace_back(static_cast<Scenery::SceneryType>(i % 43), place, true);
    }
}

// The level written by the game's level writer, as its file's text.
std::string LevelText(const Shape& shape)
{
    Contents level;
    FillMap(shape, level);
    FillEnemies(shape, level);
    FillObjects(shape, level);

    namespace fs = boost::filesystem;
    const fs::path folder = fs::temp_directory_path() / fs::unique_path("bounds-%%%%-%%%%");
    fs::create_directories(folder / "Lvl");
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    FileManager(level.tilemap, level.enemies, level.lifts, level.foreground, level.background, level.landscape)
        .SaveMap(9, 8);
    fs::current_path(previous);
    std::ifstream input((folder / FileManager::GetFileName(9, 8)).string(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    fs::remove_all(folder);
    return text;
}

const std::string& BoundLevelText()
{
    static const std::string text = LevelText(Bounds());
    return text;
}

// The level read by the game's loader into the rules of a level in play,
// started as the level screen starts it: snapshot, intro, spawn, fade-in.
struct Play
{
    Play() : carried(Player::PlayerState(PlayerDetail::MaxLives, 0, 0, 0, 0, 0)), rules(effects, &carried)
    {
        const std::string& text = BoundLevelText();
        GameState& world = rules.GetGameState();
        short landscape = 0;
        FileManager(world.tilemap, world.enemies, world.lifts, rules.GetForeground(), rules.GetBackground(),
                    landscape)
            .LoadMapFromMemory(9, 8, text.data(), text.size());
        world.tilemap.FillBorders();
        rules.CheckLevelCorrectness();
        rules.StoreGameState();
        rules.EndIntro();
        Step();
        for (long i = 0; i < GameRulesDetail::PlayerRespawnTime; ++i)
            Step();
    }

    void Step()
    {
        rules.AdvanceCounter();
        rules.RunGame(GameRules::KeyFlags{}, GameRules::HeldKeys{});
    }

    void Counters(benchmark::State& state)
    {
        const GameState& world = rules.GetGameState();
        state.counters["enemies"] = double(world.enemies.size());
        double alive = 0;
        for (const Enemy& enemy : world.enemies)
            alive += enemy.IsActive() && enemy.IsAlive() ? 1 : 0;
        state.counters["alive"] = alive;
        state.counters["items"] = double(world.items.size());
        state.counters["shots"] = double(world.enemyWeapons.size());
    }

    SilentEffects effects;
    Player::PlayerState carried;
    GameRules rules;
};

void BoundStore(benchmark::State& state)
{
    Play play;
    for (auto _ : state)
        play.rules.StoreGameState();
}
BENCHMARK(BoundStore)->Unit(benchmark::kMillisecond);

void BoundRestore(benchmark::State& state)
{
    Play play;
    for (auto _ : state)
        play.rules.RestoreGameState();
}
BENCHMARK(BoundRestore)->Unit(benchmark::kMillisecond);

// The player steps onto the tiles that wake the most enemies.
void BoundWakeStep(benchmark::State& state)
{
    Play play;
    const Shape shape = Bounds();
    const float x = (static_cast<float>(WakeTiles(shape).front().x) + 0.5f) * TileSize;
    for (auto _ : state)
    {
        state.PauseTiming();
        play.rules.RestoreGameState();
        play.rules.GetPlayer()->SetMidX(x);
        state.ResumeTiming();
        play.Step();
    }
    play.Counters(state);
}
BENCHMARK(BoundWakeStep)->Unit(benchmark::kMillisecond);

// The step after the player's death: the world comes back from the snapshot.
void BoundRespawnStep(benchmark::State& state)
{
    Play play;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (play.rules.GetPlayer()->GetState().lives < 2)
        {
            state.SkipWithError("out of lives");
            break;
        }
        play.rules.KillPlayer(false);
        while (!play.rules.GetPlayer()->IsDead())
            play.Step();
        state.ResumeTiming();
        play.Step();
    }
}
BENCHMARK(BoundRespawnStep)->Unit(benchmark::kMillisecond)->Iterations(50);

// A step with every falling object hanging.
void BoundHangingStep(benchmark::State& state)
{
    Play play;
    for (auto _ : state)
        play.Step();
    play.Counters(state);
}
BENCHMARK(BoundHangingStep)->Unit(benchmark::kMillisecond);

// Every enemy awake at once, every item block's coins out: steps of the
// level in its fullest state. Items vanish after ItemDetail::ExistenceTime
// steps, so the steps are timed while all of them are still there.
void BoundAwakeStep(benchmark::State& state)
{
    Play play;
    GameState& world = play.rules.GetGameState();
    const Shape shape = Bounds();
    unsigned kind = 0;
    for (Enemy& enemy : world.enemies)
    {
        if (++kind % 19 == Enemy::FallingObj)
            ++kind;
        enemy = Enemy(static_cast<Enemy::EnemyType>(kind % 19), enemy.GetPosition(), true);
        enemy.SetBottom(static_cast<float>(FloorRow(shape)) * TileSize);
    }
    play.rules.TriggerAllEnemies();
    // The player waits in the shelter: a death would bring the sleeping world back.
    play.rules.GetPlayer()->SetMidX((static_cast<float>(Shelter(shape)) + 0.5f) * TileSize);
    // Long enough for the shots to fill the level as far as they fly.
    for (int i = 0; i < 4000; ++i)
        play.Step();
    for (unsigned i = 0; i < 4 * shape.itemBlocks; ++i)
        world.items.emplace_back(Item::Coin,
                                 sf::Vector2f((20.5f + static_cast<float>(i % (shape.width - 30))) * TileSize,
                                              (static_cast<float>(FloorRow(shape)) - 1.5f) * TileSize),
                                 false);
    for (auto _ : state)
        play.Step();
    if (play.rules.GetPlayer()->GetState().lives != PlayerDetail::MaxLives)
        state.SkipWithError("the player died");
    play.Counters(state);
}
BENCHMARK(BoundAwakeStep)->Unit(benchmark::kMillisecond)->Iterations(400);

// The step in which every enemy leaves the world at once, dead, while every
// wake entry is still there.
void BoundDeathStep(benchmark::State& state)
{
    Play play;
    for (auto _ : state)
    {
        state.PauseTiming();
        play.rules.RestoreGameState();
        for (Enemy& enemy : play.rules.GetGameState().enemies)
            enemy.Die(Enemy::KickedAway);
        // Dying takes DeathTime steps, counted from the step after the death.
        for (long i = 2; i < EnemyDetail::DeathTime; ++i)
            play.Step();
        if (play.rules.GetGameState().enemies.size() != Bounds().enemies)
            state.SkipWithError("the enemies left before the timed step");
        state.ResumeTiming();
        play.Step();
        if (!play.rules.GetGameState().enemies.empty())
            state.SkipWithError("the enemies did not leave in the timed step");
    }
}
BENCHMARK(BoundDeathStep)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
