/*
 * Checks how particles, weapon trails, lift exhaust, suit sparks, floating texts and the signpost
 * box appear and vanish. The first two tests call free functions directly; the rest drive a real
 * GraphicManager from a fixture that resets the view and fixes the random seed. Ordinary particles
 * land in numbered systems, which CountAll adds up, while lift exhaust goes to a system looked up
 * by the lift's address. The update calls for a weapon, lift or player add particles, and
 * UpdateMainEffects advances what exists, so counts simply accumulate between two calls of it.
 */
#include "GraphicTestSupport.h"

#include "gwix/MovementDescription.h"
#include <cmath>
#include "gwix/ParticleSystem.h"
#include "gwix/TextBox.h"
#include "media/GraphicManager.h"
#include "media/GraphicManagerDetail.h"
#include "mirel/Random.h"
#include "world/Lift.h"
#include "world/Player.h"
#include "world/Weapon.h"

#include <set>

using namespace GraphicManagerDetail;
using namespace graphictest;

TEST(ParticleLogicTest, PerTypeChanges)
{
    // The fixed seed makes the draws repeatable, and 400 rounds are enough for each possible
    // system index to turn up in the sets compared below.
    mirel::seedRandom(7);
    std::set<short> explosionSystems;
    std::set<short> debrisSystems;
    for (int i = 0; i < 400; ++i)
    {
        gwix::TranslationUnit t({0.f, 0.f}, {1.f, 2.f}, {0.f, 0.1f});
        gwix::RotationUnit r(0.f, 0.f, 0.f);
        sf::Color start = sf::Color::Red;
        short system = 0;
        AdaptSpecificParticle(Particle::Explosion, t, r, start, system);
        explosionSystems.insert(system);
        // The random rotation is a whole number, and the acceleration opposes the spin at 2 % of
        // its speed.
        EXPECT_EQ(r.rotation, std::trunc(r.rotation));
        EXPECT_FLOAT_EQ(r.acceleration, -0.02f * r.speed);
        EXPECT_EQ(start, sf::Color::Red);

        // Back to 0, so that an index left over from the explosion cannot pass for a debris
        // system: an unwritten 0 would end up in the set and fail the comparison.
        system = 0;
        AdaptSpecificParticle(Particle::Debris, t, r, start, system);
        debrisSystems.insert(system);
        // Debris starts grey with alpha 200, not with the table's colour.
        EXPECT_EQ(start.r, start.g);
        EXPECT_EQ(start.g, start.b);
        EXPECT_GE(start.r, 155);
        EXPECT_EQ(start.a, 200);
    }
    EXPECT_EQ(explosionSystems, (std::set<short>{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(debrisSystems, (std::set<short>{1, 2, 3, 4}));

    // Respawn particles are braked by a twentieth of their velocity: (2, -4) gives (-0.1, 0.2),
    // against the motion on both axes.
    gwix::TranslationUnit drag({0.f, 0.f}, {2.f, -4.f}, {0.f, 0.f});
    gwix::RotationUnit spin(0.f, 0.f, 0.f);
    sf::Color colour = sf::Color::Blue;
    short system = 0;
    AdaptSpecificParticle(Particle::Respawn, drag, spin, colour, system);
    EXPECT_EQ(drag.acceleration, sf::Vector2f(-0.1f, 0.2f));
    // Neither Respawn nor Coin picks a system or a colour, so both variables still hold the values
    // they had before the two calls.
    AdaptSpecificParticle(Particle::Coin, drag, spin, colour, system);
    EXPECT_EQ(system, 0);
    EXPECT_EQ(colour, sf::Color::Blue);
}

TEST(ParticleLogicTest, TrailLengths)
{
    // The flag shortens some trails only: a rocket keeps its 7 particles either way. The fixture
    // test on time distortion shows the same lengths through the manager.
    EXPECT_EQ(TrailLength(Weapon::Rocket, false), 7);
    EXPECT_EQ(TrailLength(Weapon::Rocket, true), 7);
    EXPECT_EQ(TrailLength(Weapon::RollingBomb, true), 3);
    EXPECT_EQ(TrailLength(Weapon::BouncingFireball, false), 4);
    EXPECT_EQ(TrailLength(Weapon::RisingFireball, true), 2);
    EXPECT_EQ(TrailLength(Weapon::Darkball, true), 2);
    EXPECT_EQ(TrailLength(Weapon::BouncingDarkball, false), 4);
    for (Weapon::WeaponType none : {Weapon::Mine, Weapon::Arrow, Weapon::UfoDrop, Weapon::UfoDrop2})
        EXPECT_EQ(TrailLength(none, false), 0);
}

class GraphicEffectsTest : public ::testing::Test
{
protected:
    GraphicEffectsTest() : window(Window()), manager(Resources(), window)
    {
        manager.ResetView();
        mirel::seedRandom(11);
    }

    // Covers the numbered systems only. Lift exhaust is not included, which the lift test relies
    // on when it expects 0 here.
    std::size_t CountAll() const
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < NbParticleSystems; ++i)
            n += manager.GetParticleSystem(i).GetNbParticles();
        return n;
    }

    // Must stay declared before manager: members are initialised in declaration order, and the
    // manager is constructed from this reference.
    sf::RenderWindow& window;
    GraphicManager manager;
};

TEST_F(GraphicEffectsTest, ParticlesFarOutsideTheViewAreNotCreated)
{
    const sf::Vector2f v(0.f, 0.f);
    // The view spans 0 to 1024 by 0 to 768 and the margin is 60 pixels, borders included: -60,
    // 1084 and 828 are just inside, while one pixel further is dropped.
    manager.AddParticle(Particle::Coin, {-60.f, 100.f}, v, nullptr);
    manager.AddParticle(Particle::Coin, {1084.f, 100.f}, v, nullptr);
    manager.AddParticle(Particle::Coin, {500.f, 828.f}, v, nullptr);
    EXPECT_EQ(manager.GetParticleSystem(0).GetNbParticles(), 3u);
    manager.AddParticle(Particle::Coin, {-61.f, 100.f}, v, nullptr);
    manager.AddParticle(Particle::Coin, {1085.f, 100.f}, v, nullptr);
    manager.AddParticle(Particle::Coin, {500.f, -61.f}, v, nullptr);
    // Counts all numbered systems, so a rejected particle cannot hide in one other than system 0.
    EXPECT_EQ(CountAll(), 3u);

    const gwix::detail::Particle& p = manager.GetParticleSystem(0).GetParticles()[0];
    EXPECT_EQ(p.GetLifetime(), 20);
    EXPECT_FLOAT_EQ(p.GetTranslation().acceleration.y, 0.03f);
}

TEST_F(GraphicEffectsTest, DebrisAndExplosionsGoToTheirSystems)
{
    for (int i = 0; i < 200; ++i)
    {
        manager.AddParticle(Particle::Explosion, {100.f, 100.f}, {0.f, 0.f}, nullptr);
        manager.AddParticle(Particle::TitanBlockDebris, {100.f, 100.f}, {0.f, 0.f}, nullptr);
    }
    EXPECT_EQ(manager.GetParticleSystem(0).GetNbParticles(), 0u);
    std::size_t debris = 0;
    for (std::size_t i = 1; i <= 4; ++i)
    {
        EXPECT_GT(manager.GetParticleSystem(i).GetNbParticles(), 0u) << i;
        debris += manager.GetParticleSystem(i).GetNbParticles();
    }
    // No debris is lost or doubled: the 200 added particles are spread over systems 1 to 4 and
    // must add up again.
    EXPECT_EQ(debris, 200u);
    for (std::size_t i = 5; i <= 10; ++i)
        EXPECT_GT(manager.GetParticleSystem(i).GetNbParticles(), 0u) << i;

    manager.ClearEffects();
    EXPECT_EQ(CountAll(), 0u);
}

TEST_F(GraphicEffectsTest, TimeDistortionHalvesOnlyTheBallTrails)
{
    const Weapon fireball(Weapon::BouncingFireball, {300.f, 300.f}, true);
    const Weapon rocket(Weapon::Rocket, {300.f, 300.f}, false);
    const Weapon mine(Weapon::Mine, {300.f, 300.f}, false);
    // Totals build up from call to call: 4 for the fireball, then 2 more under the delay, then 7
    // for the rocket, which the delay leaves alone, and none for the mine.
    manager.UpdateWeaponEffects(fireball);
    EXPECT_EQ(CountAll(), 4u);
    manager.SetDelay(true);
    manager.UpdateWeaponEffects(fireball);
    EXPECT_EQ(CountAll(), 6u);
    manager.UpdateWeaponEffects(rocket);
    EXPECT_EQ(CountAll(), 13u);
    manager.UpdateWeaponEffects(mine);
    EXPECT_EQ(CountAll(), 13u);
}

TEST_F(GraphicEffectsTest, LiftsEmitIntoTheirOwnSystems)
{
    Lift looping(Lift::Looping, {300, 300});
    looping.AddWaypoint({36, 0});
    Lift still(Lift::Static, {600, 300});
    manager.UpdateLiftEffects(looping);
    manager.UpdateLiftEffects(still);
    EXPECT_EQ(CountAll(), 0u);
    // Has to hold before the pointers returned by GetLiftSystem are dereferenced.
    ASSERT_EQ(manager.GetNbLiftSystems(), 2u);
    EXPECT_EQ(manager.GetLiftSystem(&looping)->GetNbParticles(), 4u);
    EXPECT_EQ(manager.GetLiftSystem(&still)->GetNbParticles(), 4u);
    // Below the lift's lower edge, with its exhaust speed.
    const float bottom = still.GetPosition().y + still.GetSize().y / 2.f;
    for (const gwix::detail::Particle& p : manager.GetLiftSystem(&still)->GetParticles())
    {
        EXPECT_NEAR(p.GetTranslation().position.y, bottom + 1.f, 2.f);
        // The distance is taken without its sign, so exhaust may leave on either side of the
        // centre, but not from the middle 12 pixels.
        const float dx = std::abs(p.GetTranslation().position.x - still.GetPosition().x);
        EXPECT_GE(dx, 12.f);
        EXPECT_LE(dx, 19.f);
        EXPECT_EQ(p.GetTranslation().velocity, sf::Vector2f(0.f, 3.f));
    }

    // A static lift stops emitting once it falls.
    still.Activate();
    // The limit of 50 steps ends the loop even if the lift never falls; the assertion after it
    // then reports that.
    for (int i = 0; i < 50 && !still.IsFalling(); ++i)
        still.ApplyMovement(false);
    ASSERT_TRUE(still.IsFalling());
    manager.UpdateLiftEffects(still);
    // Earlier particles are still there because nothing has aged them, so an unchanged 4 means
    // that none were added.
    EXPECT_EQ(manager.GetLiftSystem(&still)->GetNbParticles(), 4u);

    // Nothing is emitted while animations are off.
    manager.EnableAnimationRendering(false);
    manager.UpdateLiftEffects(looping);
    EXPECT_EQ(manager.GetLiftSystem(&looping)->GetNbParticles(), 4u);

    manager.ClearEffects();
    EXPECT_EQ(manager.GetNbLiftSystems(), 0u);
}

TEST_F(GraphicEffectsTest, PlayerSuitsEmitSparks)
{
    Player::PlayerState state;
    Player player(state);
    player.SetPosition({400.f, 400.f});
    manager.UpdatePlayerEffects(player);
    EXPECT_EQ(CountAll(), 0u);
    player.CollectItem(Item::TitanSuit);
    ASSERT_EQ(player.GetSkill(), Player::Titan);
    manager.UpdatePlayerEffects(player);
    EXPECT_EQ(manager.GetParticleSystem(0).GetNbParticles(), 4u);
    for (const gwix::detail::Particle& p : manager.GetParticleSystem(0).GetParticles())
    {
        // Sparks start within the player's width and drift sideways in either direction by at most
        // 1.5.
        EXPECT_LE(std::abs(p.GetTranslation().position.x - 400.f), player.GetSize().x / 2.f);
        EXPECT_LE(std::abs(p.GetTranslation().velocity.x), 1.5f);
    }
}

TEST_F(GraphicEffectsTest, FloatingTextsAreOutlinedAndKeptInsideTheView)
{
    manager.AddFloatingText(FloatingText::Score, {-500.f, 300.f}, "+100");
    const std::vector<sf::Text>& texts = manager.GetFloatingTexts();
    // One text yields five entries: four black copies that form the outline, then the coloured
    // text itself at index 4.
    ASSERT_EQ(texts.size(), 5u);
    // 20 pixels inside the nearest view edge, then 5 pixels higher.
    EXPECT_EQ(texts[4].getPosition(), sf::Vector2f(20.f, 295.f));
    EXPECT_EQ(texts[4].getFillColor(), sf::Color(200, 255, 255));
    EXPECT_EQ(texts[4].getString(), "+100");
    EXPECT_EQ(texts[4].getCharacterSize(), 16u);
    const sf::Vector2f outline[] = {{1.f, 1.f}, {-1.f, 1.f}, {-1.f, -1.f}, {1.f, -1.f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(texts[i].getPosition(), texts[4].getPosition() + outline[i]);
        EXPECT_EQ(texts[i].getFillColor(), sf::Color::Black);
    }
    // Alpha falls from 255 to 200 in 55 steps of 1 and then to 0 in 40 steps of 5, so all five
    // entries go together at step 95.
    for (int step = 0; step < 94; ++step)
        manager.UpdateMainEffects();
    EXPECT_EQ(manager.GetFloatingTexts().size(), 5u);
    manager.UpdateMainEffects();
    EXPECT_TRUE(manager.GetFloatingTexts().empty());
}

TEST_F(GraphicEffectsTest, SignpostBoxFadesAndSurvivesClearing)
{
    manager.RenewSignpostAdvice({400.f, 300.f}, "Jump!");
    // A reference to the live box, so the later checks see each change without fetching it again.
    const gwix::TextBox& box = manager.GetSignpostBox();
    // The box is centred on the given point: (400, 300) less half of its 180 by 100 size.
    EXPECT_EQ(box.getPosition(), sf::Vector2f(310.f, 250.f));
    EXPECT_EQ(box.GetColor(), sf::Color::Black);
    EXPECT_TRUE(box.GetVerticalAlignment());
    manager.FadeSignpostAdvice();
    EXPECT_EQ(box.GetColor().a, 238);
    manager.ClearEffects();
    EXPECT_EQ(box.GetString(), "Jump!");

    // Drawing leaves the box light and at its own place.
    window.clear(sf::Color::Black);
    manager.DrawSignpostAdvice();
    EXPECT_EQ(box.getPosition(), sf::Vector2f(310.f, 250.f));
    EXPECT_EQ(box.GetColor(), sf::Color(255, 255, 255, 238));
    // From 238, 14 fades of 17 reach 0; the remaining six check that it stays there.
    for (int i = 0; i < 20; ++i)
        manager.FadeSignpostAdvice();
    EXPECT_EQ(box.GetColor().a, 0);
}

TEST_F(GraphicEffectsTest, AFadingLiftsExhaustStartsWithItsAlpha)
{
    Lift lift(Lift::OneWay, {500, 500});
    lift.AddWaypoint({0, -300});
    lift.Activate();
    for (int i = 0; i < 60; ++i)
        lift.ApplyMovement(false);
    // The lift must still be in place and already clearly faded, otherwise the particles' alpha
    // would say little about where it came from.
    ASSERT_FALSE(lift.IsFalling());
    const sf::Uint8 alpha = lift.GetAlpha();
    ASSERT_LT(alpha, 220);
    manager.UpdateLiftEffects(lift);
    manager.UpdateMainEffects();
    const gwix::ParticleSystem* system = manager.GetLiftSystem(&lift);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->GetNbParticles(), 4u);
    // One step of the fade towards the table's end alpha 0 from the lift's alpha.
    for (const gwix::detail::Particle& p : system->GetParticles())
    {
        EXPECT_LE(p.GetColor().a, alpha);
        // For a lift alpha of 200 this accepts 193 to 200. The arithmetic is done in int, so a
        // small alpha gives a negative bound instead of wrapping.
        EXPECT_GE(p.GetColor().a, alpha - alpha / 40 - 2);
    }
}
