// The world's short-lived effects: particles, floating texts and the signpost box.
#include "media/GraphicManager.h"

#include "gwix/DrawableMetrics.h"
#include "gwix/MovementDescription.h"
#include "gwix/ParticleSystem.h"
#include "gwix/TextBox.h"
#include "media/GraphicManagerDetail.h"
#include "mirel/Random.h"
#include "world/Lift.h"
#include "world/Player.h"
#include "world/Tile.h"
#include "world/Weapon.h"

#include <locale>
#include <stdexcept>

using namespace GraphicManagerDetail;

namespace
{
// Particles further outside the view than this are never created.
constexpr float ParticleMargin = 60.f;
// Floating texts are kept this far inside the view.
constexpr float FloatingTextMargin = -20.f;
constexpr unsigned FloatingTextCharacterSize = 16;
const sf::Vector2f FloatingTextLift(0.f, -5.f);

const sf::Color SignpostShadow(30, 25, 20);
const sf::Vector2f ExhaustVelocity(0.f, 3.f);

// Callers store each result in a named local before building a vector. C++ leaves the order of
// evaluating function arguments open, so drawing numbers inside the argument list could swap which
// draw feeds x and which y.
float rd(float middle, float deviation)
{
    return mirel::randomDev(middle, deviation);
}
}

// Finds the lift's own particle system or creates it on first use, modelled on particleSystems[0],
// which must therefore exist. The map is keyed by the lift's address and owns the system.
gwix::ParticleSystem& GraphicManager::At(const Lift* lift)
{
    const auto found = liftParticleSystems.find(lift);
    if (found != liftParticleSystems.end())
        return *found->second;
    return *liftParticleSystems.insert(lift, gwix::CreateSimilarSystem(particleSystems[0])).first->second;
}

// Silently drops unknown types and places too far outside the current view, so the Update methods
// may request particles without checking either. The right view must be current when they run.
void GraphicManager::AddParticle(Particle::Type type, sf::Vector2f position, sf::Vector2f velocity, const Lift* lift)
{
    // The cast turns a negative value into a huge one, so this single comparison rejects both ends
    // of the range before the table is indexed.
    if (static_cast<unsigned>(type) >= Particle::Count)
        return;
    if (!IsVisible(position, sf::Vector2f(0.f, 0.f), ParticleMargin))
        return;
    const ParticleData& data = mParticleData[type];
    // A copy, because the table is constant while the start colour may still be changed per type
    // and by the lift's alpha.
    sf::Color start = data.start;
    gwix::TranslationUnit translation(position, velocity, data.acceleration);
    gwix::RotationUnit rotation(0.f, 0.f, 0.f);
    short system = 0;
    // Must run before the particle is handed over: it may alter the motion, the spin, the colour
    // and the target system.
    AdaptSpecificParticle(type, translation, rotation, start, system);

    const unsigned lifetime = static_cast<unsigned>(data.lifetime);
    if (lift)
    {
        // Exhaust starts as transparent as its lift. The system index chosen above is ignored
        // here, since a lift's particles go to the lift's own system.
        start.a = lift->GetAlpha();
        At(lift).AddParticle(lifetime, start, data.end, translation, rotation);
    }
    else
        particleSystems.at(static_cast<std::size_t>(system)).AddParticle(lifetime, start, data.end, translation, rotation);
}

