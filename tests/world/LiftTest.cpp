/*
 * Steps single lifts by hand, with no world or boxes around them, and compares speed, position and
 * state flags after known numbers of frames. One call of ApplyMovement is one frame, and its
 * argument halves the step for time distortion. GetVelocity is asked before the step and tells
 * what that step will do, so a turn must show in the speed one call before it shows in the
 * position. Activate stands for a ride in the current frame and comes ahead of that frame's
 * ApplyMovement. The last tests leave movement aside and cover the path checks and the editing
 * calls.
 */
#include "world/Lift.h"

#include <gtest/gtest.h>

namespace
{
// Top-edge centre of a lift, from the reported centre.
sf::Vector2f TopCentre(const Lift& lift)
{
    // Half the lift's height of 11. Taking it off gives the coordinates the constructor was
    // handed, so a lift built at {100, 200} is expected at y 200, not 205.5.
    return lift.GetPosition() - sf::Vector2f(0.f, 5.5f);
}
} // namespace

TEST(Lift, BackAndForthRunsItsSegmentBothWaysAndReturnsExactly)
{
    Lift lift(Lift::BackAndForth, {100, 200});
    lift.AddWaypoint({108, 0});
    EXPECT_TRUE(lift.IsChangingDirection());
    // 108 pixels at 3 a frame make 36 steps. The turning flag is set before the first step, clear
    // after steps 1 to 35 and set again after step 36, on the end point itself.
    for (int frame = 1; frame <= 36; ++frame)
    {
        EXPECT_EQ(lift.GetVelocity(false, false), sf::Vector2f(3.f, 0.f)) << frame;
        lift.ApplyMovement(false);
        EXPECT_EQ(lift.IsChangingDirection(), frame == 36) << frame;
    }
    EXPECT_EQ(TopCentre(lift), sf::Vector2f(208.f, 200.f));
    for (int frame = 1; frame <= 36; ++frame)
    {
        EXPECT_EQ(lift.GetVelocity(false, false), sf::Vector2f(-3.f, 0.f)) << frame;
        lift.ApplyMovement(false);
    }
    EXPECT_TRUE(lift.IsStarting());
    EXPECT_TRUE(lift.IsChangingDirection());
}

TEST(Lift, BackAndForthReturnsAlongAllItsWaypoints)
{
    // Right, then up; back down, then left, each segment at 3 pixels a frame.
    Lift lift(Lift::BackAndForth, {100, 200});
    lift.AddWaypoint({108, 0});
    lift.AddWaypoint({0, -72});
    struct Leg
    {
        int frames;
        sf::Vector2f velocity;
        sf::Vector2f end;
    };
    // Frame counts are the segment length over 3: 108 / 3 = 36 and 72 / 3 = 24. The fifth leg
    // repeats the first, which shows that the journey begins anew after the way back. The speed is
    // checked ahead of each step, so the first frame of a leg must already have the new direction.
    const Leg legs[] = {
        {36, {3.f, 0.f}, {208.f, 200.f}},
        {24, {0.f, -3.f}, {208.f, 128.f}},
        {24, {0.f, 3.f}, {208.f, 200.f}},
        {36, {-3.f, 0.f}, {100.f, 200.f}},
        {36, {3.f, 0.f}, {208.f, 200.f}},
    };
    for (const Leg& leg : legs)
    {
        for (int frame = 1; frame <= leg.frames; ++frame)
        {
            ASSERT_EQ(lift.GetVelocity(false, false), leg.velocity) << leg.end.x << ", " << leg.end.y;
            lift.ApplyMovement(false);
        }
        EXPECT_EQ(TopCentre(lift), leg.end);
    }
}

