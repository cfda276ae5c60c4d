// Aims: a level of 300 by 40 tiles with 50 enemies loads in under 10 ms and
// its world is copied in under 1 ms; at the largest size the loader accepts,
// a checkpoint stores and restores the world in under 5 ms each.
#include "tools/levelc/LevelCompiler.h"

#include "pakt/Archive.h"
#include "world/FileManager.h"
#include "world/GameRules.h"
#include "world/GameState.h"
#include "world/Globals.h"
#include "world/LevelLimits.h"
#include "world/Scenery.h"
#include "world/SilentEffects.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
// The largest test level, compiled once into a folder of its own that holds
// Data/Levels.qrn as the game finds it.
class LargeLevel
{
public:
    LargeLevel() : folder(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("levels-%%%%-%%%%"))
    {
        CompileRequest request;
        request.source = std::string(LEVEL_SOURCES) + "/test/large.qlv";
        request.area = 9;
        request.level = 3;
        request.outputDir = (folder / "compiled").string();
        const std::string file = CompileLevel(request);
        std::ifstream input(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());

        boost::filesystem::create_directories(folder / "game/Data");
        pakt::Archive archive;
        archive.Create((folder / "game/Data/Levels.qrn").string(), LevelPassword, true);
        archive.AddFile(file, FileManager::GetFileName(9, 3));
    }
    ~LargeLevel()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(folder, ignored);
    }

    boost::filesystem::path folder;
    std::string text;
};

const LargeLevel& Level()
{
    static const LargeLevel level;
    return level;
}

struct World
{
    GameState state;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    short landscape = 0;

    FileManager Loader() { return FileManager(state.tilemap, state.enemies, state.lifts, foreground, background, landscape); }
};

void LoadFromArchive(benchmark::State& state)
{
    const boost::filesystem::path previous = boost::filesystem::current_path();
    boost::filesystem::current_path(Level().folder / "game");
    for (auto _ : state)
    {
        World world;
        world.Loader().LoadMap(9, 3);
        benchmark::DoNotOptimize(world.state.enemies.size());
    }
    boost::filesystem::current_path(previous);
}
BENCHMARK(LoadFromArchive)->Unit(benchmark::kMillisecond);

void ParseFromMemory(benchmark::State& state)
{
    const std::string& text = Level().text;
    for (auto _ : state)
    {
        World world;
        world.Loader().LoadMapFromMemory(9, 3, text.data(), text.size());
        benchmark::DoNotOptimize(world.state.enemies.size());
    }
}
BENCHMARK(ParseFromMemory)->Unit(benchmark::kMillisecond);

void CopyWorld(benchmark::State& state)
{
    World world;
    const std::string& text = Level().text;
    world.Loader().LoadMapFromMemory(9, 3, text.data(), text.size());
    state.counters["enemies"] = double(world.state.enemies.size());
    state.counters["tiles"] = double(world.state.tilemap.GetWidth() * world.state.tilemap.GetHeight());
    for (auto _ : state)
    {
        GameState copy(world.state);
        benchmark::DoNotOptimize(copy.enemies.size());
    }
}
BENCHMARK(CopyWorld)->Unit(benchmark::kMicrosecond);

// An empty level of the given size, with a snapshot already taken, as at
// every checkpoint after the first.
struct Checkpoint
{
    Checkpoint(unsigned width, unsigned height) : rules(effects, &carried)
    {
        rules.GetGameState().tilemap.Create(width, height);
        rules.GetGameState().tilemap.FillBorders();
        rules.StoreGameState();
    }

    SilentEffects effects;
    Player::PlayerState carried;
    GameRules rules;
};

// One checkpoint operation (store or restore) on a level of range(0) by range(1) tiles.
void MeasureCheckpoint(benchmark::State& state, void (GameRules::*operation)())
{
    Checkpoint checkpoint(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    state.counters["tiles"] = double(state.range(0) * state.range(1));
    for (auto _ : state)
        (checkpoint.rules.*operation)();
}

// The widest and the squarest map of the largest accepted tile count.
void AtTheLimit(benchmark::internal::Benchmark* bench)
{
    using namespace LevelLimits;
    const long square = static_cast<long>(std::sqrt(static_cast<double>(MaxMapTiles)));
    bench->Args({MaxMapSize, MaxMapTiles / MaxMapSize})->Args({square, square})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(MeasureCheckpoint, Store, &GameRules::StoreGameState)->Apply(AtTheLimit);
BENCHMARK_CAPTURE(MeasureCheckpoint, Restore, &GameRules::RestoreGameState)->Apply(AtTheLimit);
} // namespace
