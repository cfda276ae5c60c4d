/*
 * Checks the glow that is drawn into a picture of a quarter of the window's size, blurred there
 * and added to the frame at four times the scale. The geometry helpers are tested with plain
 * numbers, the effect itself on a real window whose pixels are read back. A frame follows a fixed
 * order: Clear, SetView, the drawings, then ComputeSprite, which blurs only if something was
 * drawn. Alongside, the effect keeps the lit area, a rectangle around the drawings widened for the
 * blur, so that a caller can add just that part.
 */
#include "GraphicTestSupport.h"

#include "media/GlowEffect.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <vector>

using namespace GlowEffectDetail;
using namespace graphictest;

TEST(GlowGeometryTest, CentresSnapToMultiplesOfFour)
{
    // Each coordinate is divided by 4, rounded and multiplied again: 514 / 4 = 128.5 becomes 129
    // and gives 516, while 513.9 / 4 = 128.475 becomes 128 and gives 512. Likewise -6 / 4 = -1.5
    // becomes -2 and gives -8.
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
    // Clockwise from the top left. Position and texture coordinates are equal, so each picture
    // pixel is drawn onto itself.
    const sf::Vector2f corners[] = {{0.f, 0.f}, {256.f, 0.f}, {256.f, 192.f}, {0.f, 192.f}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(exact[i].position, corners[i]);
        EXPECT_EQ(exact[i].texCoords, corners[i]);
    }
    // A quarter size that is not a multiple of 4 snaps the far corners.
    const std::array<sf::Vertex, 4> snapped = CreateFullQuad({250.f, 187.f});
    // 250 / 4 = 62.5 rounds to 63 and gives 252; 187 / 4 = 46.75 rounds to 47 and gives 188.
    EXPECT_EQ(snapped[2].position, sf::Vector2f(252.f, 188.f));
    EXPECT_EQ(snapped[2].texCoords, sf::Vector2f(252.f, 188.f));
}

class GlowEffectTest : public ::testing::Test
{
protected:
    GlowEffectTest() : window(Window()), glow(Resources(), window.getSize())
    {
        // The ASSERT macros cannot be used in a constructor, so a failed load is recorded here and
        // the test body still runs.
        EXPECT_TRUE(Resources().TryLoadShaders());
    }

    // Declared before the effect, whose initializer needs the size of the window.
    sf::RenderWindow& window;
    GlowEffect glow;
};

TEST_F(GlowEffectTest, FlagsFollowClearDrawAndCompute)
{
    EXPECT_EQ(glow.GetPicture().getSize(), sf::Vector2u(256, 192));
    // A new effect counts as filled and not yet blurred, until the first Clear empties it.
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
    // The sprite refers to the effect's own texture and holds no copy, so it must not outlive the
    // effect, and later drawings change what it shows.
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
    // Moves the view away from the origin, so that a glow placed by screen instead of world
    // coordinates would be found out. The spot at (2200, 1200) covers 200 to 280 on the screen in
    // both directions.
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
    // One point far from the spot and, below, one 50 pixels to the left of its edge: both keep the
    // bare background.
    EXPECT_TRUE(SameColor(frame.getPixel(600, 500), sf::Color(0, 0, 50), 4));
    EXPECT_TRUE(SameColor(frame.getPixel(150, 240), sf::Color(0, 0, 50), 4));
}

TEST(GlowGeometryTest, LitAreaWidensTheDrawingsAndStaysInThePicture)
{
    const sf::Vector2u picture(256, 192);
    // Six pixels are added on each side: 100 - 6 = 94, and 10 + 2 × 6 = 22.
    EXPECT_EQ(WidenLitArea({100, 50, 10, 20}, picture), sf::IntRect(94, 44, 22, 32));
    // Widened, this reaches from -4 to 18 and from 184 to 216. Cut at the picture's edges, 18 × 8
    // pixels remain.
    EXPECT_EQ(WidenLitArea({2, 190, 10, 20}, picture), sf::IntRect(0, 184, 18, 8));
    // Even widened it ends at -24, outside the picture, and so becomes the empty rectangle.
    EXPECT_EQ(WidenLitArea({-40, -40, 10, 10}, picture), sf::IntRect(0, 0, 0, 0));
    EXPECT_EQ(WidenLitArea({}, picture), sf::IntRect());
}

