/*
 * Follows particles from single movement steps, through colour and lifetime, to whole systems and
 * the pixels they draw. Lifetimes, offsets and positions are counted in calls of Update, so the
 * number and order of those calls decide each expected value. The drawing tests compare a particle
 * with an SFML sprite of the same picture, place and rotation in the same view, reading both back
 * from the shared window. The last test checks the projection matrix by itself.
 */
#include "TestSupport.h"

#include "gwix/MovementDescription.h"
#include "gwix/Particle.h"
#include "gwix/ParticleSystem.h"
#include "gwix/Perspectives.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <cmath>

using namespace gwixtest;

namespace
{
const sf::Color White(255, 255, 255, 255);
const sf::Color Clear(0, 0, 0, 0);

// A particle without movement or rotation, so that only its lifetime and colour change.
gwix::detail::Particle MakeParticle(int lifetime, sf::Color start, sf::Color end)
{
    return gwix::detail::Particle(lifetime, start, end, gwix::TranslationUnit({0, 0}, {0, 0}, {0, 0}),
                                  gwix::RotationUnit(0, 0, 0));
}

// The empty rectangle selects the whole picture. The picture is static and so outlives the
// returned system, whatever that keeps of it.
gwix::ParticleSystem MakeSystem(sf::Vector2f size = {9.f, 9.f}, bool glow = false)
{
    static const sf::Image image = SolidImage(16, 8, sf::Color::White);
    return gwix::ParticleSystem(TestWindow(), image, sf::IntRect(0, 0, 0, 0), size, glow);
}

// Adds a particle that stays in place and stays white, for tests that only count particles or
// follow the system's offset.
void AddStill(gwix::ParticleSystem& system, unsigned int lifetime, sf::Vector2f position = {0.f, 0.f})
{
    system.AddParticle(lifetime, White, White, position, {0.f, 0.f}, {0.f, 0.f}, 0.f, 0.f, 0.f);
}
}

TEST(Movement, SpeedFirstThenPosition)
{
    gwix::TranslationUnit t({1.f, 2.f}, {0.5f, -1.f}, {0.f, 0.25f});
    gwix::ApplyMovement(t);
    // The acceleration goes into the velocity first: -1 + 0.25 = -0.75, then y = 2 - 0.75 = 1.25.
    // Moving first would give y = 1.
    EXPECT_EQ(t.velocity, sf::Vector2f(0.5f, -0.75f));
    EXPECT_EQ(t.position, sf::Vector2f(1.5f, 1.25f));
    gwix::ApplyMovement(t);
    EXPECT_EQ(t.position, sf::Vector2f(2.f, 0.75f));

    gwix::RotationUnit r(10.f, 2.f, 1.f);
    gwix::ApplyMovement(r);
    EXPECT_EQ(r.speed, 3.f);
    // Speed 2 + 1 = 3 comes first, then 10 + 3 = 13; the other order would give 12.
    EXPECT_EQ(r.rotation, 13.f);
}

TEST(Particle, ColourFadesToTheEndColourExactly)
{
    gwix::detail::Particle p = MakeParticle(4, White, Clear);
    // Before its first Update a particle has neither the start nor the end colour but opaque
    // black, which is SFML's default colour. Anything meant to be seen needs one Update first.
    EXPECT_EQ(p.GetColor(), sf::Color(0, 0, 0, 255));
    // The start colour's share after each of four steps, cut to a whole number: 255 * 3 / 4 =
    // 191.25 gives 191, then 127, 63 and exactly 0.
    for (sf::Uint8 v : {191, 127, 63, 0})
    {
        EXPECT_FALSE(p.IsDead());
        p.Update();
        EXPECT_EQ(p.GetColor(), sf::Color(v, v, v, v));
    }
    EXPECT_TRUE(p.IsDead());

    // Mixed channels: start share 191 of 255 after the first of four steps.
    gwix::detail::Particle mixed = MakeParticle(4, sf::Color(255, 0, 100, 255), sf::Color(0, 255, 200, 0));
    mixed.Update();
    // The end share is 255 - 191 = 64. Blue is (100 * 191 + 200 * 64) / 255 = 125.1, cut to 125;
    // red and alpha keep 191 and green gains 64.
    EXPECT_EQ(mixed.GetColor(), sf::Color(191, 64, 125, 191));
}

