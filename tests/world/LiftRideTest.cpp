// Boxes landing on, riding and leaving lifts, through the full frame order.

#include "WorldFixture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace
{
// An open shaft with a floor far below.
const std::vector<std::string> Shaft = {
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "..................",
    "##################",
};

Lift MakeLift(Lift::LiftType type, sf::Vector2i top, std::vector<sf::Vector2i> waypoints)
{
    Lift lift(type, top);
    for (sf::Vector2i step : waypoints)
        lift.AddWaypoint(step);
    return lift;
}

float LiftTop(const Lift& lift)
{
    return lift.GetPosition().y - lift.GetSize().y / 2.f;
}

// Drops a box onto the lift's middle and lets it settle.
void LandOn(TestWorld& world, TestBox& box, bool asPlayer)
{
    const Lift& lift = world.lifts.front();
    box.SetMidX(lift.GetPosition().x);
    box.SetBottom(LiftTop(lift) - 20.f);
    box.SetSituation(Collidable::InAir);
    for (int frame = 0; frame < 20 && !StandsOnLift(box); ++frame)
    {
        if (asPlayer)
            world.Frame(&box, StepRequest::None());
        else
            world.Frame(nullptr, {}, {{&box, StepRequest::None()}});
    }
}
} // namespace

TEST(LiftRide, LandingRidingAndLeavingEveryMovingKind)
{
    struct Case
    {
        Lift::LiftType type;
        std::vector<sf::Vector2i> waypoints;
    };
    const Case cases[] = {
        {Lift::OneWay, {{0, -108}, {108, 0}}},
        {Lift::BackAndForth, {{108, 0}, {0, -72}}},
        {Lift::Looping, {{72, -36}, {-72, 36}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        TestWorld world(Shaft, {MakeLift(c.type, {200, 250}, c.waypoints)});
        TestBox box({0.f, 0.f});
        LandOn(world, box, true);
        ASSERT_TRUE(StandsOnLift(box));
        const Lift& lift = world.lifts.front();
        EXPECT_EQ(box.GetTransportingLift(), &lift);
        // Riding: the box keeps to the lift's top and its middle, frame by frame.
        const float offset = box.GetMidX() - lift.GetPosition().x;
        for (int frame = 0; frame < 80; ++frame)
        {
            // Where the lift turns, the rider is handed the new speed but counts
            // as in the air for that one frame.
            const bool turning = lift.IsChangingDirection();
            world.Frame(&box, StepRequest::None());
            ASSERT_NEAR(box.GetBottom(), LiftTop(lift), 0.01f) << frame;
            ASSERT_NEAR(box.GetMidX() - lift.GetPosition().x, offset, 0.01f) << frame;
            if (!turning)
            {
                ASSERT_EQ(box.GetSituation(), Collidable::WasOnLift) << frame;
            }
        }
        EXPECT_FALSE(lift.IsStarting());
        // Walking off: no gravity in the first frame after, falling from the next on.
        for (int frame = 0; frame < 30 && StandsOnLift(box); ++frame)
            world.Frame(&box, StepRequest::Right());
        EXPECT_EQ(box.GetSituation(), Collidable::InAir);
        const float vy = box.GetVelocity().y;
        world.Frame(&box, StepRequest::Right());
        EXPECT_FLOAT_EQ(box.GetVelocity().y, vy + 0.35f);
    }
}

TEST(LiftRide, SituationDuringTheFrame)
{
    TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {{108, 0}})});
    TestBox box({0.f, 0.f});
    LandOn(world, box, true);
    box.ResetMovement();
    world.physics.HandleForces(box, false);
    EXPECT_EQ(box.GetVelocity().y, 0.f);
    world.physics.HandleLiftCollisions(box, false);
    EXPECT_EQ(box.GetSituation(), Collidable::OnLift);
    box.ApplyMovement(false);
    world.physics.HandleMapCollisions(box);
    EXPECT_EQ(box.GetSituation(), Collidable::WasOnLift);
    EXPECT_EQ(box.GetTransportingLift(), &world.lifts.front());
}

