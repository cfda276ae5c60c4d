/*
 * Checks the arithmetic behind the camera, visibility, background, floating texts and signpost
 * fading through free functions, then how GraphicManager behaves in a test window. The free
 * functions get view, screen and level as arguments, so many edge cases fit into tables without a
 * window. The manager tests read state through getters or read pixels back after drawing. Order
 * matters there: ApplyScrolling only stores the offsets of the views, and PrepareView has to
 * follow before the current view shows them.
 */
#include "GraphicTestSupport.h"

#include "gwix/ParticleSystem.h"
#include "gwix/TextBox.h"
#include "media/GraphicData.h"
#include "media/GraphicManager.h"
#include "media/GraphicManagerDetail.h"
#include "world/Item.h"

#include <SFML/Graphics/RectangleShape.hpp>

#include <cmath>
#include <limits>

using namespace GraphicManagerDetail;
using namespace graphictest;

namespace
{
// Must match the size used in ViewAt, since ScrollCamera gets both. It is separate from
// GraphicManager::Screen, which names a view.
const sf::Vector2u Screen(1024, 768);

sf::FloatRect ViewAt(float left, float top)
{
    return sf::FloatRect(left, top, 1024.f, 768.f);
}

// One call of ScrollCamera. The camera is the stored position, returned on an axis that does not
// scroll; the view it scrolls from is passed separately.
struct ScrollCase
{
    const char* name;
    sf::Vector2f camera;
    sf::Vector2f focus;
    sf::Vector2f level;
    sf::Vector2f expected;
};
}

