/*
 * Checks the player first by itself and then inside a small walled room. The stand-alone cases
 * call actions such as Hurt, Die or Teleport directly and advance the frame counters with Think,
 * which ties the expected values to exact frames. The cases in the room let the fixture's world
 * run the physics as well and watch position, speed and situation. A new player starts out
 * invulnerable, so cases that hurt it first run that time out. In the room an action has to come
 * between the movement reset and the physics, because the reset clears what the last frame asked
 * for.
 */
#include "world/Player.h"

#include "world/AnimationData.h"
#include "world/Lift.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

namespace
{
// Takes just the values that carry over into a level; energy and suit stay as the constructor sets
// them.
Player::PlayerState Carried(short lives, short coins, long score, short rockets, short bombs, short mines)
{
    return Player::PlayerState(lives, coins, score, rockets, bombs, mines);
}

using fixture::ThinkFrames;

// Runs the invulnerability after construction out.
Player VulnerablePlayer(const Player::PlayerState& carried = Player::PlayerState())
{
    Player player(carried);
    // 30 frames end the invulnerability, and this runs one more. The picture cases below count on
    // exactly 31 idle frames, so another number here shifts the animation steps they expect.
    ThinkFrames(player, 31);
    return player;
}
}

TEST(PlayerState, DefaultsAndCarriedValues)
{
    const Player::PlayerState fresh;
    EXPECT_EQ(fresh.lives, 3);
    EXPECT_EQ(fresh.energy, 3);
    EXPECT_EQ(fresh.coins, 0);
    EXPECT_EQ(fresh.score, 0);
    EXPECT_EQ(fresh.ammo, (std::array<short, 3>{0, 0, 0}));
    EXPECT_EQ(fresh.skill, Player::NoSkill);

    // Energy and suit never carry over into a level.
    Player::PlayerState carried = Carried(5, 17, 1234, 1, 2, 3);
    carried.energy = 1;
    carried.skill = Player::Titan;
    carried.skillTime = 99;
    const Player player(carried);
    const Player::PlayerState& state = player.GetState();
    EXPECT_EQ(state.lives, 5);
    EXPECT_EQ(state.coins, 17);
    EXPECT_EQ(state.score, 1234);
    EXPECT_EQ(state.ammo, (std::array<short, 3>{1, 2, 3}));
    EXPECT_EQ(state.energy, 3);
    EXPECT_EQ(state.skill, Player::NoSkill);
    EXPECT_EQ(state.skillTime, 0);
    EXPECT_EQ(player.GetPosition(), sf::Vector2f(400.f, 400.f));
    EXPECT_EQ(player.GetSize(), sf::Vector2f(24.f, 32.f));
    EXPECT_TRUE(player.LooksRight());
}

TEST(Player, SuitsLastThirtySecondsOfFrames)
{
    // One entry for each suit; 1200 frames are thirty seconds at 40 frames a second.
    EXPECT_EQ(PlayerDetail::MaxSkillTime, (std::array<long, 3>{1200, 1200, 1200}));
}

TEST(Player, CollectingItems)
{
    Player player(Carried(3, 48, 0, 0, 0, 0));
    player.CollectItem(Item::Coin);
    EXPECT_EQ(player.GetState().coins, 49);
    // The 50th coin turns into a life; the score still rises.
    player.CollectItem(Item::Coin);
    EXPECT_EQ(player.GetState().coins, 0);
    EXPECT_EQ(player.GetState().lives, 4);
    // One point for each of the two coins, also for the one that was turned into a life.
    EXPECT_EQ(player.GetState().score, 2);

    player.CollectItem(Item::Life);
    EXPECT_EQ(player.GetState().lives, 5);
    player.CollectItem(Item::Energy);
    // Energy was full already, and the pick-up does not raise it above 3.
    EXPECT_EQ(player.GetState().energy, 3);

    player.CollectItem(Item::Rocket);
    player.CollectItem(Item::ThreeRollingBombs);
    player.CollectItem(Item::Mine);
    player.CollectItem(Item::ThreeMines);
    // The order is rockets, rolling bombs, mines. The mines add up from a single one and a pack: 1
    // + 3 = 4.
    EXPECT_EQ(player.GetState().ammo, (std::array<short, 3>{1, 3, 4}));
}

TEST(Player, EnergyPickUpRefillsAfterHurt)
{
    Player player = VulnerablePlayer();
    player.Hurt();
    ASSERT_EQ(player.GetState().energy, 2);
    player.CollectItem(Item::Energy);
    EXPECT_EQ(player.GetState().energy, 3);
}