void GraphicManager::UpdatePlayerEffects(const Player& player)
{
    // Independent of the suit below: a teleporting player gets these particles in addition to
    // those of the suit.
    if (player.GetTeleportFrames() > 0)
    {
        // The top-left corner of the tile that holds the player's centre.
        const int tx = static_cast<int>(player.GetMidX()) / TileDetail::TileSize * TileDetail::TileSize;
        const int ty = static_cast<int>(player.GetMidY()) / TileDetail::TileSize * TileDetail::TileSize;
        for (int i = 0; i < 4; ++i)
        {
            const float x = static_cast<float>(mirel::random(tx + 6, tx + 30));
            AddParticle(Particle::Teleport, sf::Vector2f(x, static_cast<float>(ty + 4)), sf::Vector2f(0.f, 3.f), nullptr);
        }
    }

    const sf::Vector2f size = player.GetSize();
    const sf::Vector2f velocity = player.GetVelocity();
    switch (player.GetSkill())
    {
    case Player::Titan:
        for (int i = 0; i < 4; ++i)
        {
            const float a = rd(0.f, 1.5f);
            const float b = rd(0.f, 1.5f);
            const float y = rd(player.GetMidY(), size.y / 2.f);
            const float x = rd(player.GetMidX(), size.x / 2.f);
            AddParticle(Particle::TitanSuit, sf::Vector2f(x, y), sf::Vector2f(b, a), nullptr);
        }
        break;
    case Player::TimeDistortion:
        for (int i = 0; i < 4; ++i)
        {
            const float y = rd(player.GetMidY(), 1.5f * size.y);
            const float x = rd(player.GetMidX(), 1.5f * size.x);
            // The start is shifted back by one step of the player's movement. The velocity is then
            // a tenth of the way to the player's position: a particle 50 pixels to the left begins
            // with 5 pixels per frame to the right.
            const sf::Vector2f s = sf::Vector2f(x, y) - velocity;
            AddParticle(Particle::TimeDistortionSuit, s, 0.1f * (player.GetPosition() - s), nullptr);
        }
        break;
    case Player::Jetpack:
        // Wearing the jetpack is not enough; flames appear only while it is in use.
        if (!player.IsUsingJetpack())
            break;
        for (int i = 0; i < 5; ++i)
        {
            // Puts the flame behind the player: with the middle at x = 100 it is centred on 95
            // when looking right and on 105 when looking left.
            const float f = player.LooksRight() ? 1.f : 0.f;
            const float y = rd(player.GetBottom() - velocity.y - 5.f, 3.f);
            const float x = rd(player.GetMidX() + 5.f - 10.f * f, 5.f);
            // The flame inherits the player's vertical speed. As y grows downwards, a player
            // rising at 3 pixels per step gives 4 - 3 = 1 pixel downwards.
            AddParticle(Particle::JetpackFlame, sf::Vector2f(x, y), sf::Vector2f(0.f, 4.f + velocity.y), nullptr);
        }
        break;
    default:
        break;
    }
}

void GraphicManager::UpdateWeaponEffects(const Weapon& weapon)
{
    const int count = TrailLength(weapon.GetType(), delay);
    const sf::Vector2f size = weapon.GetSize();
    // The edge facing away from the direction of travel, where the rocket's and the darkball's
    // trails begin.
    const float rear = weapon.LooksRight() ? weapon.GetLeft() : weapon.GetRight();
    for (int i = 0; i < count; ++i)
    {
        // Left unset here, so a case must assign all three before it reaches AddParticle; the
        // default case returns instead.
        Particle::Type type;
        float y;
        float x;
        switch (weapon.GetType())
        {
        case Weapon::Rocket:
            type = Particle::RocketTrail;
            y = rd(weapon.GetMidY(), 1.f);
            x = rd(rear, weapon.GetMaxWalkSpeed());
            break;
        case Weapon::RollingBomb:
            type = Particle::RollingBombTrail;
            y = rd(weapon.GetMidY(), size.y / 4.f);
            x = rd(weapon.GetMidX(), size.x / 2.f);
            break;
        case Weapon::BouncingFireball:
        case Weapon::RisingFireball:
            type = Particle::FireballTrail;
            y = rd(weapon.GetMidY(), size.y / 2.f);
            x = rd(weapon.GetMidX(), size.x / 2.f);
            break;
        case Weapon::Darkball:
            type = Particle::Darkball;
            y = rd(weapon.GetMidY(), 1.f);
            x = rd(rear, weapon.GetMaxWalkSpeed());
            break;
        case Weapon::BouncingDarkball:
            type = Particle::BouncingDarkball;
            y = rd(weapon.GetMidY(), 1.f);
            x = rd(weapon.GetMidX(), 1.f);
            break;
        default:
            return;
        }
        AddParticle(type, sf::Vector2f(x, y), sf::Vector2f(0.f, 0.f), nullptr);
    }
}