TEST(CameraTest, FollowsTheFocusOutOfTheDeadZoneAndStaysInsideTheLevel)
{
    const sf::Vector2f big(5000.f, 5000.f);
    // The stored camera (7, 9) differs from the view's corner on purpose: a 7 or 9 in the result
    // means that the axis was left alone, anything else was computed from the view. For example,
    // focus x 1400 lies 62 left of 1462, giving 1000 - 62 = 938. In the last case the limit at the
    // far edge wins over the one at the origin, so the result is negative.
    const ScrollCase cases[] = {
        // The view at (1000, 1000): the dead zone spans x 1462..1562 and y 1284..1484.
        {"right border of the dead zone keeps the camera", {7.f, 9.f}, {1562.f, 1300.f}, big, {7.f, 9.f}},
        {"left border keeps it", {7.f, 9.f}, {1462.f, 1300.f}, big, {7.f, 9.f}},
        {"lower border keeps it", {7.f, 9.f}, {1500.f, 1484.f}, big, {7.f, 9.f}},
        {"upper border keeps it", {7.f, 9.f}, {1500.f, 1284.f}, big, {7.f, 9.f}},
        {"past the right border follows by the excess", {7.f, 9.f}, {1563.5f, 1300.f}, big, {1001.5f, 9.f}},
        {"past the left border", {7.f, 9.f}, {1400.f, 1300.f}, big, {938.f, 9.f}},
        {"below the dead zone", {7.f, 9.f}, {1500.f, 1500.f}, big, {7.f, 1016.f}},
        {"above it", {7.f, 9.f}, {1500.f, 1200.f}, big, {7.f, 916.f}},
        {"never left of or above the origin", {7.f, 9.f}, {100.f, 100.f}, big, {0.f, 0.f}},
        {"never beyond the far edges", {7.f, 9.f}, {4990.f, 4990.f}, big, {5000.f - 1024.f, 5000.f - 768.f}},
        {"a level smaller than the view shows its far edges", {7.f, 9.f}, {100.f, 100.f}, {500.f, 300.f},
         {500.f - 1024.f, 300.f - 768.f}},
    };
    for (const ScrollCase& c : cases)
    {
        const sf::Vector2f camera = ScrollCamera(c.camera, c.focus, c.level, ViewAt(1000.f, 1000.f), Screen);
        EXPECT_FLOAT_EQ(camera.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(camera.y, c.expected.y) << c.name;
    }
}

// The screen size is unsigned, so 30 - 50 or 75 - 100 would wrap to a huge margin instead of going
// below zero. The focus lies inside the small view, and the camera has to stay at the origin.
TEST(CameraTest, AScreenSmallerThanTheDeadZoneDoesNotWrapTheMargin)
{
    // 60 by 150 pixels: half of each is below the dead zone's half size.
    const sf::Vector2f camera =
        ScrollCamera({0.f, 0.f}, {40.f, 50.f}, {1000.f, 1000.f}, sf::FloatRect(0.f, 0.f, 60.f, 150.f), {60, 150});
    EXPECT_FLOAT_EQ(camera.x, 0.f);
    EXPECT_FLOAT_EQ(camera.y, 0.f);
}

TEST(VisibilityTest, BoxesTouchingTheEnlargedViewAreVisible)
{
    // With this corner the view spans x 100 to 1124 and y 50 to 818. Boxes are given by their
    // centre, so one 20 wide at x 90 ends exactly at 100.
    const sf::Vector2f view(100.f, 50.f);
    struct Case
    {
        sf::Vector2f centre;
        sf::Vector2f size;
        float margin;
        bool visible;
    };
    // Comparisons with NaN are false. A check that looks for reasons to reject a box would
    // therefore let NaN through; it has to ask whether the box is inside.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{90.f, 300.f}, {20.f, 20.f}, 0.f, true},    // right edge on the view's left edge
        {{89.9f, 300.f}, {20.f, 20.f}, 0.f, false},
        {{1134.f, 300.f}, {20.f, 20.f}, 0.f, true},  // left edge on the view's right edge
        {{1134.1f, 300.f}, {20.f, 20.f}, 0.f, false},
        {{40.f, 300.f}, {0.f, 0.f}, 60.f, true},     // a point 60 pixels outside
        {{39.f, 300.f}, {0.f, 0.f}, 60.f, false},    // and 61
        {{500.f, -10.f}, {0.f, 0.f}, 60.f, true},
        {{500.f, 879.f}, {0.f, 0.f}, 60.f, false},
        {{nan, 300.f}, {20.f, 20.f}, 0.f, false},
        {{500.f, 300.f}, {nan, 20.f}, 0.f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBoxVisible(view, Screen, c.centre, c.size, c.margin), c.visible)
            << c.centre.x << ", " << c.centre.y << " margin " << c.margin;
}

TEST(VisibilityTest, NextVisiblePlaceMovesOutsideBoxesUntilTheyTouch)
{
    // The results fit IsBoxVisible, which counts touching as visible: at x 85 the box's right edge
    // is 95, exactly the view's left edge less the margin of 5.
    const sf::Vector2f view(100.f, 50.f);
    // Outside on the left and below: moved until it touches from outside.
    sf::Vector2f p = NextVisiblePlace(view, Screen, {0.f, 1000.f}, {20.f, 10.f}, 5.f);
    EXPECT_FLOAT_EQ(p.x, 100.f - 5.f - 10.f);
    EXPECT_FLOAT_EQ(p.y, 50.f + 768.f + 5.f + 5.f);
    // Overlapping: unchanged.
    p = NextVisiblePlace(view, Screen, {95.f, 300.f}, {20.f, 10.f}, 0.f);
    // The box covers x 85 to 105 and so crosses the view's edge at 100. Partial overlap is enough
    // to leave it where it is.
    EXPECT_FLOAT_EQ(p.x, 95.f);
    EXPECT_FLOAT_EQ(p.y, 300.f);
    // A point with a negative margin is clamped into the shrunk view.
    p = NextVisiblePlace(view, Screen, {5000.f, -400.f}, {0.f, 0.f}, -20.f);
    EXPECT_FLOAT_EQ(p.x, 100.f + 1024.f - 20.f);
    EXPECT_FLOAT_EQ(p.y, 50.f + 20.f);
}

TEST(BackgroundTest, PictureStartsAtTheLastMultipleOfItsWidth)
{
    // The result is the left edge less its remainder: 300 - 44 = 256. For -300 the remainder is
    // -44, which gives -256, to the right of the view's edge.
    EXPECT_FLOAT_EQ(BackgroundPictureLeft(300.f, 256.f), 256.f);
    EXPECT_FLOAT_EQ(BackgroundPictureLeft(0.f, 256.f), 0.f);
    // fmod keeps the sign: a negative left edge leaves a strip uncovered.
    EXPECT_FLOAT_EQ(BackgroundPictureLeft(-100.f, 256.f), 0.f);
    EXPECT_FLOAT_EQ(BackgroundPictureLeft(-300.f, 256.f), -256.f);
    // A picture without width cannot repeat; it stays at the view's edge.
    EXPECT_FLOAT_EQ(BackgroundPictureLeft(300.f, 0.f), 300.f);
}

TEST(FloatingTextLogicTest, TextsRiseFadeAndDisappearAfter95Steps)
{
    // The second text starts at 201, reaches 200 after one step and 0 after 40 more. It is gone
    // long before the first, whose removal is the one timed here.
    std::vector<sf::Text> texts(2);
    texts[0].setFillColor(sf::Color(1, 2, 3, 255));
    texts[0].setPosition(10.f, 100.f);
    texts[1].setFillColor(sf::Color(1, 2, 3, 201));
    for (int step = 1; step <= 94; ++step)
        UpdateFloatingTexts(texts);
    // Also guards the access to texts[0] below.
    ASSERT_EQ(texts.size(), 1u);
    // 55 steps of 1 lead from 255 to 200, and the other 39 steps of 5 leave 200 - 195 = 5.
    EXPECT_EQ(texts[0].getFillColor().a, 5);
    // The position is built up by 94 separate float additions, hence the tolerance.
    EXPECT_NEAR(texts[0].getPosition().y, 100.f - 94 * 0.8f, 1e-3f);
    UpdateFloatingTexts(texts);
    EXPECT_TRUE(texts.empty());
}

TEST(FloatingTextLogicTest, AlphaStepsBy1Above200AndBy5Below)
{
    std::vector<sf::Text> texts(4);
    // 200 itself already belongs to the fast range. Alpha is an unsigned byte, so 3 - 5 without a
    // limit would become 254 and the text would flash up again.
    const sf::Uint8 alphas[] = {201, 200, 3, 5};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i].setFillColor(sf::Color(0, 0, 0, alphas[i]));
    UpdateFloatingTexts(texts);
    // The 3 and the 5 reach 0 (never wrap) and go.
    ASSERT_EQ(texts.size(), 2u);
    // The survivors keep their order after the others are removed.
    EXPECT_EQ(texts[0].getFillColor().a, 200);
    EXPECT_EQ(texts[1].getFillColor().a, 195);
}

