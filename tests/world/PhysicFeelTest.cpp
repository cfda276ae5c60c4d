// The feel of play: how fast the player walks, how high and far it jumps.
// Each case runs for the game's player and for the fixture's player-like box,
// so the fixture keeps walking like the real thing.

#include "WorldFixture.h"

#include "world/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fixture;

namespace
{
// Seven rows, so the floor is row 6 and its top lies at 6 * 36 = 216.
const std::vector<std::string> FlatGround = {
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "####################",
};

// Holds a factory instead of a box, so that each run starts with a fresh one whose speed and jump
// state nothing has touched.
struct Walker
{
    const char* name;
    std::function<std::unique_ptr<Collidable>()> make;
};

const Walker Walkers[] = {
    {"player", [] { return std::unique_ptr<Collidable>(new Player(Player::PlayerState())); }},
    {"test box", [] { return std::unique_ptr<Collidable>(new TestBox({0.f, 0.f})); }},
};

// A held jump until the box stands again: the highest rise and the frames in the air.
float HeldJumpRise(TestWorld& world, Collidable& box, int& airFrames)
{
    const float startBottom = box.GetBottom();
    float highest = 0.f;
    // The jump is requested once. The empty requests after it do not shorten the rise, since
    // cutting a jump takes a separate call to WeakenJumpIntensity.
    world.StepPlayer(box, StepRequest::Jump());
    airFrames = 1;
    // The jump step counts as the first frame. The limit of 200 ends the loop for a box that does
    // not land, and the caller's check of the frame count then fails.
    while (!IsStanding(box) && airFrames < 200)
    {
        highest = std::max(highest, startBottom - box.GetBottom());
        world.StepPlayer(box, StepRequest::None());
        ++airFrames;
    }
    return highest;
}
} // namespace

TEST(PhysicFeel, WalkingReachesTopSpeedAfterItsAccelerationFrames)
{
    for (const Walker& walker : Walkers)
    {
        SCOPED_TRACE(walker.name);
        TestWorld world(FlatGround);
        std::unique_ptr<Collidable> box = walker.make();
        StandOnTile(*box, 2, 6);
        std::vector<float> speeds;
        for (int frame = 0; frame < 14; ++frame)
        {
            world.StepPlayer(*box, StepRequest::Right());
            speeds.push_back(box->GetVelocity().x);
            EXPECT_TRUE(StandsOnGround(*box)) << frame;
        }
        // 0.5 per frame on top of what the ground inertia of 0.9 keeps: full
        // speed in the thirteenth frame.
        EXPECT_FLOAT_EQ(speeds[0], 0.5f);
        EXPECT_FLOAT_EQ(speeds[1], 0.95f);
        // The speed after n frames is 5 * (1 - 0.9^n): about 3.59 after twelve, while the
        // thirteenth would give 3.73 and is cut to 3.7.
        EXPECT_LT(speeds[11], 3.6f);
        EXPECT_FLOAT_EQ(speeds[12], 3.7f);
        EXPECT_FLOAT_EQ(speeds[13], 3.7f);

        // Letting go: the inertia brakes, the threshold stops.
        int frames = 0;
        while (box->GetVelocity().x != 0.f && frames < 50)
        {
            world.StepPlayer(*box, StepRequest::None());
            ++frames;
        }
        // 3.7 * 0.9^23 is about 0.33 and still moves the box; the 24th frame would leave about
        // 0.295 and has to give exactly 0.
        EXPECT_EQ(frames, 24);
    }
}

TEST(PhysicFeel, AHeldJumpRisesAbout138Pixels)
{
    for (const Walker& walker : Walkers)
    {
        SCOPED_TRACE(walker.name);
        TestWorld world(FlatGround);
        std::unique_ptr<Collidable> box = walker.make();
        StandOnTile(*box, 2, 6);
        int airFrames = 0;
        // The jump starts at 10 and loses 0.35 per frame before moving, so it rises for 28 frames:
        // 28 * 10 - 0.35 * 406 = 137.9.
        EXPECT_NEAR(HeldJumpRise(world, *box, airFrames), 137.9f, 0.01f);
        // After 56 frames the box is still 1.4 above the floor, and the 57th would take it 8.55
        // below, so it lands there.
        EXPECT_EQ(airFrames, 57);
        EXPECT_EQ(box->GetBottom(), 216.f);
        EXPECT_TRUE(StandsOnGround(*box));
    }
}

// Three tiles are 108 pixels and four are 144, on either side of the 137.9 a held jump reaches.
TEST(PhysicFeel, AStepOfThreeTilesCanBeClimbedButNotFour)
{
    for (const Walker& walker : Walkers)
        for (int height : {3, 4})
        {
            SCOPED_TRACE(std::string(walker.name) + " height " + std::to_string(height));
            std::vector<std::string> picture(10, std::string(12, '.'));
            picture[9] = std::string(12, '#');
            for (int row = 9 - height; row < 9; ++row)
                picture[row].replace(6, 6, "######");
            TestWorld world(picture);
            std::unique_ptr<Collidable> box = walker.make();
            StandOnTile(*box, 4, 9);
            world.StepPlayer(*box, StepRequest::Right().AndJump());
            // The jump itself is over within 57 frames; the rest let the box walk on or push
            // against the step.
            for (int frame = 0; frame < 80; ++frame)
                world.StepPlayer(*box, StepRequest::Right());
            if (height == 3)
            {
                EXPECT_EQ(box->GetBottom(), 36.f * (9 - height));
                EXPECT_GT(box->GetLeft(), 6 * 36.f);
            }
            else
            {
                EXPECT_EQ(box->GetBottom(), 9 * 36.f);
                EXPECT_LT(box->GetRight(), 6 * 36.f);
            }
            EXPECT_TRUE(StandsOnGround(*box));
        }
}

TEST(PhysicFeel, ARunningJumpClearsSixTilesButNotSeven)
{
    // Run from the left, jump at the very edge and see whether the box lands beyond.
    auto clears = [](const Walker& walker, int gap) {
        std::vector<std::string> picture(8, std::string(40, '.'));
        // The ground ends at column 10, and shortening the far side by the gap keeps the row at 40
        // cells, as wide as the others.
        picture[7] = std::string(10, '#') + std::string(gap, 'a') + std::string(30 - gap, '#');
        TestWorld world(picture);
        std::unique_ptr<Collidable> box = walker.make();
        StandOnTile(*box, 1, 7);
        for (int frame = 0; frame < 200 && box->GetLeft() < 10 * 36.f - 1.f; ++frame)
        {
            // True in the last frame before a full step of 3.7 would carry the left edge past the
            // ground, which makes the jump start as late as possible.
            const bool atEdge = box->GetLeft() + 3.7f >= 10 * 36.f;
            StepRequest request = StepRequest::Right();
            world.StepPlayer(*box, atEdge ? request.AndJump() : request);
        }
        for (int frame = 0; frame < 200 && !IsStanding(*box); ++frame)
            world.StepPlayer(*box, StepRequest::Right());
        // At 3.7 per frame, 57 frames cover about 211 pixels. The right edge of the 24 wide player
        // then gets to between 591 and 595: past 576, where a gap of six ends, but short of 612
        // for seven.
        return box->GetBottom() == 7 * 36.f;
    };
    for (const Walker& walker : Walkers)
    {
        EXPECT_TRUE(clears(walker, 5)) << walker.name;
        EXPECT_TRUE(clears(walker, 6)) << walker.name;
        EXPECT_FALSE(clears(walker, 7)) << walker.name;
    }
}