TEST(Player, UsingWeaponsTakesAmmunition)
{
    Player player(Carried(3, 0, 0, 1, 0, 2));
    EXPECT_TRUE(player.UseWeapon(Item::Rocket));
    EXPECT_FALSE(player.UseWeapon(Item::Rocket));
    EXPECT_FALSE(player.UseWeapon(Item::RollingBomb));
    EXPECT_TRUE(player.UseWeapon(Item::Mine));
    // Only the three single weapon kinds are weapons.
    EXPECT_FALSE(player.UseWeapon(Item::ThreeMines));
    EXPECT_FALSE(player.UseWeapon(Item::Coin));
    // From 1, 0 and 2 at the start, one rocket and one mine were taken. The refused calls took
    // nothing, so no count fell below 0.
    EXPECT_EQ(player.GetState().ammo, (std::array<short, 3>{0, 0, 1}));
}

TEST(Player, SuitStartsReplacesAndRunsOut)
{
    struct Case { Item::ItemType item; Player::SpecialSkill skill; };
    for (const Case& c : {Case{Item::TitanSuit, Player::Titan}, Case{Item::TimeDistortionSuit, Player::TimeDistortion},
                          Case{Item::JetpackSuit, Player::Jetpack}})
    {
        Player player(Player::PlayerState{});
        player.CollectItem(Item::JetpackSuit);
        // This leaves 700 of the 1200 frames, so a time that was not restarted would run out well
        // within the 1199 frames below. The jetpack case covers picking up the suit already worn.
        ThinkFrames(player, 500);
        // Any suit picked up replaces the worn one and restarts the time.
        player.CollectItem(c.item);
        EXPECT_EQ(player.GetSkill(), c.skill);
        EXPECT_EQ(player.GetState().skillTime, 1200);
        ThinkFrames(player, 1199);
        EXPECT_EQ(player.GetSkill(), c.skill);
        player.Think(false);
        EXPECT_EQ(player.GetSkill(), Player::NoSkill);
        EXPECT_EQ(player.GetState().skillTime, 0);
    }
}

TEST(Player, InvulnerableAfterConstruction)
{
    Player player(Player::PlayerState{});
    EXPECT_FALSE(player.IsVulnerable());
    EXPECT_FALSE(player.IsHurt());
    EXPECT_TRUE(player.IsControllable());
    // The red values here and in the hurt case fit 255 * frames left / 100, rounded down: 30 give
    // 76, 50 give 127 and 100 give 255.
    EXPECT_EQ(player.GetHeadColorRed(), 76);
    ThinkFrames(player, 30);
    EXPECT_TRUE(player.IsVulnerable());
    EXPECT_EQ(player.GetHeadColorRed(), 0);
}

TEST(Player, HurtGivesInvulnerableFramesWithRedHead)
{
    Player player = VulnerablePlayer();
    EXPECT_FALSE(player.Hurt());
    EXPECT_EQ(player.GetState().energy, 2);
    EXPECT_TRUE(player.IsHurt());
    EXPECT_FALSE(player.IsVulnerable());
    EXPECT_EQ(player.GetHeadColorRed(), 255);
    ThinkFrames(player, 50);
    EXPECT_EQ(player.GetHeadColorRed(), 127);
    // 50 + 49 = 99 frames are not enough; the single Think below is the hundredth and ends the
    // protection.
    ThinkFrames(player, 49);
    EXPECT_FALSE(player.IsVulnerable());
    player.Think(false);
    EXPECT_TRUE(player.IsVulnerable());
    EXPECT_FALSE(player.IsHurt());
}

TEST(Player, HurtAtLastEnergyKillsAndDyingRunsToDeath)
{
    Player player = VulnerablePlayer();
    player.Hurt();
    // The invulnerable frames have to pass before the next hit. Energy goes from 3 to 2, 1 and 0
    // over the three hits.
    ThinkFrames(player, 100);
    player.Hurt();
    ThinkFrames(player, 100);
    ASSERT_TRUE(player.IsVulnerable());
    // Hurt returns true for the hit that takes the last energy, whereas the first hit in the case
    // above returned false.
    EXPECT_TRUE(player.Hurt());
    EXPECT_EQ(player.GetState().energy, 0);
    EXPECT_FALSE(player.IsControllable());
    EXPECT_TRUE(player.IsVisible());
    EXPECT_FALSE(player.IsDead());
    EXPECT_EQ(player.GetDarkness(), 0);
    // Dying takes 99 frames: 49 without darkening, then 50 that fade to black. After 74 frames the
    // darkness is 255 * 25 / 50 = 127, rounded down.
    ThinkFrames(player, 49);
    EXPECT_EQ(player.GetDarkness(), 0);
    ThinkFrames(player, 25);
    EXPECT_EQ(player.GetDarkness(), 127);
    ThinkFrames(player, 24);
    EXPECT_FALSE(player.IsDead());
    player.Think(false);
    EXPECT_TRUE(player.IsDead());
    EXPECT_EQ(player.GetDarkness(), 255);
    // A dead player left unrespawned stays fully dark instead of wrapping round.
    ThinkFrames(player, 60);
    EXPECT_EQ(player.GetDarkness(), 255);
}