TEST(SignpostLogicTest, FadingStopsAtZero)
{
    EXPECT_EQ(FadeSignpostAlpha(255), 238);
    // Each fade takes 17 off, so 17 lands exactly on 0 and 10 has to be cut off there.
    EXPECT_EQ(FadeSignpostAlpha(17), 0);
    EXPECT_EQ(FadeSignpostAlpha(10), 0);
    EXPECT_EQ(FadeSignpostAlpha(0), 0);
    sf::Uint8 alpha = 255;
    int steps = 0;
    while (alpha > 0)
    {
        alpha = FadeSignpostAlpha(alpha);
        ++steps;
    }
    // 255 is 15 times 17, so a full fade has no shorter last step.
    EXPECT_EQ(steps, 15);
}

TEST(GraphicDataTest, TablesHoldTheirRows)
{
    // Rows are looked up by the enum value, so their order has to follow the enum. Checking single
    // rows by name exposes a row that was inserted or moved.
    const ParticleData& debris = GraphicData::Particles[Particle::Debris];
    EXPECT_EQ(debris.lifetime, 70);
    // The table's alpha is 255; the 200 that debris starts with in play is set later by
    // AdaptSpecificParticle.
    EXPECT_EQ(debris.start, sf::Color(200, 200, 200, 255));
    EXPECT_FLOAT_EQ(debris.acceleration.y, 0.1f);
    const ParticleData& lift = GraphicData::Particles[Particle::LiftStatic];
    EXPECT_EQ(lift.start, sf::Color(140, 0, 240, 255));
    EXPECT_FLOAT_EQ(lift.acceleration.y, -0.08f);
    const ParticleData& dust = GraphicData::Particles[Particle::AcidDust];
    EXPECT_EQ(dust.lifetime, 50);
    EXPECT_EQ(dust.end, sf::Color(255, 255, 255, 0));
    for (const ParticleData& row : GraphicData::Particles)
    {
        EXPECT_GT(row.lifetime, 0);
        EXPECT_FLOAT_EQ(row.acceleration.x, 0.f);
    }
    EXPECT_EQ(GraphicManager::mParticleData[Particle::Teleport].lifetime, 10);

    EXPECT_EQ(GraphicManager::mFloatingTextData[FloatingText::Energy], sf::Color(30, 170, 130));
    EXPECT_EQ(GraphicManager::mFloatingTextData[FloatingText::Score], sf::Color(200, 255, 255));
    EXPECT_EQ(LandscapeColors[1], sf::Color(120, 90, 80));
}

