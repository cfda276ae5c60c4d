// Random maps full of slopes, one-way tiles and lifts, without a border ring,
// and boxes of every kind running through them: nothing may crash, hang, or
// leave a box at a non-finite place, and records only name tiles of the map.

#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace fixture;

TEST(PhysicRobustness, RandomWorldsKeepEveryBoxFinite)
{
    // The fixed seed gives the same worlds in each run, so the round and frame of a failure can be
    // reached again. One more or one fewer draw anywhere changes all that follows.
    std::mt19937 random(20150501u);
    // Six of the fifteen symbols are empty cells, which leaves the boxes some room to move.
    const std::string symbols = "....../\\#lrudfe";
    for (int round = 0; round < 20; ++round)
    {
        const int width = 6 + static_cast<int>(random() % 20);
        const int height = 6 + static_cast<int>(random() % 12);
        std::vector<std::string> picture(height, std::string(width, '.'));
        for (std::string& row : picture)
            for (char& cell : row)
                cell = symbols[random() % symbols.size()];
        std::vector<Lift> lifts;
        for (int i = 0; i < 3; ++i)
        {
            Lift lift(static_cast<Lift::LiftType>(random() % 4),
                      {static_cast<int>(random() % (36 * width)), static_cast<int>(random() % (36 * height))});
            // The factor runs from 0 to 4, so the waypoints lie between -72 and 72 in whole tiles,
            // and (0, 0) can come up too.
            lift.AddWaypoint({36 * static_cast<int>(random() % 5) - 72, 0});
            lift.AddWaypoint({0, 36 * static_cast<int>(random() % 5) - 72});
            lifts.push_back(lift);
        }
        TestWorld world(picture, lifts);
        // Rounds 0, 3, 6 and so on up to 18 run distorted, seven of the twenty.
        world.timeDistorted = round % 3 == 0;

        std::vector<TestBox> boxes;
        // The player's box has to stay first: the frame loop steps the front box as the player and
        // the others from index 1.
        boxes.emplace_back(sf::Vector2f(0.f, 0.f), sf::Vector2f(24.f, 32.f), BoxTraits::PlayerLike());
        for (int i = 0; i < 12; ++i)
        {
            BoxTraits traits = i % 3 == 0   ? BoxTraits::EnemyLike(static_cast<int>(random() % 19))
                               : i % 3 == 1 ? BoxTraits::ThingLike(4.f, 6.f, false)
                                            : BoxTraits::ThingLike(12.f, 0.f, true);
            // Sizes go from 6 by 6 to 45 by 65, so some boxes are larger than a 36 pixel tile.
            const float w = 6.f + static_cast<float>(random() % 40);
            const float h = 6.f + static_cast<float>(random() % 60);
            boxes.emplace_back(sf::Vector2f(0.f, 0.f), sf::Vector2f(w, h), traits, i % 2 == 0);
        }
        // The places are not checked against the map, so a box may start inside a solid cell or
        // stick out over an edge.
        for (TestBox& box : boxes)
            box.SetPosition({static_cast<float>(random() % (36 * width)),
                             static_cast<float>(random() % (36 * height))});

        for (int frame = 0; frame < 300; ++frame)
        {
            // Left and right are drawn separately and may both be set in one frame.
            StepRequest playerRequest;
            playerRequest.left = random() % 3 == 0;
            playerRequest.right = random() % 2 == 0;
            playerRequest.jump = random() % 20 == 0;
            world.StepPlayer(boxes.front(), playerRequest);
            for (const auto& entry : world.physics.GetCollisionResults())
                ASSERT_TRUE(world.tilemap.Contains(entry.first));
            for (std::size_t i = 1; i < boxes.size(); ++i)
            {
                StepRequest request = StepRequest::Autonomous();
                request.jump = random() % 30 == 0;
                world.StepBox(boxes[i], request);
            }
            world.StepLifts();
            for (const TestBox& box : boxes)
            {
                ASSERT_TRUE(std::isfinite(box.GetPosition().x) && std::isfinite(box.GetPosition().y))
                    << "round " << round << " frame " << frame;
                ASSERT_TRUE(std::isfinite(box.GetVelocity().x) && std::isfinite(box.GetVelocity().y));
            }
        }
    }
}
