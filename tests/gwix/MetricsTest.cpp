/*
 * Checks the helpers that measure and place drawables, test the mouse against them and copy parts
 * of images. Expected text sizes are built from glyph advances and line spacing, not from SFML's
 * own text bounds. Placement is mostly tested by setting a coordinate and reading it back, hit
 * testing by points just inside and just outside a known box. The one test that changes the shared
 * window's view puts the default view back at its end.
 */
#include "TestSupport.h"

#include "gwix/Button.h"
#include "gwix/DrawableMetrics.h"
#include "gwix/Functions.h"
#include "gwix/SourceRect.h"
#include "gwix/TextBox.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>
#include <ostream>
#include <string>
#include <SFML/Graphics/Texture.hpp>

using namespace gwixtest;

namespace
{
constexpr unsigned int Size = 20;

float LineSpacing()
{
    return TestFont().getLineSpacing(Size);
}

// One text with its expected measurements. The widest line is given as a string, so its width can
// be summed from the font in use; lines is one more than the number of newlines.
struct MeasureCase
{
    const char* string;
    const char* widestLine;
    unsigned int lines;
};

// Readable test names instead of the record's bytes.
void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.lines << " lines, widest " << (*c.widestLine ? c.widestLine : "empty");
}

class TextMeasurement : public testing::TestWithParam<MeasureCase>
{
};

// The expected width of a single line: plain advances with no kerning between pairs. The cast
// keeps a char above 127 from turning negative where char is signed.
float AdvanceSum(const std::string& s)
{
    float sum = 0.f;
    for (char c : s)
        sum += Advance(static_cast<unsigned char>(c), Size);
    return sum;
}
}

TEST_P(TextMeasurement, WidestLineByLineCount)
{
    const MeasureCase& c = GetParam();
    const sf::Text text(c.string, TestFont(), Size);
    const sf::Vector2f size = gwix::GetSize(text);
    EXPECT_FLOAT_EQ(size.x, AdvanceSum(c.widestLine));
    // An empty text still has the height of one line, and a trailing newline opens another, so
    // "AV\n" is two spacings high.
    EXPECT_FLOAT_EQ(size.y, c.lines * LineSpacing());
}

INSTANTIATE_TEST_SUITE_P(Strings, TextMeasurement,
                         testing::Values(MeasureCase{"", "", 1}, MeasureCase{"AV", "AV", 1},
                                         MeasureCase{"AV\n", "AV", 2},
                                         MeasureCase{"Wo\nWorld\nx", "World", 3},
                                         MeasureCase{"\n\n", "", 3}, MeasureCase{"a b", "a b", 1}),
                         [](const testing::TestParamInfo<MeasureCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so the index serves and the measured
                             // string would not.
                             return "Case" + std::to_string(info.index);
                         });

TEST(TextMeasurement, NoKerningBoldWiderScaleIgnored)
{
    // "AV" kerns in DejaVu Sans; the measurement ignores kerning.
    sf::Text text("AV", TestFont(), Size);
    // Guards the premise: with a font that does not kern this pair, the next check would pass
    // whether or not kerning is ignored.
    EXPECT_NE(TestFont().getKerning('A', 'V', Size), 0.f);
    EXPECT_FLOAT_EQ(gwix::GetWidth(text), Advance('A', Size) + Advance('V', Size));

    const float regular = gwix::GetWidth(text);
    text.setScale(3.f, 2.f);
    // The size is that of the unscaled text, although the scale is now 3 by 2.
    EXPECT_EQ(gwix::GetSize(text), sf::Vector2f(regular, LineSpacing()));
    text.setStyle(sf::Text::Bold);
    EXPECT_GT(gwix::GetWidth(text), regular);
}

TEST(Placement, SetCenterThenGetCenterRoundTrips)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.create(35, 20));
    // Quarters and halves are exact in a float, which helps the round trips hold under EXPECT_EQ.
    const sf::Vector2f p(123.25f, -41.5f);

    sf::Sprite sprite(texture);
    sprite.setOrigin(3.f, 7.f);
    sprite.setScale(2.f, 0.5f);
    // Origin and scale are both set away from their defaults, so SetCenter and GetCenter must
    // treat them alike. The round trip proves only that the two agree with each other.
    gwix::SetCenter(sprite, p);
    EXPECT_EQ(gwix::GetCenter(sprite), p);

    sf::Text text("Hello\nthere", TestFont(), Size);
    text.setOrigin(4.f, 2.f);
    gwix::SetCenter(text, p);
    EXPECT_EQ(gwix::GetCenter(text), p);

    gwix::Button button(texture, sf::IntRect(0, 0, 35, 20), sf::Vector2f(0.f, 0.f));
    gwix::SetCenter(button, p);
    EXPECT_EQ(gwix::GetCenter(button), p);

    gwix::TextBox box(sf::Vector2f(80.f, 30.f), "box", TestFont(), Size, gwix::TextAlign::Left);
    box.setOrigin(10.f, 10.f); // the box's centre ignores its origin
    gwix::SetCenter(box, p);
    EXPECT_EQ(gwix::GetCenter(box), p);
    // Unlike the round trips, this pins the absolute place: p less half of 80 x 30 is (83.25,
    // -56.5), and the origin of (10, 10) does not enter.
    EXPECT_EQ(box.getPosition(), p - sf::Vector2f(40.f, 15.f));
}