TEST(GraphicDataTest, ItemEffects)
{
    // A coin names a text colour but shows no text.
    EXPECT_EQ(ItemEffectData[Item::Coin].particle, Particle::Coin);
    EXPECT_EQ(ItemEffectData[Item::Coin].floatingText, FloatingText::Ammo);
    EXPECT_EQ(ItemEffectData[Item::Coin].text, nullptr);
    // Compares the characters; a plain comparison would only look at the pointers.
    EXPECT_STREQ(ItemEffectData[Item::ThreeRollingBombs].text, "3 Rolling Bombs");
    EXPECT_EQ(ItemEffectData[Item::ThreeRollingBombs].particle, Particle::Ammo);
    EXPECT_EQ(ItemEffectData[Item::JetpackSuit].particle, Particle::JetpackSuit);
    EXPECT_EQ(ItemEffectData[Item::JetpackSuit].floatingText, FloatingText::JetpackSuit);
    EXPECT_STREQ(ItemEffectData[Item::TimeDistortionSuit].text, "Time Distortion Suit");
    // Starts at 1 because row 0 is the coin, the one item without a text.
    for (std::size_t i = 1; i < ItemEffectData.size(); ++i)
        EXPECT_NE(ItemEffectData[i].text, nullptr) << i;
}

// The manager itself, in the test window.
class GraphicManagerTest : public ::testing::Test
{
protected:
    GraphicManagerTest() : window(Window()), manager(Resources(), window) {}

    // Coordinates are window pixels counted from the top left, whichever view is set. A world
    // position must be shifted by the view before it is looked up here.
    sf::Color Pixel(unsigned x, unsigned y) { return ReadBack(window).getPixel(x, y); }

    sf::RenderWindow& window;
    GraphicManager manager;
};