void GraphicManager::UpdateLiftEffects(const Lift& lift)
{
    if (!animate)
        return;
    // The lift's centre one step earlier, moved one pixel below its lower edge.
    sf::Vector2f base = lift.GetPosition() - lift.GetVelocity(delay, false);
    base.y += lift.GetSize().y / 2.f + 1.f;

    switch (lift.GetType())
    {
    case Lift::OneWay:
    case Lift::Static:
    {
        // Leaves the switch, so a falling lift of these two types emits nothing; the moving types
        // below make no such test.
        if (lift.IsFalling())
            break;
        const Particle::Type type = lift.GetType() == Lift::OneWay ? Particle::LiftOneWay : Particle::LiftStatic;
        // Two jets, one near each side: for a centre at x = 100 they cover 81 to 88 and 112 to
        // 119. Two rounds give four particles per step, as many as the single middle jet of the
        // other types.
        for (int pair = 0; pair < 2; ++pair)
        {
            float y = rd(base.y, 2.f);
            float x = mirel::random(base.x - 19.f, base.x - 12.f);
            AddParticle(type, sf::Vector2f(x, y), ExhaustVelocity, &lift);
            y = rd(base.y, 2.f);
            x = mirel::random(base.x + 12.f, base.x + 19.f);
            AddParticle(type, sf::Vector2f(x, y), ExhaustVelocity, &lift);
        }
        break;
    }
    case Lift::BackAndForth:
    case Lift::Looping:
    {
        const Particle::Type type =
            lift.GetType() == Lift::BackAndForth ? Particle::LiftBackAndForth : Particle::LiftLooping;
        for (int i = 0; i < 4; ++i)
        {
            const float y = rd(base.y, 2.f);
            const float x = rd(base.x, 5.f);
            AddParticle(type, sf::Vector2f(x, y), ExhaustVelocity, &lift);
        }
        break;
    }
    }
}

// One logic step for everything that moves by itself; the signpost box is faded separately by
// FadeSignpostAdvice.
void GraphicManager::UpdateMainEffects()
{
    for (gwix::ParticleSystem& system : particleSystems)
        system.Update();
    UpdateFloatingTexts(floatingTexts);
    // The exhaust travels with its lift, except in the step in which it turns.
    for (const auto& entry : liftParticleSystems)
    {
        // The key is dereferenced, so a lift must outlive its entry in the map. ClearEffects is
        // what removes the entries.
        const Lift& lift = *entry.first;
        const float k = lift.IsChangingDirection() ? 0.f : 1.f;
        entry.second->Move(lift.GetVelocity(delay, false) * k);
        entry.second->Update();
    }
}

void GraphicManager::DrawMainEffects()
{
    // Particles come first, so the texts lie on top of them. Lift exhaust is left to
    // DrawLiftEffects, which lets the caller place it at another depth.
    for (gwix::ParticleSystem& system : particleSystems)
        system.Draw();
    for (const sf::Text& text : floatingTexts)
        window.draw(text);
}

void GraphicManager::DrawLiftEffects()
{
    for (const auto& entry : liftParticleSystems)
        entry.second->Draw();
}

// The main systems are emptied but kept, because they are addressed by index and the first is the
// model for new lift systems. The lift systems are destroyed, and At creates them again on demand.
void GraphicManager::ClearEffects()
{
    for (gwix::ParticleSystem& system : particleSystems)
        system.Clear();
    floatingTexts.clear();
    liftParticleSystems.clear();
}