TEST(Player, DyingKeepsCountingAndAcidHidesTheFigure)
{
    Player player = VulnerablePlayer();
    player.Die(true);
    ThinkFrames(player, 10);
    // A second death (acid while dying) does not restart the dying.
    player.Die(false);
    EXPECT_FALSE(player.IsVisible());
    // 10 + 88 + 1 = 99 frames count from the first death; a restarted count would need ten more.
    // The second call still hides the figure.
    ThinkFrames(player, 88);
    EXPECT_FALSE(player.IsDead());
    player.Think(false);
    EXPECT_TRUE(player.IsDead());
}

TEST(Player, ResetLifeStateAfterDeath)
{
    Player player = VulnerablePlayer(Carried(2, 0, 0, 0, 0, 0));
    player.CollectItem(Item::TitanSuit);
    player.Die(false);
    ThinkFrames(player, 99);
    ASSERT_TRUE(player.IsDead());
    Lift lift(Lift::Static, sf::Vector2i(0, 0));
    player.SetTransportingLift(&lift);
    // Read just before the reset, so the comparison below holds however many frames of the suit
    // the dying used up.
    const long suitLeft = player.GetState().skillTime;

    player.ResetLifeState();
    EXPECT_EQ(player.GetState().lives, 1);
    EXPECT_EQ(player.GetState().energy, 3);
    EXPECT_EQ(player.GetSkill(), Player::NoSkill);
    // The rest of the suit time only runs down.
    EXPECT_EQ(player.GetState().skillTime, suitLeft);
    // The player holds a plain pointer to the lift, so a new life must not keep the one it rode
    // when it died.
    EXPECT_EQ(player.GetTransportingLift(), nullptr);
    EXPECT_TRUE(player.IsVisible());
    EXPECT_FALSE(player.IsDead());
    EXPECT_TRUE(player.IsControllable());
    EXPECT_FALSE(player.IsVulnerable());
    EXPECT_FALSE(player.IsHurt());
    // The new life gets the same 30 protected frames as a new player, not the 100 that follow a
    // hit.
    EXPECT_EQ(player.GetHeadColorRed(), 76);
    ThinkFrames(player, 30);
    EXPECT_TRUE(player.IsVulnerable());
}

TEST(Player, ScoreAdds)
{
    Player player(Carried(3, 0, 100, 0, 0, 0));
    player.Score(25);
    player.Score(-5);
    EXPECT_EQ(player.GetState().score, 120);
}

TEST(Player, JumpRules)
{
    Player player(Player::PlayerState{});
    ASSERT_TRUE(StandsOnGround(player));
    EXPECT_TRUE(player.Jump(1.f));
    EXPECT_EQ(player.GetVelocity().y, -10.f);
    EXPECT_TRUE(player.IsJumping());
    EXPECT_FALSE(player.CanClimb());

    // Landed again, but the key was never released: no new jump.
    player.SetSituation(Collidable::OnGround);
    player.ResetMovement();
    // Asked twice, because a refused request must not count as a release of the key.
    EXPECT_FALSE(player.Jump(1.f));
    EXPECT_FALSE(player.Jump(1.f));
    // Stands for letting go of the key, which ends the jump and allows the next one. The speed is
    // then cleared by hand, as a landing would do.
    player.WeakenJumpIntensity();
    player.SetVelY(0.f);
    player.ResetMovement();
    EXPECT_FALSE(player.IsJumping());
    EXPECT_TRUE(player.Jump(1.f));

    // Standing on a slope right after the head touched a ceiling.
    Player onSlope(Player::PlayerState{});
    onSlope.SetSituation(Collidable::OnSlopeLeft);
    onSlope.ReactToCeiling();
    EXPECT_FALSE(onSlope.Jump(1.f));
    onSlope.WeakenJumpIntensity();
    onSlope.ResetCollisionFlags();
    // Set again so that the jump starts from the slope whatever the flag reset did to the
    // situation. The release before it is needed too, since the refused request holds the key.
    onSlope.SetSituation(Collidable::OnSlopeLeft);
    EXPECT_TRUE(onSlope.Jump(1.f));

    // A request in the air holds the key: after landing it is still refused until released.
    Player inAir(Player::PlayerState{});
    inAir.SetSituation(Collidable::NearRopeInAir);
    EXPECT_FALSE(inAir.Jump(1.f));
    // Of the two situations near a rope, this one counts as standing and the one above as being in
    // the air, so here it is the held key alone that refuses the jump.
    inAir.SetSituation(Collidable::NearRopeStanding);
    EXPECT_FALSE(inAir.Jump(1.f));
    inAir.WeakenJumpIntensity();
    EXPECT_TRUE(inAir.Jump(1.f));
}