TEST(Particle, NoLifetimeIsDeadAtOnceWithoutDividing)
{
    for (int lifetime : {0, -3})
    {
        gwix::detail::Particle p = MakeParticle(lifetime, White, sf::Color(1, 2, 3, 4));
        EXPECT_TRUE(p.IsDead());
        // Updating a dead particle is allowed and shows the end colour. A share computed by
        // dividing by the lifetime would divide by zero here.
        p.Update();
        EXPECT_EQ(p.GetColor(), sf::Color(1, 2, 3, 4));
    }
    // Long lifetimes do not overflow the colour share.
    gwix::detail::Particle p = MakeParticle(2000000000, White, Clear);
    // 255 times this lifetime does not fit in 32 bits. The true share is just below 255 and is cut
    // to 254.
    p.Update();
    EXPECT_EQ(p.GetColor(), sf::Color(254, 254, 254, 254));
}

TEST(ParticleSystem, DeadParticlesGoAtTheUpdateAfterTheirEnd)
{
    gwix::ParticleSystem system = MakeSystem();
    AddStill(system, 4);
    AddStill(system, 1);
    AddStill(system, 2);
    system.AddParticle(0, White, White, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0); // refused
    EXPECT_EQ(system.GetNbParticles(), 3u);

    // Update first removes the particles that were already dead, then ages the rest. The lifetimes
    // 4, 1 and 2 end in updates 4, 1 and 2, so the particles vanish in updates 5, 2 and 3.
    const std::size_t expected[] = {3, 2, 1, 1, 0};
    for (std::size_t count : expected)
    {
        system.Update();
        EXPECT_EQ(system.GetNbParticles(), count);
    }
    for (const auto& p : system.GetParticles())
        EXPECT_FALSE(p.IsDead());
}

TEST(ParticleSystem, AllDeadLeavesItEmpty)
{
    gwix::ParticleSystem system = MakeSystem();
    for (int i = 0; i < 7; ++i)
        AddStill(system, 1);
    system.Update();
    EXPECT_EQ(system.GetNbParticles(), 7u);
    // All seven go in the same update, so the removal must cope with having no survivor.
    system.Update();
    EXPECT_EQ(system.GetNbParticles(), 0u);
    AddStill(system, 3);
    system.Clear();
    EXPECT_EQ(system.GetNbParticles(), 0u);
}

TEST(ParticleSystem, PendingOffsetIsReplacedAndUsedOnce)
{
    gwix::ParticleSystem system = MakeSystem();
    system.AddParticle(10, White, White, {10.f, 10.f}, {1.f, 0.f}, {0.f, 0.f}, 0.f, 5.f, 0.f);
    system.Move({3.f, 0.f});
    // Replaces the pending (3, 0) and does not add to it.
    system.Move({0.f, 2.f});
    system.Update();
    // One step of velocity and the offset: (10 + 1 + 0, 10 + 0 + 2). With added offsets x would be
    // 14.
    EXPECT_EQ(system.GetParticles()[0].GetTranslation().position, sf::Vector2f(11.f, 12.f));
    EXPECT_EQ(system.GetParticles()[0].GetRotation().rotation, 5.f);
    system.Update();
    // Only the velocity acts now; an offset that was still pending would give y = 14.
    EXPECT_EQ(system.GetParticles()[0].GetTranslation().position, sf::Vector2f(12.f, 12.f));
}

TEST(ParticleSystem, PictureAndSize)
{
    sf::Image image = SolidImage(12, 6, sf::Color::Red);
    image.setPixel(5, 2, sf::Color::Green);
    {
        // A size of zero takes over the size of the picture, 12 x 6; the 9 x 9 asked for further
        // down is kept although that picture is 3 x 2.
        const gwix::ParticleSystem whole(TestWindow(), image, sf::IntRect(0, 0, 0, 0), {0.f, 0.f}, true);
        EXPECT_EQ(whole.GetParticleSize(), sf::Vector2f(12.f, 6.f));
        EXPECT_EQ(whole.GetParticleImage().getSize(), sf::Vector2u(12, 6));
        EXPECT_TRUE(whole.GetGlow());

        // The new system takes over the settings, window and picture but none of the particles.
        // The green pixel shows that the picture's content came along, not just its size.
        const auto similar = gwix::CreateSimilarSystem(whole);
        EXPECT_EQ(similar->GetNbParticles(), 0u);
        EXPECT_EQ(similar->GetParticleSize(), whole.GetParticleSize());
        EXPECT_TRUE(similar->GetGlow());
        EXPECT_EQ(&similar->GetRenderWindow(), &TestWindow());
        EXPECT_EQ(similar->GetParticleImage().getPixel(5, 2), sf::Color::Green);
    }
    const gwix::ParticleSystem cut(TestWindow(), gwix::SourceRect(image, sf::IntRect(5, 2, 3, 2)), {9.f, 9.f}, false);
    EXPECT_EQ(cut.GetParticleImage().getSize(), sf::Vector2u(3, 2));
    // Pixel (5, 2) of the image is the corner of the rectangle and so becomes (0, 0) of the cut
    // picture.
    EXPECT_EQ(cut.GetParticleImage().getPixel(0, 0), sf::Color::Green);
    EXPECT_EQ(cut.GetParticleSize(), sf::Vector2f(9.f, 9.f));
}

