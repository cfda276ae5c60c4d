#include "GraphicTestSupport.h"

#include "media/GlowEffect.h"

#include <SFML/Graphics/RectangleShape.hpp>

using namespace GlowEffectDetail;
using namespace graphictest;

TEST(GlowGeometryTest, CentresSnapToMultiplesOfFour)
{
    const std::pair<sf::Vector2f, sf::Vector2f> cases[] = {
        {{514.f, 386.f}, {516.f, 388.f}},      // halves away from zero
        {{513.9f, 385.9f}, {512.f, 384.f}},
        {{-6.f, -2.f}, {-8.f, -4.f}},
        {{-5.9f, 1.9f}, {-4.f, 0.f}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlignAtMultiple(c.first), c.second) << c.first.x << ", " << c.first.y;
}

TEST(GlowGeometryTest, FullQuadCoversThePicture)
{
    const std::array<sf::Vertex, 4> exact = CreateFullQuad({256.f, 192.f});
    const sf::Vector2f corners[] = {{0.f, 0.f}, {256.f, 0.f}, {256.f, 192.f}, {0.f, 192.f}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(exact[i].position, corners[i]);
        EXPECT_EQ(exact[i].texCoords, corners[i]);
    }
    // A quarter size that is not a multiple of 4 snaps the far corners.
    const std::array<sf::Vertex, 4> snapped = CreateFullQuad({250.f, 187.f});
    EXPECT_EQ(snapped[2].position, sf::Vector2f(252.f, 188.f));
    EXPECT_EQ(snapped[2].texCoords, sf::Vector2f(252.f, 188.f));
}

class GlowEffectTest : public ::testing::Test
{
protected:
    GlowEffectTest() : window(Window()), glow(Resources(), window.getSize())
    {
        EXPECT_TRUE(Resources().TryLoadShaders());
    }

    sf::RenderWindow& window;
    GlowEffect glow;
};

TEST_F(GlowEffectTest, FlagsFollowClearDrawAndCompute)
{
    EXPECT_EQ(glow.GetPicture().getSize(), sf::Vector2u(256, 192));
    EXPECT_TRUE(glow.IsBlurPending());
    EXPECT_TRUE(glow.HasContent());
    glow.Clear();
    glow.Clear();
    EXPECT_TRUE(glow.IsBlurPending());
    EXPECT_FALSE(glow.HasContent());
    // Nothing glows: an empty sprite, and the blur stays pending.
    const sf::Sprite empty = glow.ComputeSprite(window.getDefaultView());
    EXPECT_EQ(empty.getTexture(), nullptr);
    EXPECT_TRUE(glow.IsBlurPending());

    glow.SetView(window.getDefaultView());
    glow.Draw(sf::RectangleShape({10.f, 10.f}), sf::RenderStates::Default);
    EXPECT_TRUE(glow.HasContent());
    const sf::Sprite sprite = glow.ComputeSprite(window.getDefaultView());
    EXPECT_FALSE(glow.IsBlurPending());
    EXPECT_EQ(sprite.getTexture(), &glow.GetPicture().getTexture());
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(4.f, 4.f));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(0.f, 0.f));
    // A second request reuses the blurred picture.
    glow.ComputeSprite(window.getDefaultView());
    EXPECT_FALSE(glow.IsBlurPending());
}

TEST_F(GlowEffectTest, GlowingDrawingsAreAddedWhereTheyLieInTheWorld)
{
    sf::View world = window.getDefaultView();
    world.move(2000.f, 1000.f);
    glow.Clear();
    glow.SetView(world);
    sf::RectangleShape spot({80.f, 80.f});
    spot.setPosition(2200.f, 1200.f);
    spot.setFillColor(sf::Color(200, 100, 0));
    glow.Draw(spot, sf::RenderStates::Default);

    window.setView(world);
    window.clear(sf::Color(0, 0, 50));
    window.draw(glow.ComputeSprite(world), sf::RenderStates(sf::BlendAdd));
    const sf::Image frame = ReadBack(window);
    // The test blurs copy, so the spot comes back as it was, added to the frame.
    EXPECT_TRUE(SameColor(frame.getPixel(240, 240), sf::Color(200, 100, 50), 4));
    EXPECT_TRUE(SameColor(frame.getPixel(600, 500), sf::Color(0, 0, 50), 4));
    EXPECT_TRUE(SameColor(frame.getPixel(150, 240), sf::Color(0, 0, 50), 4));
}