TEST(Placement, OneSidedFormsKeepTheOtherAxis)
{
    sf::Text text("Side", TestFont(), Size);
    text.setPosition(10.f, 50.f);
    const float centerY = gwix::GetCenterY(text);
    const float width = gwix::GetWidth(text);

    gwix::SetLeft(text, 100.f);
    EXPECT_FLOAT_EQ(gwix::GetLeft(text), 100.f);
    EXPECT_FLOAT_EQ(gwix::GetRight(text), 100.f + width);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(text), centerY);

    gwix::SetRight(text, 300.f);
    EXPECT_FLOAT_EQ(gwix::GetRight(text), 300.f);

    // Taken only now, since SetLeft and SetRight have moved the text sideways; SetTop must leave
    // this value alone.
    const float centerX = gwix::GetCenterX(text);
    gwix::SetTop(text, 7.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(text), 7.f);
    EXPECT_FLOAT_EQ(gwix::GetBottom(text), 7.f + LineSpacing());
    EXPECT_FLOAT_EQ(gwix::GetCenterX(text), centerX);

    const sf::FloatRect rect = gwix::GetBoundingRect(text);
    EXPECT_FLOAT_EQ(rect.left, gwix::GetLeft(text));
    EXPECT_FLOAT_EQ(rect.width, width);
}

TEST(Placement, AlignCenterRoundsHalfUp)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.create(64, 64));
    sf::Sprite sprite(texture, sf::IntRect(0, 0, 35, 20));
    gwix::AlignCenter(sprite);
    // Half of 35 is 17.5 and rounds up to 18; half of 20 is 10 exactly. Whole origins keep the
    // picture's pixels from falling between those of the screen.
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(18.f, 10.f));

    sf::Text text("Centre", TestFont(), Size);
    gwix::AlignCenter(text);
    const sf::Vector2f size = gwix::GetSize(text);
    EXPECT_EQ(text.getOrigin(), sf::Vector2f(std::floor(size.x / 2 + 0.5f), std::floor(size.y / 2 + 0.5f)));
}

TEST(Placement, FlipKeepsTheScaleSize)
{
    sf::Sprite sprite;
    sprite.setScale(2.f, 3.f);
    gwix::FlipX(sprite, true);
    // The repeated call shows that the flag sets the direction. A toggle would be back at +2 here.
    gwix::FlipX(sprite, true);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(-2.f, 3.f));
    gwix::FlipX(sprite, false);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2.f, 3.f));
    gwix::FlipY(sprite, true);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2.f, -3.f));
    gwix::FlipY(sprite, false);
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(2.f, 3.f));
}