TEST(ParticleSystem, SwapAndMoveKeepTheOffsets)
{
    gwix::ParticleSystem a = MakeSystem({4.f, 4.f}, false);
    gwix::ParticleSystem b = MakeSystem({8.f, 8.f}, true);
    AddStill(a, 5);
    a.Move({1.f, 0.f});
    // Particles, size and glow change places, while an offset still pending belongs to the object
    // on which Move was called.
    a.Swap(b);
    EXPECT_EQ(a.GetNbParticles(), 0u);
    EXPECT_EQ(b.GetNbParticles(), 1u);
    EXPECT_TRUE(a.GetGlow());
    EXPECT_EQ(b.GetParticleSize(), sf::Vector2f(4.f, 4.f));
    b.Update(); // the offset stayed with a
    EXPECT_EQ(b.GetParticles()[0].GetTranslation().position, sf::Vector2f(0.f, 0.f));

    gwix::ParticleSystem c(std::move(b));
    EXPECT_EQ(c.GetNbParticles(), 1u);
    // A system that was moved from is empty and can be assigned to again, as the next line does.
    EXPECT_EQ(b.GetNbParticles(), 0u);
    b = std::move(c);
    EXPECT_EQ(b.GetNbParticles(), 1u);
}

namespace
{
// Compares the pixels of a red rectangle drawn by SFML with the same rectangle
// drawn as a particle, in a rotated, offset view. The picture is dark in its
// top-left corner, so a particle drawn turned or mirrored does not match.
class ParticleDrawing : public testing::Test
{
protected:
    static constexpr float Width = 30.f;
    static constexpr float Height = 10.f;

    void SetUp() override
    {
        picture = SolidImage(static_cast<unsigned int>(Width), static_cast<unsigned int>(Height), sf::Color::White);
        // Blackens the top-left 10 x 5 of the 30 x 10 pixels. This takes away the symmetry that
        // would hide a half turn or a mirror image.
        for (unsigned int y = 0; y < static_cast<unsigned int>(Height / 2); ++y)
            for (unsigned int x = 0; x < static_cast<unsigned int>(Width / 3); ++x)
                picture.setPixel(x, y, sf::Color::Black);
        ASSERT_TRUE(texture.loadFromImage(picture));
    }

    sf::Image DrawWithSfml(const sf::View& view, sf::Vector2f position, float rotation)
    {
        sf::RenderWindow& window = TestWindow();
        window.setView(view);
        window.clear(sf::Color::Black);
        sf::Sprite sprite(texture);
        // A particle's position is its centre, so the sprite needs its origin in the middle to
        // land on the same place.
        sprite.setOrigin(Width / 2, Height / 2);
        sprite.setPosition(position);
        sprite.setRotation(rotation);
        // The tint multiplies the picture: white turns red and the black corner stays black, which
        // keeps the corner visible in the red channel.
        sprite.setColor(sf::Color::Red);
        window.draw(sprite);
        return ReadBack(window);
    }

    sf::Image DrawAsParticle(const sf::View& view, sf::Vector2f position, float rotation)
    {
        sf::RenderWindow& window = TestWindow();
        gwix::ParticleSystem system(window, picture, sf::IntRect(0, 0, 0, 0), {0.f, 0.f}, false);
        // One update brings the particle to its red colour and its place.
        system.AddParticle(5, sf::Color::Red, sf::Color::Red, position, {0, 0}, {0, 0}, rotation, 0.f, 0.f);
        system.Update();
        // Set only after the system was built and updated, so Draw has to use the view the window
        // has at that moment.
        window.setView(view);
        window.clear(sf::Color::Black);
        {
            // Another context current: drawing must make the window's own current.
            sf::Context other;
            system.Draw();
        }
        return ReadBack(window);
    }

    // Averages the centres of the red pixels, hence the added 0.5. With no red pixel it returns
    // (0, 0) instead of dividing by zero, and the count tells the caller so.
    static sf::Vector2f RedCentroid(const sf::Image& image, unsigned int& count)
    {
        sf::Vector2f sum;
        count = 0;
        for (unsigned int y = 0; y < image.getSize().y; ++y)
            for (unsigned int x = 0; x < image.getSize().x; ++x)
                if (image.getPixel(x, y).r > 127)
                {
                    sum += sf::Vector2f(x + 0.5f, y + 0.5f);
                    ++count;
                }
        return count ? sum / static_cast<float>(count) : sum;
    }

