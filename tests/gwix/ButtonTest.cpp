#include "TestSupport.h"

#include "gwix/Button.h"
#include "gwix/TextButton.h"

#include <SFML/Graphics/Texture.hpp>

using namespace gwixtest;

namespace
{
// A 100 x 40 picture centred at (160, 120) of the 320 x 240 window, so the
// window's pixels are the view's coordinates and the glow reaches 0.6 x 240.
class ButtonFixture : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(texture.create(128, 64)); }

    sf::Texture texture;
    const sf::IntRect rect{0, 0, 100, 40};
    const sf::Vector2f center{160.f, 120.f};
    const float reach = 0.6f * 240.f;
};

const sf::Vector2f View(320.f, 240.f);
}

TEST(ButtonGlow, AlphaFollowsTheDistance)
{
    const float reach = 0.6f * 240.f;
    const struct
    {
        float distance;
        int alpha;
    } cases[] = {
        {0.f, 198},           {0.1f * reach, 198},  {0.2f * reach, 176}, {0.5f * reach, 110},
        {0.75f * reach, 55},  {0.8f * reach, 55},   {1e9f, 55},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gwix::ButtonDetail::GlowAlphaAt(c.distance, View), c.alpha) << c.distance;
    // An empty view does not make a NaN byte.
    EXPECT_EQ(gwix::ButtonDetail::GlowAlphaAt(0.f, sf::Vector2f(0.f, 0.f)), 55);
}

TEST_F(ButtonFixture, HoverOnTheBorderGlowsFullyAndGrows)
{
    gwix::Button button(texture, rect, center);
    EXPECT_EQ(button.GetSprite().getOrigin(), sf::Vector2f(50.f, 20.f));
    button.SetColor(sf::Color(150, 0, 0, 3));

    // The picture spans x 110..210, y 100..140: its left border counts.
    sf::RenderWindow& window = DefaultViewWindow();
    WithMouseAt(window, {110, 120}, [&] { button.Draw(window); });
    EXPECT_EQ(button.GetColor(), sf::Color(150, 0, 0, 255));
    EXPECT_EQ(button.GetSprite().getScale(), sf::Vector2f(1.05f, 1.05f));

    WithMouseAt(window, {109, 120}, [&] {
        button.GetSprite().setScale(1.05f, 1.05f); // as the hovered frame left it
        button.Draw(window);
    });
    EXPECT_EQ(button.GetSprite().getScale(), sf::Vector2f(1.f, 1.f));
    // The red tint stays; only the alpha follows the mouse. The distance is taken
    // to the centre of the picture as the last Draw enlarged it (x 162.5).
    EXPECT_EQ(button.GetColor(), sf::Color(150, 0, 0, gwix::ButtonDetail::GlowAlphaAt(53.5f, View)));
    WithMouseAt(window, {109, 120}, [&] { button.Draw(window); });
    EXPECT_EQ(button.GetColor(), sf::Color(150, 0, 0, gwix::ButtonDetail::GlowAlphaAt(51.f, View)));
    window.clear();
}

TEST_F(ButtonFixture, FarMouseGivesTheWeakestGlow)
{
    gwix::Button button(texture, rect, center);
    sf::RenderWindow& window = DefaultViewWindow();
    WithMouseAt(window, {0, 0}, [&] { button.Draw(window); }); // 200 away, beyond 0.75 of the reach
    EXPECT_EQ(button.GetColor(), sf::Color(255, 255, 255, 55));

    // In a view ten times as large the reach is 1440: 10 units below the
    // picture (30 from its centre) is within a tenth of it.
    window.setView(sf::View(center, sf::Vector2f(3200.f, 2400.f)));
    WithMouseAt(window, {160, 123}, [&] { button.Draw(window); });
    EXPECT_EQ(button.GetSprite().getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(button.GetColor().a, 198);
    window.setView(window.getDefaultView());
    window.clear();
}

TEST_F(ButtonFixture, ClickNeedsThePressAndUsesTheLastDrawnScale)
{
    gwix::Button button(texture, rect, center);
    for (const sf::Vector2f point : {sf::Vector2f(160.f, 120.f), sf::Vector2f(0.f, 0.f)})
        EXPECT_FALSE(button.IsClicked(false, point));
    EXPECT_TRUE(button.IsClicked(true, sf::Vector2f(110.f, 100.f)));
    EXPECT_TRUE(button.IsClicked(true, sf::Vector2f(210.f, 140.f)));
    EXPECT_FALSE(button.IsClicked(true, sf::Vector2f(213.f, 141.f)));

    // Hovered, the box reaches 5 percent further right and down.
    sf::RenderWindow& window = DefaultViewWindow();
    WithMouseAt(window, {160, 120}, [&] { button.Draw(window); });
    EXPECT_TRUE(button.IsClicked(true, sf::Vector2f(213.f, 141.f)));
    EXPECT_FALSE(button.IsClicked(true, sf::Vector2f(109.f, 120.f)));
    window.clear();
}

TEST_F(ButtonFixture, TextButtonLabelPlacement)
{
    const gwix::TextButton left(texture, rect, center, TestFont(), "Play", false);
    const sf::Text& label = left.GetLabel();
    EXPECT_EQ(label.getCharacterSize(), 16u);
    EXPECT_EQ(label.getFillColor(), sf::Color::Black);
    EXPECT_EQ(label.getOrigin(), sf::Vector2f(0.f, 0.f));
    EXPECT_FLOAT_EQ(gwix::GetLeft(label), 110.f + 20.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(label), 120.f);

    gwix::TextButton centred(texture, rect, center, TestFont(), "Options", true);
    EXPECT_FLOAT_EQ(gwix::GetCenterX(centred.GetLabel()), 160.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(centred.GetLabel()), 120.f);
    centred.SetString("A much longer label");
    EXPECT_EQ(centred.GetString(), sf::String("A much longer label"));
    EXPECT_FLOAT_EQ(gwix::GetCenterX(centred.GetLabel()), 160.f);

    // The button's metrics are those of its picture.
    EXPECT_EQ(gwix::GetBoundingRect(centred), sf::FloatRect(110.f, 100.f, 100.f, 40.f));
}

TEST_F(ButtonFixture, TextButtonGrowsWhileHovered)
{
    gwix::TextButton button(texture, rect, center, TestFont(), "Go", true);
    button.SetColor(sf::Color(255, 200, 0));
    const sf::Vector2f labelPosition = button.GetLabel().getPosition();

    sf::RenderWindow& window = DefaultViewWindow();
    WithMouseAt(window, {150, 115}, [&] { button.Draw(window); });
    EXPECT_EQ(button.GetLabel().getScale(), sf::Vector2f(1.05f, 1.05f));
    EXPECT_EQ(button.GetSprite().getScale(), sf::Vector2f(1.05f, 1.05f));
    EXPECT_EQ(button.GetColor(), sf::Color(255, 200, 0, 255));
    EXPECT_EQ(button.GetLabel().getPosition(), labelPosition);

    WithMouseAt(window, {5, 5}, [&] { button.Draw(window); });
    EXPECT_EQ(button.GetLabel().getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(button.GetSprite().getScale(), sf::Vector2f(1.f, 1.f));
    window.clear();
}
