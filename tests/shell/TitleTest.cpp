/*
 * Checks a title's sign, heading and body in two ways. Layout tests read positions and colours
 * straight from the title, some after calls to Update, which moves the sign and places the texts
 * again. Drawing tests render the title into an off-screen image and compare pixels, because the
 * difference between a menu title and an in-game title shows only when the view is scrolled.
 */
#include "shell/Title.h"

#include "MenuTestSupport.h"

#include <SFML/Graphics/RenderTexture.hpp>

using menutest::TestFont;
using menutest::TestMenuTexture;

namespace
{
// A width of 1024 puts the heading's centre at x = 512, which the position checks rely on.
Title MenuTitle(const sf::String& heading, const sf::String& body = "")
{
    return Title(Title::Menu, heading, body, TitleDetail::MenuColour, TestFont(), TestMenuTexture(), 1024);
}
}

TEST(TitleTest, MenuTitleIsLaidOutUnderTheSign)
{
    Title title = MenuTitle("Options", "Body text");
    // The sign is 335 wide, so a centre of 512.5 puts its left edge on a whole pixel: 512.5 -
    // 167.5 = 345.
    EXPECT_EQ(gwix::GetCenter(title.GetSign()), sf::Vector2f(512.5f, 180.f));
    EXPECT_EQ(title.GetSign().getTextureRect(), sf::IntRect(0, 538, 335, 78));
    EXPECT_EQ(title.GetHeading().getPosition(), sf::Vector2f(512.f, 238.f));
    EXPECT_EQ(title.GetHeading().getCharacterSize(), 36u);
    EXPECT_EQ(title.GetHeading().getStyle(), sf::Text::Bold);
    EXPECT_FLOAT_EQ(gwix::GetTop(title.GetBody()), gwix::GetBottom(title.GetHeading()) + 150.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterX(title.GetBody()), gwix::GetCenterX(title.GetHeading()));
    EXPECT_EQ(title.GetHeading().getFillColor(), sf::Color(115, 70, 15, 255));
}

// The first Update leaves the sign at 180. The loop adds 51 more, and after 52 in all the sign is
// at 195. The heading stays 58 below it throughout, 238 and then 253, and the body keeps its gap
// of 150 under the heading.
TEST(TitleTest, SignBobsAndHeadingFollows)
{
    Title title = MenuTitle("Pause");
    title.Update();
    EXPECT_EQ(gwix::GetCenterY(title.GetSign()), 180.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(title.GetHeading()), 238.f);
    for (int step = 1; step < 52; ++step)
        title.Update();
    EXPECT_EQ(gwix::GetCenterY(title.GetSign()), 195.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(title.GetHeading()), 253.f);
    EXPECT_FLOAT_EQ(gwix::GetTop(title.GetBody()), gwix::GetBottom(title.GetHeading()) + 150.f);
}

TEST(TitleTest, EmptyHeadingStillPlacesTheBody)
{
    Title title = MenuTitle("", "Only a body");
    title.Update();
    EXPECT_FLOAT_EQ(gwix::GetTop(title.GetBody()), gwix::GetBottom(title.GetHeading()) + 150.f);
}

TEST(TitleTest, BodyOffsetAppliesFromTheNextUpdate)
{
    Title plain = MenuTitle("Victory", "Text");
    Title shifted = MenuTitle("Victory", "Text");
    // Setting the offset moves nothing by itself. Both titles then get one Update, so the sign's
    // movement is the same in both and the offset is the only difference left.
    shifted.SetBodyOffset(sf::Vector2f(-290.f, 265.f));
    EXPECT_EQ(gwix::GetCenter(shifted.GetBody()), gwix::GetCenter(plain.GetBody()));
    plain.Update();
    shifted.Update();
    EXPECT_EQ(gwix::GetCenter(shifted.GetBody()), gwix::GetCenter(plain.GetBody()) + sf::Vector2f(-290.f, 265.f));
}

