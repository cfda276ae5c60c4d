/*
 * Pins down the small building blocks: rounding and rectangle helpers, global constants and the
 * exception types. The tests are independent of each other and compare with fixed values, so a
 * changed constant or rounding rule has to be changed here as well.
 */
#include "world/GameLogicError.h"
#include "world/Globals.h"
#include "world/Helpers.h"
#include "world/ResourceException.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Helpers, RoundSendsHalvesUpwards)
{
    struct Case { float in; int out; };
    // The sum is a float: just below 0.5 it rounds to 1 (a double sum would stay
    // below 1), and above 2^23 the half is lost to the nearest even number.
    const float belowHalf = std::nextafter(0.5f, 0.f);
    // Adding a half and rounding down explains the negative cases: -2.5 becomes -2, and -0.51
    // becomes -0.01 and then -1, where cutting off the fraction would give 0.
    for (const Case& c : {Case{2.5f, 3}, Case{-2.5f, -2}, Case{-0.5f, 0}, Case{0.49f, 0}, Case{-0.51f, -1},
                          Case{7.f, 7}, Case{belowHalf, 1}, Case{8388609.f, 8388610}})
    {
        EXPECT_EQ(Round(c.in), c.out) << c.in;
        EXPECT_EQ(RoundFloat(c.in), static_cast<float>(c.out)) << c.in;
    }
    EXPECT_EQ(IntVector(sf::Vector2f(1.5f, -1.5f)), sf::Vector2i(2, -1));
}

TEST(Helpers, SignClampQuotient)
{
    EXPECT_EQ(Sign(3.f), 1.f);
    EXPECT_EQ(Sign(-0.1f), -1.f);
    EXPECT_EQ(Sign(0.f), 0.f);
    // NaN is neither above nor below zero and so counts as no sign.
    EXPECT_EQ(Sign(std::nanf("")), 0.f);
    // With the bounds the wrong way round, the lower bound wins.
    EXPECT_EQ(Clamp(5.f, 10.f, 0.f), 10.f);
    EXPECT_EQ(Clamp(50.f, 10.f, 20.f), 20.f);
    EXPECT_EQ(Clamp(15.f, 10.f, 20.f), 15.f);
    EXPECT_EQ(Quotient(10, 10), 255);
    EXPECT_EQ(Quotient(5, 10), 127);
    // The quotient is scaled to 255 and cut towards zero: -255 / 10 is -25.5 and gives -25.
    EXPECT_EQ(Quotient(-1, 10), -25);
    EXPECT_EQ(Quotient(0, 7), 0);
}

TEST(Helpers, Rectangles)
{
    sf::IntRect rect(1, 2, 30, 40);
    EXPECT_EQ(GetRectSize(rect), sf::Vector2f(30.f, 40.f));
    OffsetRect(rect, 5, -2);
    EXPECT_EQ(rect, sf::IntRect(6, 0, 30, 40));
    EXPECT_EQ(FloatVector(sf::Vector2i(-3, 4)), sf::Vector2f(-3.f, 4.f));
}

TEST(Globals, Values)
{
    EXPECT_EQ(FrameInterval, sf::milliseconds(25));
    EXPECT_EQ(Version, "2.3.3");
    EXPECT_EQ(Infinity, 2147483647);
    EXPECT_EQ(DelayFactor, 2);
    EXPECT_EQ(MenuCharSize, 24);
    EXPECT_EQ(ArchivePassword.size(), 19u);
    EXPECT_EQ(LevelPassword.size(), 9u);
}

// Catching by the base type shows that both errors belong to one family. GameLogicError is
// repairable without being told so, while ResourceException takes the flag from its thrower.
TEST(Exceptions, FamilyAndFlags)
{
    try
    {
        throw GameLogicError("bad level", "");
    }
    catch (const QuarnException& e)
    {
        EXPECT_EQ(e.GetDescription(), "bad level");
        EXPECT_EQ(e.GetAdditionalInfo(), "");
        EXPECT_TRUE(e.IsRepairable());
    }
    for (bool repairable : {true, false})
    {
        try
        {
            throw ResourceException("Failed", "Texture", repairable);
        }
        catch (const QuarnException& e)
        {
            EXPECT_EQ(e.GetAdditionalInfo(), "Texture");
            EXPECT_EQ(e.IsRepairable(), repairable);
        }
    }
}
