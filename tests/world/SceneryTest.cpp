/*
 * Drives scenery pieces frame by frame through Think and checks the position or texture cell they
 * reach, then checks glowing and the editing calls. Kind turns a plain number into a scenery type,
 * so the tests can pick kinds by index and loop over them.
 */
#include "world/AnimationData.h"
#include "world/Scenery.h"

#include <gtest/gtest.h>

namespace
{
Scenery::SceneryType Kind(int n)
{
    return static_cast<Scenery::SceneryType>(n);
}
} // namespace

TEST(Scenery, WaftingKindSwaysAlongASine)
{
    Scenery front(Kind(9), {100.f, 200.f}, true);
    Scenery back(Kind(9), {100.f, 200.f}, true);
    EXPECT_EQ(front.GetPosition(), sf::Vector2f(100.f, 200.f));
    // After 125 frames the piece thinking with true as second argument is 100 pixels lower, the
    // other only 50. Another 125 frames bring the first back to its starting height.
    for (int frame = 0; frame < 125; ++frame)
    {
        front.Think(false, true);
        back.Think(false, false);
    }
    EXPECT_NEAR(front.GetPosition().y, 300.f, 1e-3f);
    EXPECT_NEAR(back.GetPosition().y, 250.f, 1e-3f);
    EXPECT_EQ(front.GetPosition().x, 100.f);
    for (int frame = 0; frame < 125; ++frame)
        front.Think(false, true);
    EXPECT_NEAR(front.GetPosition().y, 200.f, 1e-3f);
    // Under time distortion a cycle takes twice the frames.
    Scenery slow(Kind(9), {0.f, 0.f}, true);
    for (int frame = 0; frame < 250; ++frame)
        slow.Think(true, true);
    EXPECT_NEAR(slow.GetPosition().y, 100.f, 1e-3f);
}

TEST(Scenery, AnimatedKindsStepThroughTheirCells)
{
    // With a single step the loop below would pass without the cell ever changing.
    ASSERT_GT(SceneryDetail::Animations[5].GetNbSteps(), 1);
    Scenery sideways(Kind(5), {0.f, 0.f}, false);
    Scenery downwards(Kind(4), {0.f, 0.f}, false);
    Scenery still(Kind(0), {0.f, 0.f}, false);
    for (unsigned frame = 0; frame < 60; ++frame)
    {
        // The rectangles are compared before Think, so frame 0 covers the freshly built piece.
        // Kind 5 moves its cell by the width and kind 4 by the height: step 2 means left 58 for
        // one and top 22 for the other.
        const int sideStep = SceneryDetail::Animations[5].GetStep(frame);
        const int downStep = SceneryDetail::Animations[4].GetStep(frame);
        EXPECT_EQ(sideways.GetTextureRect(), sf::IntRect(29 * sideStep, 182, 29, 21)) << frame;
        EXPECT_EQ(downwards.GetTextureRect(), sf::IntRect(98, 11 * downStep, 27, 11)) << frame;
        EXPECT_EQ(still.GetTextureRect(), sf::IntRect(0, 0, 32, 106));
        sideways.Think(false, true);
        downwards.Think(false, true);
        still.Think(false, true);
    }
    // One cell, not the whole strip.
    EXPECT_EQ(sideways.GetSize(), sf::Vector2f(29.f, 21.f));
    EXPECT_EQ(still.GetPosition(), sf::Vector2f(0.f, 0.f));
}

TEST(Scenery, GlowingKindsAndEditing)
{
    int glowing = 0;
    // Each bool adds 0 or 1, so the sum is the number of glowing kinds.
    for (int kind = 0; kind < NbSceneryTypes; ++kind)
        glowing += Scenery(Kind(kind), {0.f, 0.f}, true).IsGlowing();
    EXPECT_EQ(glowing, 7);
    EXPECT_TRUE(Scenery(Kind(42), {0.f, 0.f}, true).IsGlowing());
    Scenery scenery(Kind(1), {1.f, 2.f}, true);
    // Move is relative: (1, 2) plus (1, 1) gives (2, 3). Turning round leaves that position alone.
    scenery.Move({1.f, 1.f});
    scenery.ChangeDirection();
    EXPECT_EQ(scenery.GetPosition(), sf::Vector2f(2.f, 3.f));
    EXPECT_FALSE(scenery.LooksRight());
    EXPECT_EQ(scenery.GetAlpha(), 255);
}