TEST_F(GraphicManagerTest, StartsWithDefaultViewAndFlags)
{
    EXPECT_TRUE(manager.AreShadersAvailable());
    EXPECT_TRUE(manager.IsInterfaceVisible());
    EXPECT_EQ(manager.GetLandscape(), 0);
    EXPECT_EQ(manager.GetScreenWidth(), WindowWidth);
    EXPECT_EQ(manager.GetScreenHeight(), WindowHeight);
    EXPECT_FLOAT_EQ(manager.GetViewLeft(), 0.f);
    EXPECT_FLOAT_EQ(manager.GetViewTop(), 0.f);
    for (std::size_t i = 0; i < NbParticleSystems; ++i)
        EXPECT_EQ(manager.GetParticleSystem(i).GetNbParticles(), 0u);
    // Systems 0, 1 and 10 stand for the three groups: general particles, debris and explosions.
    EXPECT_EQ(manager.GetParticleSystem(0).GetParticleSize(), sf::Vector2f(9.f, 9.f));
    EXPECT_EQ(manager.GetParticleSystem(1).GetParticleSize(), sf::Vector2f(13.f, 13.f));
    EXPECT_EQ(manager.GetParticleSystem(10).GetParticleImage().getSize(), sf::Vector2u(11, 11));
    EXPECT_EQ(manager.GetSignpostBox().GetSize(), sf::Vector2f(180.f, 100.f));
    EXPECT_EQ(manager.GetSignpostBox().GetCharacterSize(), 14u);
}