void GraphicManager::AddFloatingText(FloatingText::Type type, sf::Vector2f position, const std::string& text)
{
    if (static_cast<unsigned>(type) >= FloatingText::Count)
        return;
    // The negative margin shrinks the view by 20 pixels on each side. With the view's left edge at
    // 0, a text requested at x = 5 is moved to x = 20; the lift of 5 pixels upwards is added
    // afterwards.
    const sf::Vector2f place = NextVisible(position, sf::Vector2f(0.f, 0.f), FloatingTextMargin);
    sf::Text coloured(sf::String(text, std::locale()), font, FloatingTextCharacterSize);
    coloured.setFillColor(mFloatingTextData[type]);
    coloured.setPosition(place + FloatingTextLift);
    gwix::AlignCenter(coloured);

    // A black outline of four copies at the diagonal one-pixel offsets, under the text.
    sf::Text shadow(coloured);
    shadow.setFillColor(sf::Color::Black);
    // Each step is relative to the one before, so the copies land at (1, 1), (-1, 1), (-1, -1) and
    // (1, -1) from the text.
    const sf::Vector2f steps[] = {{1.f, 1.f}, {-2.f, 0.f}, {0.f, -2.f}, {2.f, 0.f}};
    for (const sf::Vector2f& step : steps)
    {
        shadow.move(step);
        floatingTexts.push_back(shadow);
    }
    // Added last because texts are drawn in the order of the vector. One message thus takes five
    // entries.
    floatingTexts.push_back(coloured);
}

void GraphicManager::RenewSignpostAdvice(sf::Vector2f position, const std::string& text)
{
    // The text has to be set before the box is placed, since centring it on the position uses the
    // resulting size.
    signpostBox->SetString(text);
    // What matters here is the full alpha, which undoes earlier fading; DrawSignpostAdvice
    // replaces the colour itself.
    signpostBox->SetColor(sf::Color::Black);
    signpostBox->setPosition(position - signpostBox->GetSize() / 2.f);
    signpostBox->SetVerticalAlignment(true);
}

// The box's own colour stores the fade's progress. From 255, steps of 17 reach 0 after 15 calls,
// and further calls leave it there unless the advice is renewed.
void GraphicManager::FadeSignpostAdvice()
{
    sf::Color color = signpostBox->GetColor();
    color.a = FadeSignpostAlpha(color.a);
    signpostBox->SetColor(color);
}

void GraphicManager::DrawSignpostAdvice()
{
    // Read before the colour is overwritten, so that shadow and text share the current fade.
    const sf::Uint8 alpha = signpostBox->GetColor().a;
    signpostBox->SetColor(sf::Color(SignpostShadow.r, SignpostShadow.g, SignpostShadow.b, alpha));
    const sf::Vector2f steps[] = {{1.f, 1.f}, {-2.f, 0.f}, {0.f, -2.f}, {2.f, 0.f}};
    for (const sf::Vector2f& step : steps)
    {
        signpostBox->move(step);
        DrawGUI(*signpostBox);
    }
    signpostBox->SetColor(sf::Color(255, 255, 255, alpha));
    // The four steps add up to (1, -1), and this move cancels them. Without it the box would drift
    // a little with every frame drawn.
    signpostBox->move(-1.f, 1.f);
    DrawGUI(*signpostBox);
}

const gwix::ParticleSystem& GraphicManager::GetParticleSystem(std::size_t index) const
{
    if (index >= particleSystems.size())
        throw std::out_of_range("GraphicManager::GetParticleSystem: no such particle system");
    return particleSystems[index];
}

std::size_t GraphicManager::GetNbLiftSystems() const
{
    return liftParticleSystems.size();
}

// Unlike At, this never creates a system: a lift that has emitted nothing yields null. The map
// keeps ownership, so the pointer is void after ClearEffects.
const gwix::ParticleSystem* GraphicManager::GetLiftSystem(const Lift* lift) const
{
    const auto found = liftParticleSystems.find(lift);
    return found == liftParticleSystems.end() ? nullptr : found->second;
}

const std::vector<sf::Text>& GraphicManager::GetFloatingTexts() const
{
    return floatingTexts;
}

const gwix::TextBox& GraphicManager::GetSignpostBox() const
{
    return *signpostBox;
}
