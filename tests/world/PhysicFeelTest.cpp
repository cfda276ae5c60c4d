// The feel of play: how fast boxes walk, how high and far they jump.

#include "WorldFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace
{
const std::vector<std::string> FlatGround = {
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "####################",
};

// Frames of a held jump until the box stands again; returns the highest rise.
float HeldJumpRise(TestWorld& world, TestBox& box, const StepRequest& walk, int* airFrames = nullptr)
{
    const float startBottom = box.GetBottom();
    float highest = 0.f;
    StepRequest first = walk;
    world.StepPlayer(box, first.AndJump());
    int frames = 1;
    while (!IsStanding(box) && frames < 200)
    {
        highest = std::max(highest, startBottom - box.GetBottom());
        world.StepPlayer(box, walk);
        ++frames;
    }
    if (airFrames)
        *airFrames = frames;
    return highest;
}
} // namespace

TEST(PhysicFeel, WalkingReachesTopSpeedAfterItsAccelerationFrames)
{
    TestWorld world(FlatGround);
    TestBox box({0.f, 0.f});
    StandOnTile(box, 2, 6);
    std::vector<float> speeds;
    for (int frame = 0; frame < 14; ++frame)
    {
        world.StepPlayer(box, StepRequest::Right());
        speeds.push_back(box.GetVelocity().x);
        EXPECT_TRUE(StandsOnGround(box)) << frame;
    }
    // 0.5 per frame on top of what the ground inertia of 0.9 keeps: full speed
    // in the thirteenth frame.
    EXPECT_FLOAT_EQ(speeds[0], 0.5f);
    EXPECT_FLOAT_EQ(speeds[1], 0.95f);
    EXPECT_LT(speeds[11], 3.6f);
    EXPECT_FLOAT_EQ(speeds[12], 3.7f);
    EXPECT_FLOAT_EQ(speeds[13], 3.7f);

    // Letting go: the inertia brakes, the threshold stops.
    int frames = 0;
    while (box.GetVelocity().x != 0.f && frames < 50)
    {
        world.StepPlayer(box, StepRequest::None());
        ++frames;
    }
    EXPECT_EQ(frames, 24);
}

TEST(PhysicFeel, AHeldJumpRisesAbout138Pixels)
{
    TestWorld world(FlatGround);
    TestBox box({0.f, 0.f});
    StandOnTile(box, 2, 6);
    int airFrames = 0;
    const float rise = HeldJumpRise(world, box, StepRequest::None(), &airFrames);
    EXPECT_NEAR(rise, 137.9f, 0.01f);
    EXPECT_EQ(airFrames, 57);
    EXPECT_EQ(box.GetBottom(), 216.f);
    EXPECT_TRUE(StandsOnGround(box));
}

TEST(PhysicFeel, AStepOfThreeTilesCanBeClimbedButNotFour)
{
    for (int height : {3, 4})
    {
        std::vector<std::string> picture(10, std::string(12, '.'));
        picture[9] = std::string(12, '#');
        for (int row = 9 - height; row < 9; ++row)
            picture[row].replace(6, 6, "######");
        TestWorld world(picture);
        TestBox box({0.f, 0.f});
        StandOnTile(box, 4, 9);
        world.StepPlayer(box, StepRequest::Right().AndJump());
        for (int frame = 0; frame < 80; ++frame)
            world.StepPlayer(box, StepRequest::Right());
        if (height == 3)
        {
            EXPECT_EQ(box.GetBottom(), 36.f * (9 - height));
            EXPECT_GT(box.GetLeft(), 6 * 36.f);
        }
        else
        {
            EXPECT_EQ(box.GetBottom(), 9 * 36.f);
            EXPECT_LT(box.GetRight(), 6 * 36.f);
        }
        EXPECT_TRUE(StandsOnGround(box)) << height;
    }
}

TEST(PhysicFeel, TheWidestGapARunningJumpClears)
{
    // Run from the left, jump at the very edge and see how far the box gets.
    auto clears = [](int gap) {
        std::vector<std::string> picture(8, std::string(40, '.'));
        picture[7] = std::string(10, '#') + std::string(gap, 'a') + std::string(30 - gap, '#');
        TestWorld world(picture);
        TestBox box({0.f, 0.f});
        StandOnTile(box, 1, 7);
        for (int frame = 0; frame < 200 && box.GetLeft() < 10 * 36.f - 1.f; ++frame)
        {
            const bool atEdge = box.GetLeft() + 3.7f >= 10 * 36.f;
            StepRequest request = StepRequest::Right();
            world.StepPlayer(box, atEdge ? request.AndJump() : request);
        }
        for (int frame = 0; frame < 200 && !IsStanding(box); ++frame)
            world.StepPlayer(box, StepRequest::Right());
        return box.GetBottom() == 7 * 36.f;
    };
    EXPECT_TRUE(clears(5));
    EXPECT_TRUE(clears(6));
    EXPECT_FALSE(clears(7));
}