TEST(Player, ReleasingTheKeyCutsARisingJumpOnce)
{
    Player player(Player::PlayerState{});
    player.Jump(1.f);
    player.WeakenJumpIntensity();
    // 100 / 22 is about 4.55, which leaves an upward speed of about 5.45.
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -10.f + 100.f / 22.f);
    EXPECT_FALSE(player.IsJumping());
    const float cut = player.GetVelocity().y;
    player.WeakenJumpIntensity();
    EXPECT_EQ(player.GetVelocity().y, cut);
}

TEST(Player, ForcedJumps)
{
    Player player(Player::PlayerState{});
    player.SetSituation(Collidable::InAir);
    // Works in the air, where Jump refuses. The factor scales the normal speed of 10, and the
    // second argument decides whether the player counts as jumping afterwards.
    player.JumpInAnyCase(1.5f, false);
    EXPECT_EQ(player.GetVelocity().y, -15.f);
    EXPECT_FALSE(player.IsJumping());
    player.JumpInAnyCase(0.3f, true);
    // The new speed replaces the old one: 0.3 * 10 gives -3, not -18.
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -3.f);
    EXPECT_TRUE(player.IsJumping());
}

TEST(Player, RopeCooldownAfterJump)
{
    Player player(Player::PlayerState{});
    EXPECT_FALSE(player.CanClimb());
    player.Think(false);
    EXPECT_TRUE(player.CanClimb());
    player.Jump(1.f);
    // The ninth frame after the jump is the first in which a rope can be grabbed again. A new
    // player needs one Think before it can climb at all.
    ThinkFrames(player, 8);
    EXPECT_FALSE(player.CanClimb());
    player.Think(false);
    EXPECT_TRUE(player.CanClimb());
}

TEST(Player, ClimbingAndJetpack)
{
    Player player(Player::PlayerState{});
    player.ClimbUp();
    EXPECT_EQ(player.GetSituation(), Collidable::Climbing);
    // The y axis points down, so climbing up is a negative speed.
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -3.7f);
    player.ClimbDown();
    EXPECT_FLOAT_EQ(player.GetVelocity().y, 3.7f);
    // On the rope the player does not fall and hardly drifts.
    player.WalkRight();
    player.ApplyMovement(false);
    player.ResetMovement();
    // The climbing speed lasts for one frame: without a new key press the reset clears it, and the
    // player hangs still.
    EXPECT_EQ(player.GetVelocity().y, 0.f);

    // The jetpack lets go of the rope and climbs at most 6.5.
    player.UseJetpack();
    EXPECT_TRUE(player.IsUsingJetpack());
    EXPECT_EQ(player.GetSituation(), Collidable::InAir);
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -0.55f);
    for (int i = 0; i < 20; ++i)
        player.UseJetpack();
    // 21 calls of 0.55 would add up to 11.55; the limit is met at the twelfth.
    EXPECT_FLOAT_EQ(player.GetVelocity().y, -6.5f);
    player.ResetMovement();
    // The reset clears the flag, so it has to be raised again in each frame of thrust.
    EXPECT_FALSE(player.IsUsingJetpack());
}