TEST(LiftRide, AJumpLeavesTheLift)
{
    TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {{0, -108}})});
    TestBox box({0.f, 0.f});
    LandOn(world, box, true);
    world.Frame(&box, StepRequest::Jump());
    EXPECT_TRUE(IsInAir(box));
    EXPECT_LT(box.GetBottom(), LiftTop(world.lifts.front()) - 5.f);

    // The exact jump start speed is never taken for a landing, also for a kind without a jump.
    TestBox still({200.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(0.f, 0.f, false));
    still.SetBottom(LiftTop(world.lifts.front()));
    still.SetSituation(Collidable::InAir);
    still.SetVelocity({0.f, -PhysicManagerDetail::Tolerance});
    world.physics.HandleLiftCollisions(still, false);
    EXPECT_EQ(still.GetSituation(), Collidable::InAir);
    still.SetVelocity({0.f, 0.f});
    world.physics.HandleLiftCollisions(still, false);
    EXPECT_EQ(still.GetSituation(), Collidable::OnLift);
}

TEST(LiftRide, OnlyThePlayerStartsAOneWayLift)
{
    // An item on a waiting one-way lift stands still, and so does the lift.
    TestWorld world(Shaft, {MakeLift(Lift::OneWay, {200, 250}, {{0, -108}})});
    TestBox item({0.f, 0.f}, {25.f, 25.f}, BoxTraits::ThingLike(0.f, 0.f, false));
    LandOn(world, item, false);
    ASSERT_TRUE(StandsOnLift(item));
    const float bottom = item.GetBottom();
    for (int frame = 0; frame < 50; ++frame)
    {
        world.Frame(nullptr, {}, {{&item, StepRequest::None()}});
        ASSERT_EQ(item.GetBottom(), bottom) << frame;
    }
    EXPECT_TRUE(world.lifts.front().IsStarting());

    // The player starts it in the frame it stands on it, and both rise together.
    TestBox player({0.f, 0.f});
    LandOn(world, player, true);
    ASSERT_TRUE(StandsOnLift(player));
    for (int frame = 0; frame < 10; ++frame)
    {
        world.Frame(&player, StepRequest::None(), {{&item, StepRequest::None()}});
        ASSERT_NEAR(player.GetBottom(), LiftTop(world.lifts.front()), 0.01f);
        ASSERT_NEAR(item.GetBottom(), LiftTop(world.lifts.front()), 0.01f);
    }
    EXPECT_LT(LiftTop(world.lifts.front()), bottom - 20.f);
}

TEST(LiftRide, FallingLiftsCarryTheirRiders)
{
    for (Lift::LiftType type : {Lift::Static, Lift::OneWay})
    {
        SCOPED_TRACE(type);
        std::vector<sf::Vector2i> path;
        if (type == Lift::OneWay)
            path.push_back({0, -36});
        TestWorld world(Shaft, {MakeLift(type, {200, 100}, path)});
        TestBox box({0.f, 0.f});
        LandOn(world, box, true);
        const Lift& lift = world.lifts.front();
        for (int frame = 0; frame < 40 && !lift.IsFalling(); ++frame)
            world.Frame(&box, StepRequest::None());
        ASSERT_TRUE(lift.IsFalling());
        float speed = 0.f;
        for (int frame = 0; frame < 40; ++frame)
        {
            const float top = LiftTop(lift);
            world.Frame(&box, StepRequest::None());
            ASSERT_NEAR(box.GetBottom(), LiftTop(lift), 0.01f) << frame;
            ASSERT_EQ(box.GetSituation(), Collidable::WasOnLift) << frame;
            const float fallen = LiftTop(lift) - top;
            ASSERT_GT(fallen, speed) << frame;
            speed = fallen;
        }
        EXPECT_NEAR(speed, 40.f / 7.f, 1.f);
    }
}