TEST(Lift, TimeDistortionHalvesTheStepAndRegainsTheGrid)
{
    Lift lift(Lift::BackAndForth, {0, 0});
    lift.AddWaypoint({108, 0});
    for (int frame = 0; frame < 67; ++frame) // 67 half steps: progress 100.5
        lift.ApplyMovement(true);
    EXPECT_FLOAT_EQ(TopCentre(lift).x, 100.5f);
    EXPECT_EQ(lift.GetVelocity(true, false).x, 1.5f);
    // Off the grid the first normal step is a half one, then full steps again.
    EXPECT_EQ(lift.GetVelocity(false, false).x, 1.5f);
    // From 100.5 the half step gives 102, and two full steps then land on 108 exactly. A full step
    // straight away would run through 103.5 and 106.5 and miss the end.
    lift.ApplyMovement(false);
    EXPECT_EQ(lift.GetVelocity(false, false).x, 3.f);
    lift.ApplyMovement(false);
    lift.ApplyMovement(false);
    EXPECT_EQ(TopCentre(lift).x, 108.f);
    EXPECT_TRUE(lift.IsChangingDirection());
}

TEST(Lift, DiagonalStepsAreExactFractions)
{
    // On a diagonal the longer axis moves 2 pixels a frame instead of 3. 72 pixels take 36 frames,
    // which leaves 36 / 36 = 1 pixel a frame for the shorter axis.
    Lift lift(Lift::BackAndForth, {0, 0});
    lift.AddWaypoint({72, -36});
    EXPECT_EQ(lift.GetVelocity(false, false), sf::Vector2f(2.f, -1.f));
    Lift odd(Lift::Looping, {0, 0});
    odd.AddWaypoint({36, 6});
    odd.AddWaypoint({-36, -6});
    // 2 px along x and a third of a pixel along y per frame; no drift after many loops.
    for (int frame = 0; frame < 36 * 50; ++frame)
        odd.ApplyMovement(frame % 7 == 0);
    // The mixed half and full steps may stop anywhere on the round, so normal steps carry the lift
    // on to its next start. A whole round takes 18 + 18 = 36 of them, far below the limit of 1000.
    for (int frame = 0; frame < 1000 && !odd.IsStarting(); ++frame)
        odd.ApplyMovement(false);
    EXPECT_TRUE(odd.IsStarting());
    EXPECT_EQ(odd.GetOriginalPosition(), sf::Vector2i(0, 0));
}

TEST(Lift, LoopingLiftJumpsBackToItsOrigin)
{
    Lift lift(Lift::Looping, {50, 50});
    lift.AddWaypoint({36, 0});
    lift.AddWaypoint({0, 36});
    // Twelve steps cover the first segment and eleven the second up to 33 of its 36 pixels, hence
    // {86, 83}. Step 24 completes the path and already counts as the start, with no way back to
    // travel.
    for (int frame = 0; frame < 23; ++frame)
        lift.ApplyMovement(false);
    EXPECT_EQ(TopCentre(lift), sf::Vector2f(86.f, 83.f));
    lift.ApplyMovement(false);
    EXPECT_TRUE(lift.IsStarting());
    EXPECT_TRUE(lift.IsChangingDirection());
}