TEST(HitTest, RectBordersCountAsInside)
{
    const sf::Vector2f min(10.f, 20.f);
    const sf::Vector2f max(30.f, 40.f);
    const struct
    {
        sf::Vector2f point;
        bool inside;
    } cases[] = {
        {{10.f, 20.f}, true},  {{30.f, 40.f}, true},   {{10.f, 40.f}, true},   {{30.f, 20.f}, true},
        {{20.f, 30.f}, true},  {{9.99f, 30.f}, false}, {{30.01f, 30.f}, false}, {{20.f, 19.99f}, false},
        {{20.f, 40.01f}, false},
    };
    // The table holds the four corners, one point in the middle and one miss of a hundredth beyond
    // each side.
    for (const auto& c : cases)
        EXPECT_EQ(gwix::IsMouseOnRect(c.point, min, max), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(HitTest, ScaledSpriteReachesFurtherRightAndDown)
{
    // Drawn at 1.05 around its centre, the tested box still starts at
    // position - origin and is 5 percent larger.
    sf::Texture texture;
    ASSERT_TRUE(texture.create(100, 40));
    sf::Sprite sprite(texture);
    sprite.setOrigin(50.f, 20.f);
    sprite.setPosition(200.f, 100.f);
    sprite.setScale(1.05f, 1.05f);
    EXPECT_TRUE(gwix::IsMouseOnSprite(sf::Vector2f(150.f, 80.f), sprite));
    EXPECT_FALSE(gwix::IsMouseOnSprite(sf::Vector2f(149.f, 80.f), sprite));
    // The box runs from (150, 80) to (150 + 105, 80 + 42) = (255, 122). Unscaled it would end at
    // (250, 120), so this point is a hit only because of the scale.
    EXPECT_TRUE(gwix::IsMouseOnSprite(sf::Vector2f(254.f, 121.f), sprite));
    EXPECT_FALSE(gwix::IsMouseOnSprite(sf::Vector2f(256.f, 100.f), sprite));
}

TEST(HitTest, WindowMouseIsMappedThroughTheView)
{
    sf::Texture texture;
    ASSERT_TRUE(texture.create(20, 20));
    sf::Sprite sprite(texture);
    sprite.setPosition(1000.f, 500.f);

    sf::RenderWindow& window = TestWindow();
    // The view is as large as the window, so a pixel maps to itself plus (995, 495): pixel (10,
    // 10) becomes (1005, 505), inside the sprite's 1000 to 1020 by 500 to 520. Unmapped, it would
    // miss by far.
    sf::View view(sf::FloatRect(995.f, 495.f, WindowWidth, WindowHeight));
    window.setView(view);

    bool withoutOut = false;
    bool withOut = false;
    sf::Vector2f mouse;
    WithMouseAt(window, {10, 10}, [&] {
        // The output pointer is optional; null has to give the same answer.
        withoutOut = gwix::IsMouseOnSprite(window, sprite, nullptr);
        withOut = gwix::IsMouseOnSprite(window, sprite, &mouse);
    });
    EXPECT_TRUE(withoutOut);
    EXPECT_TRUE(withOut);
    EXPECT_NEAR(mouse.x, 1005.f, 1e-3f);
    EXPECT_NEAR(mouse.y, 505.f, 1e-3f);

    // The mapped position is written on a miss too, so a caller can use it whatever the result.
    WithMouseAt(window, {100, 100}, [&] { withOut = gwix::IsMouseOnSprite(window, sprite, &mouse); });
    EXPECT_FALSE(withOut);
    EXPECT_NEAR(mouse.x, 1095.f, 1e-3f);
    EXPECT_NEAR(mouse.y, 595.f, 1e-3f);
    // The window is shared, and a view left behind would shift what later tests draw and hit.
    window.setView(window.getDefaultView());
}

TEST(CopyImage, CopiesTheRectangleWithItsOwnAlpha)
{
    sf::Image source = SolidImage(8, 6, sf::Color(10, 20, 30, 40));
    // This is the rectangle's top-left pixel. With alpha 0 its colour survives only if pixels are
    // copied as they are, not blended.
    source.setPixel(2, 1, sf::Color(200, 100, 50, 0));
    const gwix::SourceRect rect(source, sf::IntRect(2, 1, 3, 4));
    // The rectangle refers to the caller's image and holds no copy, so the image has to outlive
    // it.
    EXPECT_EQ(&rect.GetImage(), &source);

    // Larger than the rectangle and white, so the copy must both shrink to 3 x 4 and lose its old
    // content.
    sf::Image copy = SolidImage(50, 50, sf::Color::White);
    gwix::CopyImage(copy, rect);
    ASSERT_EQ(copy.getSize(), sf::Vector2u(3, 4));
    EXPECT_EQ(copy.getPixel(0, 0), sf::Color(200, 100, 50, 0));
    EXPECT_EQ(copy.getPixel(2, 3), sf::Color(10, 20, 30, 40));
}

TEST(CopyImage, OutsideTheSourceStaysBlackAndEmptyGivesEmpty)
{
    const sf::Image source = SolidImage(4, 4, sf::Color(9, 9, 9, 9));
    // Columns 2 to 5 and rows 3 to 4 of a 4 x 4 image: only the copy's pixels (0, 0) and (1, 0)
    // have a source, the other six are filled in.
    gwix::SourceRect rect(source, sf::IntRect(2, 3, 4, 2));
    sf::Image copy;
    gwix::CopyImage(copy, rect);
    ASSERT_EQ(copy.getSize(), sf::Vector2u(4, 2));
    EXPECT_EQ(copy.getPixel(1, 0), sf::Color(9, 9, 9, 9));
    EXPECT_EQ(copy.getPixel(2, 0), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(copy.getPixel(0, 1), sf::Color(0, 0, 0, 255));

    // Starting at -3, only the last column and row reach the image, so the copy's (3, 3) comes
    // from source pixel (0, 0).
    rect.SetTextureRect(sf::IntRect(-3, -3, 4, 4));
    gwix::CopyImage(copy, rect);
    EXPECT_EQ(copy.getPixel(0, 0), sf::Color(0, 0, 0, 255));
    EXPECT_EQ(copy.getPixel(3, 3), sf::Color(9, 9, 9, 9));

    // The first two have no area and must leave an empty image even though the copy still holds 4
    // x 4 pixels. The third has an area but lies beyond the source, so it keeps its size of 2 x 2.
    for (const sf::IntRect& empty : {sf::IntRect(0, 0, 0, 3), sf::IntRect(1, 1, -2, 2), sf::IntRect(9, 9, 2, 2)})
    {
        rect.SetTextureRect(empty);
        gwix::CopyImage(copy, rect);
        if (empty.width > 0)
            EXPECT_EQ(copy.getPixel(1, 1), sf::Color(0, 0, 0, 255)); // wholly outside: black
        else
            EXPECT_EQ(copy.getSize(), sf::Vector2u(0, 0));
    }
}