TEST(Player, TeleportSequence)
{
    Player player = VulnerablePlayer();
    player.SetPosition(sf::Vector2f(100.f, 200.f));
    // Bottom centres of the teleporter and of its target.
    player.Teleport(sf::Vector2f(90.f, 216.f), sf::Vector2f(500.f, 72.f));
    EXPECT_EQ(player.GetTeleportFrames(), 1);
    EXPECT_FALSE(player.IsControllable());
    // Teleport has set the count to 1, so these 48 calls take it from 2 to 49 while the player
    // stays at the source.
    for (int frame = 2; frame < 50; ++frame)
    {
        player.Think(false);
        ASSERT_EQ(player.GetSituation(), Collidable::Teleporting);
        ASSERT_EQ(player.GetPosition(), sf::Vector2f(100.f, 200.f)) << frame;
    }
    // The darkness changes by 255 / 50 per frame on both sides of frame 50: two steps for each
    // frame are not needed here, as 2 * 255 / 50 is 10 and leaves 245 one frame before full black.
    EXPECT_EQ(player.GetDarkness(), 255 - 2 * 255 / 50);
    player.Think(false);
    EXPECT_EQ(player.GetTeleportFrames(), 50);
    // The move falls into the fully dark frame. The target is a bottom centre, so the middle of
    // the 32 high player ends 16 above it: 72 - 16 = 56. That it stood 10 pixels beside the
    // teleporter's centre is not carried over.
    EXPECT_EQ(player.GetPosition(), sf::Vector2f(500.f, 56.f));
    EXPECT_EQ(player.GetDarkness(), 255);
    // The picture is bright again at frame 75, but control comes back only after frame 99.
    ThinkFrames(player, 25);
    EXPECT_EQ(player.GetDarkness(), 0);
    ThinkFrames(player, 24);
    EXPECT_EQ(player.GetTeleportFrames(), 99);
    player.Think(false);
    EXPECT_EQ(player.GetTeleportFrames(), -1);
    EXPECT_TRUE(player.IsControllable());
    // The finished state of -1 stays until ResetTeleportState turns it into 0, which allows
    // telling a teleport just done from none at all.
    player.Think(false);
    EXPECT_EQ(player.GetTeleportFrames(), -1);
    player.ResetTeleportState();
    EXPECT_EQ(player.GetTeleportFrames(), 0);
    player.ResetTeleportState();
    EXPECT_EQ(player.GetTeleportFrames(), 0);
}

TEST(Player, TextureCellFollowsTheState)
{
    // Cells are 24 wide and 32 high, so the left edge divided by 24 gives the column and the top
    // divided by 32 the animation step.
    Player player = VulnerablePlayer();
    // Standing: column 5, the standing animation at the idle count (31 frames: step 3).
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(120, 96, 24, 32));

    player.SetSituation(Collidable::InAir);
    player.SetVelY(-2.f);
    // Column 1 is for rising; the falls below use column 2.
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(24, 0, 24, 32));
    struct Fall { float vy; int top; };
    // A fall of up to 1 shows the second cell and one from 1.4 on the first. The limit lies
    // somewhere between them.
    for (const Fall& f : {Fall{0.5f, 32}, Fall{1.f, 32}, Fall{1.4f, 0}, Fall{8.f, 0}})
    {
        player.SetVelY(f.vy);
        EXPECT_EQ(player.GetTextureRect(), sf::IntRect(48, f.top, 24, 32)) << f.vy;
    }

    player.SetSituation(Collidable::OnGround);
    player.SetVelX(1.f);
    EXPECT_EQ(player.GetTextureRect().left, 0);
    player.SetSituation(Collidable::Climbing);
    EXPECT_EQ(player.GetTextureRect().left, 96);

    player.Die(true);
    ThinkFrames(player, 20);
    // Column 3 shows the dying, here at step 6; one frame later it moves on to step 7.
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(72, 6 * 32, 24, 32));
    player.Think(false);
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(72, 7 * 32, 24, 32));
}

TEST(Player, StandingPictureRestsWhileInvulnerable)
{
    Player player(Player::PlayerState{});
    ThinkFrames(player, 25);
    // After 25 frames the 30 protected ones are still running and the picture stays at step 0.
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(120, 0, 24, 32));
}

TEST(Player, WindMachineTurnsAgainstTheFacing)
{
    Player player(Player::PlayerState{});
    ASSERT_TRUE(player.LooksRight());
    // The cells lie 9 pixels apart from y = 32 on. Facing right they run backwards from cell 13,
    // facing left forwards from cell 0; argument 3 is one cell further in both directions.
    EXPECT_EQ(player.GetExtraSubRect(0), sf::IntRect(38, 32 + 9 * 13, 10, 10));
    EXPECT_EQ(player.GetExtraSubRect(3), sf::IntRect(38, 32 + 9 * 12, 10, 10));
    player.WalkLeft();
    player.ApplyMovement(false);
    ASSERT_FALSE(player.LooksRight());
    EXPECT_EQ(player.GetExtraSubRect(0), sf::IntRect(38, 32, 10, 10));
    EXPECT_EQ(player.GetExtraSubRect(3), sf::IntRect(38, 41, 10, 10));
}

