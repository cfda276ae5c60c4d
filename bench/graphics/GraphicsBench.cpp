#include "LevelScene.h"
#include "gwix/ParticleSystem.h"
#include "media/GraphicManager.h"
#include "media/ResourceManager.h"
#include "world/Player.h"
#include "world/Tilemap.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace
{
struct Scene
{
    Scene()
        : window(sf::VideoMode(1024, 768), "graphics bench", sf::Style::None), manager(resources, window), map(60, 40)
    {
        // Hills of blocks under a sky: every block but the lone ones is smoothed.
        for (unsigned x = 0; x < map.GetWidth(); ++x)
            for (unsigned y = 8 + x % 7; y < map.GetHeight(); ++y)
                map.At(x, y).SetType(static_cast<Tile::TileType>(100 + (x + y) % 3), TileInit::Initial);
    }

    ResourceManager resources;
    sf::RenderWindow window;
    GraphicManager manager;
    Tilemap map;
};

Scene& TheScene()
{
    static const std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    return *scene;
}

// Waits until the frame is drawn, so the time covers the drawing itself.
void Finish(Scene& scene)
{
    scene.window.setActive(true);
    glFinish();
}

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The CPU time of the whole process, the renderer's threads included, while
// the benchmark's clock runs; reported per iteration in milliseconds.
class ProcessClock
{
public:
    void Start() { started = ProcessSeconds(); }
    void Stop() { total += ProcessSeconds() - started; }
    void Report(benchmark::State& state) const
    {
        state.counters["process_cpu_ms"] =
            benchmark::Counter(1000.0 * total / static_cast<double>(state.iterations()));
    }

private:
    double started = 0.0;
    double total = 0.0;
};
}

// The tiles of one screen, 30 by 23, as the level screen asks for them.
static void BM_ScreenOfTiles(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.manager.ResetView();
    scene.manager.CenterView({540.f, 600.f});
    scene.manager.PrepareView(GraphicManager::World);
    ProcessClock clock;
    for (auto _ : state)
    {
        clock.Start();
        scene.window.clear();
        for (unsigned x = 14; x < 44; ++x)
            for (unsigned y = 6; y < 29; ++y)
                scene.manager.Draw(scene.map, TileCoord(x, y), true);
        Finish(scene);
        clock.Stop();
    }
    clock.Report(state);
}
BENCHMARK(BM_ScreenOfTiles)->Unit(benchmark::kMillisecond);

// A screen of explosions and sparks stepped and drawn once per frame.
static void BM_ParticleFrame(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.manager.ResetView();
    scene.manager.ClearEffects();
    ProcessClock clock;
    for (auto _ : state)
    {
        clock.Start();
        for (int i = 0; i < 60; ++i)
        {
            const sf::Vector2f at(static_cast<float>(17 * i % 1000), static_cast<float>(13 * i % 700));
            scene.manager.AddParticle(Particle::Explosion, at, {1.f, -2.f}, nullptr);
            scene.manager.AddParticle(Particle::Coin, at, {-1.f, -1.f}, nullptr);
        }
        scene.manager.UpdateMainEffects();
        scene.window.clear();
        scene.manager.DrawMainEffects();
        Finish(scene);
        clock.Stop();
    }
    clock.Report(state);
    std::size_t particles = 0;
    for (std::size_t i = 0; i < 11; ++i)
        particles += scene.manager.GetParticleSystem(i).GetNbParticles();
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

namespace
{
benchscene::Managers& TheManagers()
{
    static const std::unique_ptr<benchscene::Managers> managers = std::make_unique<benchscene::Managers>();
    return *managers;
}

// Frames of a shipped level drawn whole as the level screen draws them:
// landscape, sceneries, lifts, smoothed tiles, floors, enemies, the player,
// items, particles, glow and the head-up display, then shown. A logic step
// before each frame (not timed) moves the world on; the camera sweeps the
// level once from left to right at the player's height, and with busy set a
// burst of explosions and debris goes off every 20 frames.
void DrawLevelFrames(benchmark::State& state, bool busy)
{
    benchscene::Managers& managers = TheManagers();
    benchscene::LevelScene scene(managers, static_cast<unsigned short>(state.range(0)),
                                 static_cast<unsigned short>(state.range(1)));
    scene.Step(30);
    const sf::Vector2f size = scene.GetLevelSize();
    const int frames = static_cast<int>(state.max_iterations);
    int frame = 0;
    ProcessClock clock;
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.GetGame().Input();
        const Player* player = scene.GetGame().GetRules().GetPlayer();
        scene.LookAt(sf::Vector2f(size.x * static_cast<float>(frame) / static_cast<float>(frames),
                                  player ? player->GetPosition().y : size.y / 2.f));
        if (busy && frame % 20 == 0)
            scene.AddBusyEffects();
        ++frame;
        state.ResumeTiming();
        clock.Start();
        scene.Draw();
        managers.graphics.UpdateScreen();
        managers.window.setActive(true);
        glFinish();
        clock.Stop();
    }
    clock.Report(state);
}
}

// Args: area, level.
static void BM_LevelFrame(benchmark::State& state)
{
    DrawLevelFrames(state, false);
}
BENCHMARK(BM_LevelFrame)->Args({1, 1})->Args({2, 2})->Args({3, 2})->Iterations(300)->Unit(benchmark::kMillisecond);

static void BM_BusyLevelFrame(benchmark::State& state)
{
    DrawLevelFrames(state, true);
}
BENCHMARK(BM_BusyLevelFrame)->Args({2, 4})->Iterations(300)->Unit(benchmark::kMillisecond);
