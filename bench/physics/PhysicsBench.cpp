// How long the physics of a crowded level takes per logic frame (25 ms).

#include "world/WorldFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace fixture;

namespace
{
constexpr int MapWidth = 300;
constexpr int MapHeight = 40;

// A long level: ground with hills, steps, one-way shelves and walls, a border ring.
std::vector<std::string> LargeLevel()
{
    // Indexed as rows[y][x], with row 0 at the top.
    std::vector<std::string> rows(MapHeight, std::string(MapWidth, '.'));
    for (int y = 0; y < MapHeight; ++y)
        for (int x = 0; x < MapWidth; ++x)
            if (x < 2 || x >= MapWidth - 2 || y < 2 || y >= MapHeight - 2)
                rows[y][x] = 'B';
    for (int x = 2; x < MapWidth - 2; ++x)
        rows[MapHeight - 3][x] = '#';
    // Each group covers columns x to x + 12 and repeats every 20. The condition keeps its last
    // column inside the border: the groups start at 10, 30 and so on up to 270.
    for (int x = 10; x + 12 < MapWidth - 2; x += 20)
    {
        // a hill of height two, a shelf above, a wall
        const int g = MapHeight - 4;
        rows[g][x] = '/';
        rows[g][x + 1] = '#';
        rows[g - 1][x + 1] = '/';
        rows[g][x + 2] = '#';
        rows[g - 1][x + 2] = '#';
        rows[g][x + 3] = '#';
        rows[g - 1][x + 3] = '\\';
        rows[g][x + 4] = '\\';
        for (int s = 6; s < 10; ++s)
            rows[g - 4][x + s] = 'u';
        rows[g][x + 12] = '#';
    }
    return rows;
}

struct Crowd
{
    // The world takes its lifts on construction, so a lambda called on the spot builds the list.
    explicit Crowd(int count)
        : world(LargeLevel(), [] {
              std::vector<Lift> lifts;
              for (int i = 0; i < 20; ++i)
              {
                  // Starts lie 500 pixels apart, from x = 200 to 9700; even lifts loop and odd
                  // ones go back and forth.
                  Lift lift(i % 2 ? Lift::BackAndForth : Lift::Looping, {200 + i * 500, 900});
                  lift.AddWaypoint({108, 0});
                  lift.AddWaypoint({0, -108});
                  lifts.push_back(lift);
              }
              return lifts;
          }())
    {
        for (int i = 0; i < count; ++i)
        {
            const bool flying = i % 7 == 0;
            BoxTraits traits = flying ? BoxTraits::EnemyLike(8) : BoxTraits::EnemyLike(i % 2 ? 4 : 13);
            auto box = std::make_unique<TestBox>(sf::Vector2f(0.f, 0.f), sf::Vector2f(24.f, 34.f), traits,
                                                 i % 3 != 0);
            // 37 shares no factor with 294, so the first 294 boxes get different columns between 3
            // and 296; after that columns repeat, and 1000 boxes stand three or four to a column.
            StandOnTile(*box, 3 + (i * 37) % (MapWidth - 6), MapHeight - 3);
            // Must follow StandOnTile, which sets the position that this raises by 100 pixels.
            if (flying)
                box->Move(0.f, -100.f);
            boxes.push_back(std::move(box));
        }
        player = std::make_unique<TestBox>(sf::Vector2f(0.f, 0.f));
        StandOnTile(*player, 5, MapHeight - 3);
    }

    void Frame(long frame)
    {
        StepRequest playerRequest = StepRequest::Right();
        if (frame % 40 == 0)
            playerRequest.AndJump();
        world.StepPlayer(*player, playerRequest);
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            StepRequest request = StepRequest::Autonomous();
            // Adding the index staggers the jumps: box 0 jumps at frame 60, box 1 at frame 59.
            // With 1000 boxes, 16 or 17 jump in each frame, so the load stays even.
            if ((frame + static_cast<long>(i)) % 60 == 0)
                request.AndJump();
            world.StepBox(*boxes[i], request);
        }
        world.StepLifts();
    }

    TestWorld world;
    std::vector<std::unique_ptr<TestBox>> boxes;
    std::unique_ptr<TestBox> player;
};

void BM_PhysicsFrame(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)));
    long frame = 0;
    // Let the crowd spread out before timing.
    for (; frame < 100; ++frame)
        crowd.Frame(frame);
    for (auto _ : state)
    {
        // Counts on from 100, so the jump rhythm continues from the untimed frames.
        crowd.Frame(frame++);
        benchmark::ClobberMemory();
    }
    // One item is one box stepped for one frame; the player and the lifts are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