TEST(Player, FencesForCreaturesStopThePlayer)
{
    const Player player(Player::PlayerState{});
    EXPECT_TRUE(player.TreatsTileAsSolid(TileCoord(1, 1), Collidable::SolidForCreatures, false));
    // Barriers meant for enemies let the player pass.
    EXPECT_FALSE(player.TreatsTileAsSolid(TileCoord(1, 1), Collidable::SolidForEnemies, false));
    EXPECT_EQ(player.GetSlopeSpeedY(false, 0.001f), 10.f);
}

TEST(Player, RidingALiftWithoutWalkingCountsAsStill)
{
    Lift lift(Lift::BackAndForth, sf::Vector2i(100, 100));
    lift.AddWaypoint(sf::Vector2i(108, 0));
    // Without the flag the lift accounts for the whole speed of 3, with it for 1.5, and without a
    // lift the speed stays as it is.
    EXPECT_EQ(GetRelativeVelX(3.f, &lift, false), 0.f);
    EXPECT_EQ(GetRelativeVelX(3.f, &lift, true), 1.5f);
    EXPECT_EQ(GetRelativeVelX(3.f, nullptr, true), 3.f);

    // Carried along at the lift's speed, the player's walking picture rests
    // and its idle count runs on.
    Player player = VulnerablePlayer();
    player.SetTransportingLift(&lift);
    player.SetSituation(Collidable::WasOnLift);
    player.SetVelocity({3.f, 0.f});
    ThinkFrames(player, 60);
    // The speed of 3 still selects the walking column 0, but its step rests because the player
    // does not move against the lift.
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(0, 0, 24, 32));
    player.SetVelocity({0.f, 0.f});
    // 31 idle frames from VulnerablePlayer and 60 on the lift. The assertion below makes sure that
    // this step differs from step 0, as the case could not notice a restarted count otherwise.
    const int idleStep = PlayerDetail::Animations[5].GetStep(31 + 60);
    ASSERT_NE(idleStep, PlayerDetail::Animations[5].GetStep(0));
    EXPECT_EQ(player.GetTextureRect(), sf::IntRect(120, 32 * idleStep, 24, 32));
}

TEST(Player, TimeDistortionNeverSlowsThePlayer)
{
    Player distorted = VulnerablePlayer();
    Player plain = VulnerablePlayer();
    for (int frame = 0; frame < 20; ++frame)
        for (auto [player, flag] : {std::pair<Player*, bool>{&distorted, true}, {&plain, false}})
        {
            // Both players get the same calls in the same order, so the flag is the one difference
            // between them.
            player->ResetMovement();
            player->WalkRight();
            player->ApplyMovement(flag);
        }
    EXPECT_GT(plain.GetPosition().x, 20.f);
    EXPECT_EQ(distorted.GetPosition(), plain.GetPosition());
}

namespace
{
using namespace fixture;

// The floor is row 9, with its top at 9 * 36 = 324. The single block at column 14 stands on it and
// serves as a wall.
const std::vector<std::string> Room = {
    "BBBBBBBBBBBBBBBBBBBB",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B..................B",
    "B.............#....B",
    "BBBBBBBBBBBBBBBBBBBB",
};
const float GroundTop = 9 * 36.f;

// The player's frame with an action between the movement reset and the physics,
// as the level screen's key handling does it.
template <typename Action>
void PlayerFrame(TestWorld& world, Player& player, Action action)
{
    // Has to come before the action: it clears the jetpack flag and the climbing speed, and run
    // later it would wipe out what the action just set.
    player.ResetMovement();
    action();
    // Records are switched on for the player's step alone and off again right after it.
    world.physics.EnableCollisionResults(true);
    world.ComputeObject(player, true);
    world.physics.EnableCollisionResults(false);
}

Player PlayerInRoom(int column)
{
    // The 31 frames run here also use up the wait before a first climb.
    Player player = VulnerablePlayer();
    StandOnTile(player, column, 9);
    return player;
}
}