// The area holds the expected one and is at most a pixel larger on each side
// (the mapping onto picture pixels rounds).
::testing::AssertionResult HoldsClosely(const sf::IntRect& area, const sf::IntRect& expected)
{
    // Compares the four edges one by one, the right and bottom ones as start plus size, so the
    // width may differ by two when both sides are a pixel larger.
    const bool near = area.left <= expected.left && area.left >= expected.left - 1 && area.top <= expected.top &&
                      area.top >= expected.top - 1 &&
                      area.left + area.width >= expected.left + expected.width &&
                      area.left + area.width <= expected.left + expected.width + 1 &&
                      area.top + area.height >= expected.top + expected.height &&
                      area.top + area.height <= expected.top + expected.height + 1;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << area.left << ", " << area.top << ", " << area.width << ", "
                                         << area.height << ")";
}

TEST_F(GlowEffectTest, LitAreaFollowsTheDrawingsOfKnownExtent)
{
    sf::Texture white;
    ASSERT_TRUE(white.create(16, 16));
    const std::vector<sf::Uint8> pixels(16 * 16 * 4, 255);
    white.update(pixels.data());
    sf::View world = window.getDefaultView();
    world.move(2000.f, 1000.f);

    glow.Clear();
    EXPECT_EQ(glow.GetLitArea(), sf::IntRect());
    glow.SetView(world);
    sf::Sprite spot(white);
    spot.setPosition(2400.f, 1200.f);
    glow.Draw(spot, sf::RenderStates::Default);
    // (400, 200) to (416, 216) on the screen is (100, 50) to (104, 54) in the picture.
    EXPECT_TRUE(HoldsClosely(glow.GetLitArea(),
                             sf::IntRect(100 - LitMargin, 50 - LitMargin, 5 + 2 * LitMargin, 5 + 2 * LitMargin)));

    // On the screen this is (0, 700) to (40, 740), in the picture (0, 175) to (10, 185).
    sf::VertexArray quad(sf::Quads, 4);
    quad[0].position = {2000.f, 1700.f};
    quad[1].position = {2040.f, 1700.f};
    quad[2].position = {2040.f, 1740.f};
    quad[3].position = {2000.f, 1740.f};
    glow.Draw(quad, sf::RenderStates::Default);
    // The lit area is a single rectangle around both drawings: the left edge is cut at 0, the top
    // and right edges come from the sprite, and the bottom one is the picture's edge at 192.
    EXPECT_TRUE(HoldsClosely(glow.GetLitArea(), sf::IntRect(0, 50 - LitMargin, 104 + 1 + LitMargin, 192 - 50 + LitMargin)));

    // A drawing of unknown extent lights the whole picture.
    glow.Draw(sf::RectangleShape({4.f, 4.f}), sf::RenderStates::Default);
    EXPECT_EQ(glow.GetLitArea(), sf::IntRect(0, 0, 256, 192));
    glow.Clear();
    EXPECT_EQ(glow.GetLitArea(), sf::IntRect());
}

TEST_F(GlowEffectTest, LitPartAloneAddsWhatTheWholePictureAdds)
{
    sf::Texture white;
    ASSERT_TRUE(white.create(16, 16));
    const std::vector<sf::Uint8> pixels(16 * 16 * 4, 200);
    white.update(pixels.data());
    sf::View world = window.getDefaultView();
    world.move(1000.f, 500.f);
    glow.Clear();
    glow.SetView(world);
    sf::Sprite spot(white);
    spot.setPosition(1300.f, 650.f);
    glow.Draw(spot, sf::RenderStates::Default);

    window.setView(world);
    window.clear(sf::Color(0, 0, 50));
    window.draw(glow.ComputeSprite(world), sf::RenderStates(sf::BlendAdd));
    const sf::Image whole = ReadBack(window);

    // Nothing was drawn since the last request, so this sprite shows the same blurred picture as
    // the first.
    sf::Sprite lit = glow.ComputeSprite(world);
    const sf::IntRect area = glow.GetLitArea();
    lit.setTextureRect(area);
    // A sprite with a smaller texture rectangle draws that part at its own position. It has to be
    // moved by the corner of the area in screen pixels: a left edge of 69 means 69 × 4 = 276.
    lit.move(static_cast<float>(area.left) * lit.getScale().x, static_cast<float>(area.top) * lit.getScale().y);
    window.clear(sf::Color(0, 0, 50));
    window.draw(lit, sf::RenderStates(sf::BlendAdd));
    const sf::Image part = ReadBack(window);

    int differing = 0;
    for (unsigned y = 0; y < whole.getSize().y; ++y)
        for (unsigned x = 0; x < whole.getSize().x; ++x)
        {
            const sf::Color a = whole.getPixel(x, y);
            const sf::Color b = part.getPixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    // No tolerance: if the margin were too narrow for the blur, the faint rim cut off would show
    // up as differing pixels.
    EXPECT_EQ(differing, 0);
    // The spot itself does glow.
    EXPECT_GT(part.getPixel(305, 155).r, 40);
}