    // Compares in two ways: the centroids catch a shift of the whole shape, and the count of
    // differing pixels catches a wrong turn, mirroring or size.
    void ExpectSamePicture(const sf::View& view, sf::Vector2f position, float rotation)
    {
        const sf::Image expected = DrawWithSfml(view, position, rotation);
        const sf::Image actual = DrawAsParticle(view, position, rotation);
        unsigned int expectedCount = 0;
        unsigned int actualCount = 0;
        const sf::Vector2f expectedCentroid = RedCentroid(expected, expectedCount);
        const sf::Vector2f actualCentroid = RedCentroid(actual, actualCount);
        // Ensures that there is something to compare. Unzoomed, about 300 - 50 = 250 pixels are
        // red, so a shape largely outside the view fails here instead of matching an empty
        // picture.
        ASSERT_GT(expectedCount, 200u);
        EXPECT_NEAR(actualCentroid.x, expectedCentroid.x, 0.5f);
        EXPECT_NEAR(actualCentroid.y, expectedCentroid.y, 0.5f);

        unsigned int differing = 0;
        for (unsigned int y = 0; y < expected.getSize().y; ++y)
            for (unsigned int x = 0; x < expected.getSize().x; ++x)
                differing += (expected.getPixel(x, y).r > 127) != (actual.getPixel(x, y).r > 127);
        // Only edge pixels may round differently.
        EXPECT_LE(differing, expectedCount / 10) << "of " << expectedCount;
    }

    sf::Image picture;
    sf::Texture texture;
};
}

TEST_F(ParticleDrawing, LinesUpWithSfmlInTheDefaultView)
{
    ExpectSamePicture(TestWindow().getDefaultView(), {100.f, 60.f}, 0.f);
}

TEST_F(ParticleDrawing, LinesUpWithSfmlInARotatedOffsetView)
{
    // Half the window's size magnifies everything twice, to about 1000 red pixels. The centre far
    // from the origin exposes a view offset that is lost or applied in the wrong order with the
    // rotation.
    sf::View view(sf::Vector2f(1000.f, -400.f), sf::Vector2f(WindowWidth / 2.f, WindowHeight / 2.f));
    view.setRotation(90.f);
    // The position is (30, -20) from the view's centre, close enough to stay visible at any
    // rotation of the view.
    ExpectSamePicture(view, {1030.f, -420.f}, 25.f);
    view.setRotation(-33.f);
    ExpectSamePicture(view, {980.f, -390.f}, 70.f);
}

TEST_F(ParticleDrawing, GlowAddsTheColour)
{
    sf::RenderWindow& window = TestWindow();
    window.setView(window.getDefaultView());
    for (const bool glow : {false, true})
    {
        gwix::ParticleSystem system(window, picture, sf::IntRect(0, 0, 0, 0), {0.f, 0.f}, glow);
        const sf::Color colour(100, 60, 0, 128);
        system.AddParticle(5, colour, colour, {50.f, 50.f}, {0, 0}, {0, 0}, 0.f, 0.f, 0.f);
        system.Update();
        window.clear(sf::Color(100, 0, 0));
        system.Draw();
        // The picture covers x 35 to 65 and y 45 to 55, and its black corner ends at x 45, so this
        // pixel lies in the white part and shows the plain particle colour.
        const sf::Color c = ReadBack(window).getPixel(50, 50);
        // Normal: 100 * a + 100 * (1 - a); glow: 100 + 100 * a.
        EXPECT_NEAR(c.r, glow ? 150 : 100, 2) << glow;
        // The background has no green, so both modes give 60 * 128 / 255 = 30; only red tells them
        // apart.
        EXPECT_NEAR(c.g, 30, 2) << glow;
    }
    window.clear();
}

TEST(Perspectives, ProjectionMatchesTheView)
{
    sf::RenderWindow& window = TestWindow();
    // The OpenGL calls below act on whichever context is current, so it must be the window's.
    ASSERT_TRUE(window.setActive(true));
    sf::View view(sf::Vector2f(50.f, 80.f), sf::Vector2f(200.f, 100.f));
    view.setRotation(30.f);
    gwix::SetupOpenGL2DView(view);
    float matrix[16];
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    // Comes after the matrix is read, because it loads SFML's own states, the projection among
    // them. Without it SFML would go on drawing with states it does not know were changed.
    window.resetGLStates();

    // SFML stores its transform as a 4 x 4 matrix in OpenGL's column order, so the elements can be
    // compared index by index.
    const float* expected = view.getTransform().getMatrix();
    // Depth (element 10) is of no use in 2D: OpenGL's orthographic -1 to 1 flips it.
    for (int i = 0; i < 16; ++i)
    {
        if (i == 10)
            continue;
        EXPECT_NEAR(matrix[i], expected[i], 1e-5f) << i;
    }
}