TEST(PlayerInWorld, WalksToFullSpeedAndStopsAtAWall)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(8);
    for (int frame = 0; frame < 14; ++frame)
        world.StepPlayer(player, StepRequest::Right());
    EXPECT_FLOAT_EQ(player.GetVelocity().x, 3.7f);
    EXPECT_TRUE(StandsOnGround(player));
    EXPECT_EQ(player.GetBottom(), GroundTop);
    EXPECT_GT(player.GetState().energy, 0);
    // The block at column 14 stops it; the walk speed is gone at once.
    for (int frame = 0; frame < 80; ++frame)
        world.StepPlayer(player, StepRequest::Right());
    // The box stops 0.001 short of the block's left side at 14 * 36 = 504.
    EXPECT_FLOAT_EQ(player.GetRight(), 14 * 36.f - 0.001f);
    world.StepPlayer(player, StepRequest::None());
    // On open ground the same release takes 24 frames to brake from full speed.
    EXPECT_EQ(player.GetVelocity().x, 0.f);
    // Walking frames were counted, and standing still counts idle frames.
    EXPECT_EQ(player.GetTextureRect().left, 120);
}

TEST(PlayerInWorld, JumpsOncePerKeyPressAndLands)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(5);
    world.StepPlayer(player, StepRequest::Jump());
    EXPECT_TRUE(IsInAir(player));
    float highest = 0.f;
    int frames = 1;
    // Holding the key: one jump, then a landing and no second jump.
    while (frames < 120)
    {
        world.StepPlayer(player, StepRequest::Jump());
        highest = std::max(highest, GroundTop - player.GetBottom());
        ++frames;
    }
    EXPECT_NEAR(highest, 137.9f, 0.01f);
    EXPECT_TRUE(StandsOnGround(player));
    EXPECT_EQ(player.GetBottom(), GroundTop);

    // Released and pressed again: a new jump, cut short by an early release.
    player.WeakenJumpIntensity();
    world.StepPlayer(player, StepRequest::Jump());
    highest = 0.f;
    for (frames = 0; frames < 80; ++frames)
    {
        // The first of these calls cuts the rise; the later ones find the jump already ended and
        // leave the speed alone.
        player.WeakenJumpIntensity();
        world.StepPlayer(player, StepRequest::None());
        highest = std::max(highest, GroundTop - player.GetBottom());
    }
    EXPECT_GT(highest, 30.f);
    EXPECT_LT(highest, 60.f);
    EXPECT_TRUE(StandsOnGround(player));
}

TEST(PlayerInWorld, ClimbsAndLeavesARope)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(5);
    player.Think(false);
    player.Move(0.f, -100.f);
    // The room has no rope, so the situation is set by hand.
    player.SetSituation(Collidable::NearRopeInAir);
    ASSERT_TRUE(player.CanClimb());
    const float start = player.GetMidY();
    for (int frame = 0; frame < 10; ++frame)
        PlayerFrame(world, player, [&] { player.ClimbUp(); });
    // Ten frames at 3.7 make 37 pixels, without any gravity. The five frames down further below
    // give back 18.5 of them.
    EXPECT_NEAR(player.GetMidY(), start - 37.f, 0.001f);
    EXPECT_EQ(player.GetSituation(), Collidable::Climbing);
    // Holding on without a key: no fall.
    for (int frame = 0; frame < 10; ++frame)
        PlayerFrame(world, player, [] {});
    EXPECT_NEAR(player.GetMidY(), start - 37.f, 0.001f);
    EXPECT_EQ(player.GetTextureRect().left, 96);
    for (int frame = 0; frame < 5; ++frame)
        PlayerFrame(world, player, [&] { player.ClimbDown(); });
    EXPECT_NEAR(player.GetMidY(), start - 18.5f, 0.001f);

    // Jumping off the rope: rising, no grabbing for the cooldown, then a fall to the ground.
    PlayerFrame(world, player, [&] { EXPECT_TRUE(player.Jump(1.f)); });
    EXPECT_TRUE(IsInAir(player));
    EXPECT_LT(player.GetMidY(), start - 18.5f);
    EXPECT_FALSE(player.CanClimb());
    for (int frame = 0; frame < 100; ++frame)
        PlayerFrame(world, player, [] {});
    EXPECT_TRUE(player.CanClimb());
    EXPECT_TRUE(StandsOnGround(player));

    // Letting go (the rope left behind) makes it fall too.
    player.Move(0.f, -100.f);
    player.SetSituation(Collidable::Climbing);
    PlayerFrame(world, player, [] {});
    // Takes the place of the code that notices that the rope is gone. Left as Climbing, the player
    // would keep hanging there.
    player.SetSituation(Collidable::InAir);
    for (int frame = 0; frame < 60; ++frame)
        PlayerFrame(world, player, [] {});
    EXPECT_EQ(player.GetBottom(), GroundTop);
}