TEST(Lift, OneWayWaitsRunsPausesFallsAndReturns)
{
    Lift lift(Lift::OneWay, {0, 0});
    lift.AddWaypoint({0, -36});
    for (int frame = 0; frame < 10; ++frame)
        lift.ApplyMovement(false);
    EXPECT_TRUE(lift.IsStarting());
    EXPECT_EQ(lift.GetVelocity(false, false), sf::Vector2f(0.f, 0.f));
    // The player's step already sees the speed it will have.
    EXPECT_EQ(lift.GetVelocity(false, true), sf::Vector2f(0.f, -3.f));

    // The lift moves in the very step that follows the first Activate: 12 steps of 3 pixels are
    // just enough for the 36 up to the end.
    for (int frame = 0; frame < 12; ++frame)
    {
        lift.Activate();
        lift.ApplyMovement(false);
    }
    EXPECT_EQ(TopCentre(lift), sf::Vector2f(0.f, -36.f));
    EXPECT_TRUE(lift.IsChangingDirection()); // fall 1, the frame of arrival
    EXPECT_FALSE(lift.IsFalling());
    for (int frame = 0; frame < 19; ++frame) // fall 2 to 20: standing
    {
        lift.Activate();
        lift.ApplyMovement(false);
        EXPECT_EQ(TopCentre(lift).y, -36.f);
    }
    EXPECT_TRUE(lift.IsFalling());
    EXPECT_FALSE(lift.IsChangingDirection());
    float expected = -36.f;
    // Falling step n moves the lift by n / 7 pixels, so five steps add up to 15 / 7, from -36 to
    // about -33.86.
    for (int n = 1; n <= 5; ++n)
    {
        lift.Activate();
        // Asked before the lift's own step, the speed lags by the growth the
        // physics adds for riders.
        EXPECT_FLOAT_EQ(lift.GetVelocity(false, true).y + Lift::GetFallDelta(), n / 7.f);
        lift.ApplyMovement(false);
        expected += n / 7.f;
        EXPECT_FLOAT_EQ(TopCentre(lift).y, expected);
    }
    // Left alone it fades and is back at its origin 300 frames after the last ride.
    EXPECT_EQ(lift.GetAlpha(), 254);
    // Each ride restarts the fade, so after many ridden frames alpha is down by just one, and the
    // last ridden step counts as frame 1. These 297 steps are frames 2 to 298, and the one after
    // them puts the lift back with full alpha.
    for (int frame = 2; frame < 299; ++frame)
        lift.ApplyMovement(false);
    EXPECT_EQ(lift.GetAlpha(), 1);
    lift.ApplyMovement(false);
    EXPECT_TRUE(lift.IsStarting());
    EXPECT_EQ(lift.GetAlpha(), 255);
    EXPECT_EQ(lift.GetVelocity(false, false), sf::Vector2f(0.f, 0.f));
}

TEST(Lift, DisappearanceRunsAtHalfRateUnderTimeDistortion)
{
    Lift lift(Lift::Static, {0, 0});
    lift.Activate();
    lift.ApplyMovement(true);
    // Taken after one half-rate step, in the middle of a pair. A copy without that parity would
    // count on the other step of each pair than the original.
    Lift copy = lift; // the parity travels with the copy
    // A lift is back after 299 normal steps, so it needs 598 at half rate. The ridden step and
    // these 595 make 596, still too few, and the two below complete the count.
    for (int frame = 0; frame < 595; ++frame)
    {
        lift.ApplyMovement(true);
        copy.ApplyMovement(true);
    }
    EXPECT_FALSE(lift.IsStarting());
    EXPECT_EQ(lift.GetAlpha(), copy.GetAlpha());
    lift.ApplyMovement(true);
    lift.ApplyMovement(true);
    EXPECT_TRUE(lift.IsStarting());
}

TEST(Lift, StaticLiftWithoutWaypointsFallsAfterItsFirstRide)
{
    Lift lift(Lift::Static, {10, 10});
    EXPECT_TRUE(lift.HasRequiredWaypoints());
    lift.ApplyMovement(false);
    EXPECT_TRUE(lift.IsStarting());
    lift.Activate();
    lift.ApplyMovement(false);
    EXPECT_TRUE(lift.IsFalling());
    // The first ridden step begins the fall without moving the lift, so it is falling and starting
    // at once. A static lift has no standing time as the one-way lift has at its end. The next
    // step moves it by 1 / 7.
    EXPECT_TRUE(lift.IsStarting());
    lift.Activate();
    lift.ApplyMovement(false);
    EXPECT_FLOAT_EQ(TopCentre(lift).y, 10.f + 1.f / 7.f);
    EXPECT_FLOAT_EQ(lift.GetVelocity(true, true).y, 1.f / 14.f);
}