TEST(LiftRide, TurningLiftsHandTheirSpeedOver)
{
    // An item (no walk speed of its own) rides a lift through its turns
    // without falling behind or leaving it: sideways, and up and down, where
    // at the top turn it would otherwise fly on upwards, off the lift.
    const sf::Vector2i sideways(36, 0);
    const sf::Vector2i upwards(0, -108);
    for (sf::Vector2i segment : {sideways, upwards})
    {
        TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {segment})});
        TestBox item({0.f, 0.f}, {25.f, 25.f}, BoxTraits::ThingLike(0.f, 0.f, false));
        LandOn(world, item, false);
        const Lift& lift = world.lifts.front();
        const float offset = item.GetMidX() - lift.GetPosition().x;
        for (int frame = 0; frame < 100; ++frame)
        {
            world.Frame(nullptr, {}, {{&item, StepRequest::None()}});
            // At the top turn it is in the air for the frame the lift starts down, on its top.
            if (segment.y == 0)
            {
                ASSERT_TRUE(StandsOnLift(item)) << "frame " << frame;
            }
            ASSERT_NEAR(item.GetMidX() - lift.GetPosition().x, offset, 0.01f) << segment.y << " frame " << frame;
            ASSERT_NEAR(item.GetBottom(), LiftTop(lift), 0.01f) << segment.y << " frame " << frame;
        }
    }
}

TEST(LiftRide, FlyersNeverRideALift)
{
    TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {{108, 0}})});
    TestBox flyer({0.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(2.f, 0.f, true));
    flyer.SetMidX(world.lifts.front().GetPosition().x);
    flyer.SetBottom(LiftTop(world.lifts.front()) - 1.f);
    flyer.SetVelocity({0.f, 2.f});
    flyer.SetSituation(Collidable::InAir);
    // A lift it was given is taken away, and it does not land.
    flyer.SetTransportingLift(&world.lifts.front());
    world.physics.HandleLiftCollisions(flyer, false);
    EXPECT_EQ(flyer.GetTransportingLift(), nullptr);
    EXPECT_EQ(flyer.GetSituation(), Collidable::InAir);
    EXPECT_EQ(flyer.GetVelocity(), sf::Vector2f(0.f, 2.f));
}

TEST(LiftRide, TimeDistortionHalvesTheLiftAndItsRider)
{
    TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {{108, 0}})});
    world.timeDistorted = true;
    TestBox player({0.f, 0.f});
    LandOn(world, player, true);
    const float x = player.GetMidX();
    for (int frame = 0; frame < 10; ++frame)
        world.Frame(&player, StepRequest::None());
    // 1.5 pixels per frame for the lift and the player standing on it.
    EXPECT_NEAR(player.GetMidX() - x, 15.f, 0.01f);
    EXPECT_NEAR(player.GetBottom(), LiftTop(world.lifts.front()), 0.01f);
}

TEST(LiftRide, ABoxInTwoLiftWindowsTakesBothSpeeds)
{
    // Kept as the game has it: levels keep lifts apart.
    TestWorld world(Shaft, {MakeLift(Lift::BackAndForth, {200, 250}, {{108, 0}}),
                            MakeLift(Lift::BackAndForth, {230, 250}, {{108, 0}})});
    // Away from their turns, where each would hand its own speed over instead.
    world.StepLifts();
    TestBox box({218.f, 0.f}, {20.f, 20.f}, BoxTraits::ThingLike(0.f, 0.f, false));
    box.SetBottom(250.f);
    box.SetSituation(Collidable::InAir);
    world.physics.HandleLiftCollisions(box, false);
    EXPECT_EQ(box.GetTransportingLift(), &world.lifts.back());
    EXPECT_EQ(box.GetVelocity().x, 6.f);
}
