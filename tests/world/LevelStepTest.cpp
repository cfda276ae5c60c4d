// The one logic step of a level in play and the one physics step of a box,
// which the level screen, the replays and the world tests all run: the order
// within each is checked here, where a change to it shows first.

#include "GameRulesFixture.h"
#include "WorldFixture.h"

#include "world/LevelStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rulesfixture;

namespace
{
// A room with the active checkpoint at (2,5) and the floor in row 6, whose top is y = 216.
std::vector<std::string> Room()
{
    return {"BBBBBBBBBBBBBBBBBBBB", "B..................B", "B..................B", "B..................B",
            "B..................B", "B.A................B", "B##################B", "BBBBBBBBBBBBBBBBBBBB"};
}

const float FloorTop = 216.f;

// What the step asked of its driver, and when.
class RecordingDriver : public LevelStep::Driver
{
public:
    RecordingDriver(GameRules& rules, bool goOn, GameRules::HeldKeys held = {})
        : rules(rules), goOn(goOn), held(held)
    {
    }

    bool ReadKeyEvents(GameRules::KeyFlags&) override
    {
        counterAtEvents = rules.GetCounter();
        phaseAtEvents = rules.GetPhase();
        return goOn;
    }

    GameRules::HeldKeys GetHeldKeys() override
    {
        ++heldAsked;
        return held;
    }

    void AfterPhaseStep(GameRules::Phase phase) override { phasesAfter.push_back(phase); }

    long counterAtEvents = 12345;
    GameRules::Phase phaseAtEvents = GameRules::Paused;
    int heldAsked = 0;
    std::vector<GameRules::Phase> phasesAfter;

private:
    GameRules& rules;
    bool goOn;
    GameRules::HeldKeys held;
};

float LiftTop(const Lift& lift)
{
    return lift.GetPosition().y - lift.GetSize().y / 2.f;
}
} // namespace

TEST(LevelStep, TheCounterAdvancesBeforeTheKeyEventsAndThePhasesStepComesAfterThem)
{
    Level level(Room());
    level.rules.StoreGameState();
    // The counter stands at -1: the next step is the spawn.
    level.rules.EndIntro();
    LevelStep step(level.rules);

    RecordingDriver intro(level.rules, true);
    EXPECT_TRUE(step.Run(intro));
    EXPECT_EQ(intro.counterAtEvents, 0);
    EXPECT_EQ(intro.phaseAtEvents, GameRules::LevelIntro);
    EXPECT_EQ(level.rules.GetPhase(), GameRules::Respawning);
    // The services after the step hear of the phase that ran; no held keys outside play.
    EXPECT_EQ(intro.phasesAfter, std::vector<GameRules::Phase>{GameRules::LevelIntro});
    EXPECT_EQ(intro.heldAsked, 0);

    level.Steps(static_cast<int>(GameRulesDetail::PlayerRespawnTime));
    ASSERT_EQ(level.rules.GetPhase(), GameRules::Running);
    const float x = level.player().GetMidX();
    RecordingDriver running(level.rules, true, HoldRight());
    EXPECT_TRUE(step.Run(running));
    EXPECT_EQ(running.heldAsked, 1);
    EXPECT_EQ(running.phasesAfter, std::vector<GameRules::Phase>{GameRules::Running});
    EXPECT_GT(level.player().GetMidX(), x);
}

TEST(LevelStep, AnEventThatEndsTheStepLeavesTheWorldUnmoved)
{
    Level level(Room());
    level.Start();
    level.world().lifts.emplace_back(Lift::BackAndForth, sf::Vector2i(400, 100));
    level.world().lifts.back().AddWaypoint(sf::Vector2i(108, 0));
    level.Steps(5);
    const long counter = level.rules.GetCounter();
    const sf::Vector2f player = level.player().GetPosition();
    const sf::Vector2f lift = level.world().lifts.back().GetPosition();

    LevelStep step(level.rules);
    RecordingDriver stop(level.rules, false, HoldRight());
    EXPECT_FALSE(step.Run(stop));
    EXPECT_EQ(level.rules.GetCounter(), counter + 1);
    EXPECT_EQ(stop.heldAsked, 0);
    EXPECT_TRUE(stop.phasesAfter.empty());
    EXPECT_EQ(level.player().GetPosition(), player);
    EXPECT_EQ(level.world().lifts.back().GetPosition(), lift);
}

TEST(LevelStep, TheJumpKeyIsHeldFromItsPressToItsReleaseAndSetsTheStompBounce)
{
    for (bool released : {false, true})
    {
        SCOPED_TRACE(released ? "released" : "held");
        Level level(Room());
        level.Start();
        level.WaitUntilVulnerable();
        // A jump far from the enemy; the key stays down or goes up in the next step.
        level.Step(Press(GameRules::JumpPressed));
        EXPECT_TRUE(level.rules.IsJumpKeyHeld());
        level.Step(released ? Press(GameRules::JumpReleased) : GameRules::KeyFlags{});
        EXPECT_EQ(level.rules.IsJumpKeyHeld(), !released);

        Enemy& enemy = level.AddLivingEnemy(0, sf::Vector2f(500.f, 0.f));
        enemy.SetBottom(FloorTop);
        level.player().SetMidX(enemy.GetMidX());
        level.player().SetBottom(enemy.GetTop() - 2.f);
        level.player().SetVelY(6.f);
        level.player().SetSituation(Collidable::InAir);
        level.Step();
        ASSERT_FALSE(enemy.IsAlive());
        EXPECT_FLOAT_EQ(level.player().GetVelocity().y, released ? -3.f : -10.f);
    }
}

TEST(LevelStep, TheLiftsMoveAfterEveryBoxThatRidesThem)
{
    // An enemy that neither walks nor jumps, on a rising lift.
    Level level(Room());
    level.Start();
    level.world().lifts.emplace_back(Lift::BackAndForth, sf::Vector2i(500, 150));
    Lift& lift = level.world().lifts.back();
    lift.AddWaypoint(sf::Vector2i(0, -72));
    Enemy& enemy = level.AddLivingEnemy(2, sf::Vector2f(500.f, 0.f));
    enemy.SetMidX(lift.GetPosition().x);
    enemy.SetBottom(LiftTop(lift) - 1.f);
    for (int frame = 0; frame < 10; ++frame)
        level.Step();
    ASSERT_EQ(enemy.GetTransportingLift(), &lift);
    const float start = LiftTop(lift);
    float highest = start;
    for (int frame = 0; frame < 120; ++frame)
    {
        level.Step();
        ASSERT_NEAR(enemy.GetBottom(), LiftTop(lift), 0.01f) << frame;
        highest = std::min(highest, LiftTop(lift));
    }
    EXPECT_LT(highest, start - 36.f);
}

TEST(BoxStep, GravityComesBeforeTheLiftTest)
{
    // A box at rest a fraction of a pixel above a lift lands on it in this
    // frame, carried down by this frame's gravity.
    fixture::TestWorld world({"......", "......", "......", "......", "######"},
                             {Lift(Lift::Static, sf::Vector2i(100, 80))});
    const Lift& lift = world.lifts.front();
    fixture::TestBox box({lift.GetPosition().x, 0.f});
    box.SetBottom(LiftTop(lift) - 0.2f);
    box.SetSituation(Collidable::InAir);
    world.StepBox(box, fixture::StepRequest::None());
    EXPECT_EQ(box.GetTransportingLift(), &lift);
    EXPECT_FLOAT_EQ(box.GetBottom(), LiftTop(lift));
    EXPECT_EQ(box.GetVelocity().y, 0.f);
}