TEST(Lift, LiftsWithoutUsablePathsStandStill)
{
    // Static is left out because it needs no waypoints. Neither a missing waypoint nor one of zero
    // length gives a direction, so even a ride must not produce a speed.
    for (Lift::LiftType type : {Lift::OneWay, Lift::BackAndForth, Lift::Looping})
    {
        Lift bare(type, {0, 0});
        EXPECT_FALSE(bare.HasRequiredWaypoints());
        Lift zero(type, {0, 0});
        zero.AddWaypoint({0, 0});
        for (Lift* lift : {&bare, &zero})
            for (int frame = 0; frame < 5; ++frame)
            {
                lift->Activate();
                EXPECT_EQ(lift->GetVelocity(false, true), sf::Vector2f(0.f, 0.f));
                lift->ApplyMovement(false);
                EXPECT_EQ(TopCentre(*lift).x, 0.f);
            }
    }
}

TEST(Lift, WaypointChecks)
{
    struct Case { sf::Vector2i step; bool valid; };
    // Straight steps must be multiples of 3, and on diagonals the longer axis must be even while
    // the shorter is free, as in {36, 7}. Both match the pixels moved per frame, so a segment ends
    // on a whole frame. The size of 10 allows 10 * 36 = 360 pixels. INT_MIN has no positive
    // counterpart in an int, so taking its absolute value would overflow.
    const Case cases[] = {
        {{0, 0}, false},    {{36, 0}, true},   {{0, -36}, true},   {{3, 0}, true},
        {{4, 0}, false},    {{-35, 0}, false}, {{72, -36}, true},  {{36, 7}, true},
        {{35, 6}, false},   {{2, 2}, true},    {{360, 0}, true},   {{363, 0}, false},
        {{0, 363}, false},  {{INT_MIN, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lift::IsValidWaypoint(c.step, 10, 10), c.valid) << c.step.x << ", " << c.step.y;

    Lift lift(Lift::BackAndForth, {0, 0});
    lift.AddWaypoint({36, 0});
    EXPECT_TRUE(lift.HasValidWaypoints(10, 10));
    lift.AddWaypoint({4, 0});
    EXPECT_FALSE(lift.HasValidWaypoints(10, 10));
    // Far out and long diagonal paths would overflow the exact arithmetic.
    Lift far(Lift::Looping, {INT_MAX - 100, 0});
    far.AddWaypoint({36, 0});
    EXPECT_FALSE(far.HasValidWaypoints(2000, 2000));
    Lift longDiagonal(Lift::Looping, {0, 0});
    // As a single step this keeps the rules above, since 72000 is even and equals 2000 * 36. The
    // refusal has to come from the overflow limit.
    longDiagonal.AddWaypoint({72000, 35999});
    EXPECT_FALSE(longDiagonal.HasValidWaypoints(2000, 2000));
}

TEST(Lift, EditingOperations)
{
    Lift lift(Lift::Looping, {10, 20});
    lift.AddWaypoint({36, 0});
    lift.AddWaypoint({0, 36});
    lift.AddWaypoint({-36, 0});
    EXPECT_EQ(lift.GetLastWaypoint(), sf::Vector2i(10, 56));
    // Takes an absolute position, not a step. {46, 56} is where the second waypoint lies, which
    // stays while the third is dropped.
    lift.RemoveRemainingWaypoints({46, 56});
    EXPECT_EQ(lift.GetNbWaypoints(), 2u);
    lift.Move({1, 1});
    EXPECT_EQ(lift.GetOriginalPosition(), sf::Vector2i(11, 21));
    lift.setOriginalPosition({0, 0});
    EXPECT_TRUE(lift.IsStarting());
    int count = 0;
    for (Lift::WaypointItr it = lift.GetWaypointItr(); it.in_range(); ++it)
        ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lift.GetSize(), sf::Vector2f(52.f, 11.f));
    // 288 is 266 + 2 * 11, the third of the lift cells stacked in the texture.
    EXPECT_EQ(lift.GetTextureRect(), sf::IntRect(146, 288, 52, 11));
}