TEST_F(GraphicManagerTest, CenterViewPutsThePointInTheMiddleAndMovesTheFarViewsLess)
{
    // The view's corner ends up half a screen before the point: (2000 - 512, 1000 - 384) = (1488,
    // 616). The far views scale this corner, not the centre.
    manager.CenterView({2000.f, 1000.f});
    manager.PrepareView(GraphicManager::World);
    EXPECT_EQ(manager.GetViewCenter(), sf::Vector2f(2000.f, 1000.f));
    // 0.3 of (1488, 616), each coordinate rounded.
    manager.PrepareView(GraphicManager::FarBackground);
    EXPECT_EQ(manager.GetViewPosition(), sf::Vector2f(446.f, 185.f));
    manager.PrepareView(GraphicManager::BackgroundScenery);
    EXPECT_EQ(manager.GetViewPosition(), sf::Vector2f(744.f, 308.f));
    manager.PrepareView(GraphicManager::Screen);
    EXPECT_EQ(manager.GetViewPosition(), sf::Vector2f(0.f, 0.f));
    // The scenery moves at half the world's speed, so a world position is halved as well.
    EXPECT_EQ(manager.ToViewCoordinates({10.f, 20.f}, GraphicManager::BackgroundScenery), sf::Vector2f(5.f, 10.f));

    manager.ResetView();
    EXPECT_EQ(manager.GetViewOffset(GraphicManager::World), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(manager.GetViewCenter(), sf::Vector2f(512.f, 384.f));
}

TEST_F(GraphicManagerTest, ScrollingSetsEveryViewFromTheRoundedCamera)
{
    // Scrolling starts from the current view, so the world view has to be made current first.
    manager.PrepareView(GraphicManager::World);
    // From the view at the origin the focus leaves the dead zone by 100.7 pixels.
    manager.ApplyScrolling({662.7f, 300.f}, {4000.f, 3000.f});
    // The dead zone's right border is 512 + 50 = 562, and 662.7 exceeds it by 100.7, rounded to
    // 101. Y stays at 0 because 300 lies between 284 and 484.
    EXPECT_EQ(manager.GetViewOffset(GraphicManager::World), sf::Vector2f(101.f, 0.f));
    // Taken from the rounded 101, not from 100.7, and itself not rounded at this stage: 30.3.
    EXPECT_FLOAT_EQ(manager.GetViewOffset(GraphicManager::FarBackground).x, 0.3f * 101.f);
    EXPECT_FLOAT_EQ(manager.GetViewOffset(GraphicManager::BackgroundScenery).x, 50.5f);
    EXPECT_EQ(manager.GetViewOffset(GraphicManager::Screen), sf::Vector2f(0.f, 0.f));
    // ApplyScrolling does not make a view current.
    EXPECT_FLOAT_EQ(manager.GetViewLeft(), 0.f);
    manager.PrepareView(GraphicManager::World);
    EXPECT_FLOAT_EQ(manager.GetViewLeft(), 101.f);
    // The camera is not touched by ResetView: the next step goes on from it.
    manager.ResetView();
    manager.ApplyScrolling({662.7f, 300.f}, {4000.f, 3000.f});
    EXPECT_EQ(manager.GetViewOffset(GraphicManager::World), sf::Vector2f(101.f, 0.f));
}

TEST_F(GraphicManagerTest, DarkeningCoversTheCurrentView)
{
    // Far from the origin, so that a dark rectangle fixed at world (0, 0) would miss the screen
    // and leave the pixels white.
    manager.CenterView({3000.f, 3000.f});
    manager.PrepareView(GraphicManager::World);
    window.clear(sf::Color::White);
    manager.DarkenScreen(0);
    EXPECT_EQ(Pixel(500, 400), sf::Color::White);
    manager.DarkenScreen(128);
    // Black at alpha 128 leaves 127 of 255 from the white beneath.
    EXPECT_TRUE(SameColor(Pixel(500, 400), sf::Color(127, 127, 127)));
    manager.DarkenScreen(255);
    // Opposite corners show that the rectangle reaches the screen's edges.
    EXPECT_EQ(Pixel(0, 0), sf::Color::Black);
    EXPECT_EQ(Pixel(1023, 767), sf::Color::Black);
}

TEST_F(GraphicManagerTest, BackgroundColoursAndPicture)
{
    manager.ResetView();
    manager.ClearBackground(Background::MenuColor);
    EXPECT_EQ(Pixel(10, 10), sf::Color(162, 107, 42));
    manager.SetLandscape(2);
    manager.ClearBackground(Background::LandscapeColor);
    EXPECT_EQ(Pixel(10, 10), sf::Color(60, 100, 70));
    // A landscape that does not exist falls back to the first.
    manager.SetLandscape(7);
    EXPECT_EQ(manager.GetLandscape(), 0);

    // The picture (64 by 48, enlarged four times) from a view left of the origin
    // starts at x 0, leaving a strip at the screen's left edge uncovered.
    window.clear(sf::Color::White);
    sf::View view = window.getDefaultView();
    // From here on a pixel's x is its world x plus 100: pixel 50 is world -50, left of the
    // picture, and pixel 150 is world 50, inside it.
    view.move(-100.f, 0.f);
    window.setView(view);
    manager.ClearBackground(Background::LandscapePicture);
    EXPECT_EQ(Pixel(50, 20), sf::Color::White);
    EXPECT_TRUE(SameColor(Pixel(150, 20), BackgroundColor));
    // Repeated once, it covers 8 times its width: world x 0 to 512.
    EXPECT_TRUE(SameColor(Pixel(605, 20), BackgroundColor));
    EXPECT_EQ(Pixel(620, 20), sf::Color::White);
    // It stays at the top edge of the screen: 4 times 48 pixels high.
    EXPECT_EQ(Pixel(150, 200), sf::Color::White);
}

TEST_F(GraphicManagerTest, DrawNativeRoundsACopyOfTheSprite)
{
    manager.ResetView();
    window.clear(sf::Color::Black);
    sf::Sprite sprite(manager.GetTexture(SourceImage::Item), sf::IntRect(0, 0, 4, 4));
    // The fractions round in opposite directions, to (11, 20), so the 4 by 4 sprite covers x 11 to
    // 14 and y 20 to 23.
    sprite.setPosition(10.6f, 20.4f);
    manager.DrawNative(sprite);
    // The caller's sprite keeps its exact position; rounding it in place would lose the fraction
    // for later movement.
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(10.6f, 20.4f));
    EXPECT_TRUE(SameColor(Pixel(11, 20), ItemColor));
    EXPECT_TRUE(SameColor(Pixel(14, 23), ItemColor));
    // The columns just left and right of the sprite stay black, so it is neither blurred over a
    // pixel border nor widened.
    EXPECT_EQ(Pixel(10, 20), sf::Color::Black);
    EXPECT_EQ(Pixel(15, 20), sf::Color::Black);
}
