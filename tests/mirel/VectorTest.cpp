/*
 * Checks the angle and vector helpers against values worked out by hand, and that a shape keeps
 * its look when copied into a convex one.
 */
#include "mirel/Constants.h"
#include "mirel/Shapes.h"
#include "mirel/Vector.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <gtest/gtest.h>

using Traits = mirel::TrigonometricTraits<float>;

TEST(Trigonometry, PinnedValues)
{
    EXPECT_EQ(Traits::pi(), 3.14159274f);
    EXPECT_EQ(Traits::degToRad(180.f), Traits::pi());
    EXPECT_EQ(mirel::Pi, Traits::pi());
    const sf::Vector2f v = mirel::PolarVector2<float>(2.f, 90.f);
    // The float nearest to pi lies slightly above it, so the cosine of 90 degrees is not 0 but a
    // tiny negative number, doubled here by the length 2.
    EXPECT_LT(v.x, 0.f);
    EXPECT_NEAR(v.x, -8.74e-8f, 1e-9f);
    EXPECT_EQ(v.y, 2.f);
}

TEST(Vector, Helpers)
{
    const sf::Vector2f a(3.f, 4.f), b(2.f, -1.f);
    // 3 * 2 + 4 * (-1) = 2.
    EXPECT_EQ(mirel::dotProduct(a, b), 2.f);
    EXPECT_EQ(mirel::squaredLength(a), 25.f);
    EXPECT_EQ(mirel::length(a), 5.f);
    EXPECT_EQ(mirel::unitVector(a), sf::Vector2f(0.6f, 0.8f));
    EXPECT_EQ(mirel::cwiseProduct(a, b), sf::Vector2f(6.f, -4.f));
    EXPECT_EQ(mirel::cwiseQuotient(a, b), sf::Vector2f(1.5f, -4.f));
}

TEST(Shapes, ConvexCopyKeepsPointsColoursAndOutline)
{
    sf::RectangleShape rect(sf::Vector2f(10.f, 5.f));
    rect.setFillColor(sf::Color::Red);
    rect.setOutlineColor(sf::Color::Blue);
    rect.setOutlineThickness(2.f);
    const sf::ConvexShape convex = mirel::Shapes::toConvexShape(rect);
    // Asserted before the loop, because asking a ConvexShape for a point it lacks is undefined.
    ASSERT_EQ(convex.getPointCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(convex.getPoint(i), rect.getPoint(i));
    EXPECT_EQ(convex.getFillColor(), sf::Color::Red);
    EXPECT_EQ(convex.getOutlineColor(), sf::Color::Blue);
    EXPECT_EQ(convex.getOutlineThickness(), 2.f);
}