TEST(PlayerInWorld, TeleportHoldsMovesAndReleases)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(3);
    world.StepPlayer(player, StepRequest::None());
    // Read after one physics step, so the player has settled before later frames are compared with
    // this place exactly.
    const sf::Vector2f source = player.GetPosition();
    // Bottom centres of the teleporter tile and of its target.
    player.Teleport(sf::Vector2f(ColumnCentre(3), GroundTop), sf::Vector2f(ColumnCentre(10), 8 * 36.f));
    for (int frame = 2; frame < 50; ++frame)
    {
        world.StepPlayer(player, StepRequest::None());
        ASSERT_EQ(player.GetPosition(), source) << frame;
        ASSERT_FALSE(player.IsControllable());
    }
    world.StepPlayer(player, StepRequest::None());
    // The target's bottom is at 288, and half the player's height less gives 272. That is one tile
    // above the floor, which leaves a fall to watch once the sequence ends.
    const sf::Vector2f target(ColumnCentre(10), 8 * 36.f - 16.f);
    EXPECT_EQ(player.GetPosition(), target);
    // Frozen in the air at the target until the sequence ends, then it falls.
    for (int frame = 51; frame < 100; ++frame)
    {
        world.StepPlayer(player, StepRequest::None());
        ASSERT_EQ(player.GetPosition(), target) << frame;
    }
    world.StepPlayer(player, StepRequest::None());
    EXPECT_EQ(player.GetTeleportFrames(), -1);
    EXPECT_TRUE(player.IsControllable());
    // Falling 36 pixels from rest takes 14 frames: 0.35 * 105 = 36.75.
    for (int frame = 0; frame < 30; ++frame)
        world.StepPlayer(player, StepRequest::None());
    EXPECT_EQ(player.GetBottom(), GroundTop);
    EXPECT_EQ(player.GetMidX(), ColumnCentre(10));
}

TEST(PlayerInWorld, JetpackClimbsSteadily)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(5);
    player.CollectItem(Item::JetpackSuit);
    float last = player.GetMidY();
    float climb = 0.f;
    // The thrust outweighs gravity by 0.2 per frame until the climb is 6.5 - 0.35.
    for (int frame = 0; frame < 40; ++frame)
    {
        PlayerFrame(world, player, [&] { player.UseJetpack(); });
        climb = last - player.GetMidY();
        last = player.GetMidY();
        ASSERT_TRUE(IsInAir(player));
    }
    // The limit is reached in the 31st frame, and 40 frames climb about 155 pixels. The room
    // leaves 324 - 36 - 32 = 256 above the player's head, so the ceiling does not disturb the
    // measurement.
    EXPECT_NEAR(climb, 6.15f, 0.001f);
    EXPECT_TRUE(player.IsUsingJetpack());
    // Without thrust it falls back down.
    for (int frame = 0; frame < 120; ++frame)
        PlayerFrame(world, player, [] {});
    EXPECT_FALSE(player.IsUsingJetpack());
    EXPECT_EQ(player.GetBottom(), GroundTop);
}

TEST(PlayerInWorld, DyingPlayerFallsAndADeadOneStops)
{
    TestWorld world(Room);
    Player player = PlayerInRoom(5);
    player.Move(0.f, -150.f);
    player.Die(true);
    for (int frame = 0; frame < 60; ++frame)
        world.StepPlayer(player, StepRequest::Right());
    // Not controllable, so the level screen sends no walk; it still falls.
    EXPECT_EQ(player.GetBottom(), GroundTop);
    player.Move(0.f, -100.f);
    // With the 60 frames above this makes 100, one more than dying takes.
    for (int frame = 0; frame < 40; ++frame)
        world.StepPlayer(player, StepRequest::None());
    ASSERT_TRUE(player.IsDead());
    player.Move(0.f, -100.f);
    const float y = player.GetMidY();
    world.StepPlayer(player, StepRequest::None());
    // Exactly one frame of gravity from rest, as the player had landed before it was lifted again.
    EXPECT_FLOAT_EQ(player.GetVelocity().y, 0.35f);
    EXPECT_FLOAT_EQ(player.GetMidY(), y + 0.35f);

    // A player that sank in acid does not move at all.
    Player sunk = PlayerInRoom(5);
    // Lifted off the floor so that there is room to fall: an unchanged place then shows that
    // gravity is off as well as walking.
    sunk.Move(0.f, -100.f);
    sunk.Die(false);
    const sf::Vector2f at = sunk.GetPosition();
    for (int frame = 0; frame < 20; ++frame)
        world.StepPlayer(sunk, StepRequest::Right());
    EXPECT_EQ(sunk.GetPosition(), at);
}