TEST(TitleTest, AlphaColoursHeadingAndBody)
{
    // The colour's own alpha of 7 is dropped and the heading starts opaque. SetAlpha later changes
    // only the alpha; the body stays white and takes over just the 100.
    Title title(Title::Menu, "Heading", "Body", sf::Color(10, 20, 30, 7), TestFont(), TestMenuTexture(), 1024);
    EXPECT_EQ(title.GetHeading().getFillColor(), sf::Color(10, 20, 30, 255));
    title.SetAlpha(100);
    EXPECT_EQ(title.GetHeading().getFillColor(), sf::Color(10, 20, 30, 100));
    EXPECT_EQ(title.GetBody().GetColor(), sf::Color(255, 255, 255, 100));
}

TEST(TitleTest, TextsCanBeReplacedAndExtended)
{
    Title title = MenuTitle("Heading", "One");
    title.AppendText(" two");
    EXPECT_EQ(title.GetBody().GetString(), "One two");
    title.SetText("Three");
    EXPECT_EQ(title.GetBody().GetString(), "Three");
}

namespace
{
// The view is as large as the target, 400 by 300, so one unit is one pixel and viewTopLeft acts as
// pure scrolling. The black background is what HasInk measures against.
sf::Image Render(const Title& title, sf::Vector2f viewTopLeft)
{
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(400, 300));
    target.setView(sf::View(sf::FloatRect(viewTopLeft.x, viewTopLeft.y, 400.f, 300.f)));
    target.clear(sf::Color::Black);
    target.draw(title);
    target.display();
    return target.getTexture().copyToImage();
}

bool SameImage(const sf::Image& a, const sf::Image& b)
{
    // Sizes are compared first because getPixel doesn't check its coordinates.
    if (a.getSize() != b.getSize())
        return false;
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y))
                return false;
    return true;
}

bool HasInk(const sf::Image& image)
{
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            if (image.getPixel(x, y) != sf::Color::Black)
                return true;
    return false;
}
}

TEST(TitleTest, InGameTitleKeepsItsPlaceOnTheScreen)
{
    Title title(Title::InGame, "Level 1-1", "", sf::Color::White, TestFont(), TestMenuTexture(), 400);
    const sf::Image atOrigin = Render(title, sf::Vector2f(0.f, 0.f));
    const sf::Image scrolled = Render(title, sf::Vector2f(1000.f, 500.f));
    // Without this check two blank images would also count as equal.
    EXPECT_TRUE(HasInk(atOrigin));
    EXPECT_TRUE(SameImage(atOrigin, scrolled));
    // The heading's stored position is unchanged after the scrolled drawing, so the title follows
    // the view only while it is drawn.
    EXPECT_EQ(title.GetHeading().getPosition(), sf::Vector2f(200.f, 238.f));
}

TEST(TitleTest, MenuTitleDrawsInTheViewsOwnCoordinates)
{
    Title title(Title::Menu, "Menu", "", sf::Color::White, TestFont(), TestMenuTexture(), 400);
    EXPECT_TRUE(HasInk(Render(title, sf::Vector2f(0.f, 0.f))));
    // This view covers x from 1000 to 1400 and y from 500 to 800, far from the heading near (200,
    // 238), so nothing may appear.
    EXPECT_FALSE(HasInk(Render(title, sf::Vector2f(1000.f, 500.f))));
}

TEST(TitleTest, OverallOffsetShiftsTheDrawing)
{
    Title title(Title::InGame, "Level", "", sf::Color::White, TestFont(), TestMenuTexture(), 400);
    const sf::Image plain = Render(title, sf::Vector2f(0.f, 0.f));
    // Lifts the heading from 238 to -262, above the visible area. Unlike the body offset, this one
    // works without an Update.
    title.SetOverallOffset(sf::Vector2f(0.f, -500.f));
    EXPECT_TRUE(HasInk(plain));
    EXPECT_FALSE(HasInk(Render(title, sf::Vector2f(0.f, 0.f))));
}
