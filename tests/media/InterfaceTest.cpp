/*
 * Checks the on-screen display at two levels. The layout tests feed made-up player states to
 * ComputeLayout and compare plain numbers, so they need no window or picture. The InterfaceTest
 * fixture builds an Interface on the shared test window and checks its texts, symbol positions and
 * the pixels it leaves in the back buffer. State and RightColumn supply both the input and the
 * filtered view of a layout. The window outlives each test, so a test that renders sets the view
 * it needs first.
 */
#include "GraphicTestSupport.h"

#include "media/Interface.h"
#include "media/ResourceManager.h"

using namespace InterfaceDetail;
using namespace graphictest;

namespace
{
// Fixes lives at 3, coins at 12 and score at 4500, so tests vary just the values that change the
// right side. The ammo order is rockets, rolling bombs, mines; frames is the suit time in frames,
// not seconds.
Player::PlayerState State(short energy, std::array<short, 3> ammo, Player::SpecialSkill skill, long frames)
{
    Player::PlayerState state(3, 12, 4500, ammo[0], ammo[1], ammo[2]);
    state.energy = energy;
    state.skill = skill;
    state.skillTime = frames;
    return state;
}

// Keeps the order of layout.elements, which the gap test relies on to match rows by index.
std::vector<Element> RightColumn(const Layout& layout)
{
    std::vector<Element> right;
    for (const Element& element : layout.elements)
        if (!element.leftSide)
            right.push_back(element);
    return right;
}
}

TEST(InterfaceLayoutTest, LeftColumnHoldsScoreLivesAndCoins)
{
    const Layout layout = ComputeLayout(State(3, {{0, 0, 0}}, Player::NoSkill, 0), 1024.f);
    // Has to be an ASSERT: the loop below indexes three elements and would read past the end of a
    // shorter list.
    ASSERT_EQ(layout.elements.size(), 3u);
    const Interface::Symbol::Type symbols[] = {Interface::Symbol::Score, Interface::Symbol::Lives,
                                               Interface::Symbol::Coins};
    const int values[] = {4500, 3, 12};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(layout.elements[i].symbol, symbols[i]);
        EXPECT_EQ(layout.elements[i].value, values[i]);
        EXPECT_TRUE(layout.elements[i].leftSide);
        EXPECT_EQ(layout.elements[i].platePosition, sf::Vector2f(10.f, 10.f + 50.f * i));
    }
    // Without ammunition and suit the right side shows only the energy bar.
    EXPECT_TRUE(RightColumn(layout).empty());
    // The plate starts 116 pixels left of the screen's right edge: 1024 - 116 = 908.
    EXPECT_EQ(layout.energyPlatePosition, sf::Vector2f(908.f, 10.f));
}

// Rows are numbered by what is shown, not by kind. With ammo {1, 0, 5} and the jetpack, the absent
// rolling bombs take no row, so rockets, mines and suit sit at y = 60, 110 and 160.
TEST(InterfaceLayoutTest, RightColumnHasNoGaps)
{
    struct Case
    {
        std::array<short, 3> ammo;
        Player::SpecialSkill skill;
        std::vector<Interface::Symbol::Type> expected;
    };
    const Case cases[] = {
        {{{0, 0, 2}}, Player::NoSkill, {Interface::Symbol::Mines}},
        {{{1, 0, 5}}, Player::Jetpack,
         {Interface::Symbol::Rockets, Interface::Symbol::Mines, Interface::Symbol::JetpackSuit}},
        {{{0, 4, 0}}, Player::Titan, {Interface::Symbol::RollingBombs, Interface::Symbol::TitanSuit}},
        {{{0, 0, 0}}, Player::TimeDistortion, {Interface::Symbol::TimeDistortionSuit}},
    };
    for (const Case& c : cases)
    {
        const std::vector<Element> right = RightColumn(ComputeLayout(State(1, c.ammo, c.skill, 0), 1024.f));
        ASSERT_EQ(right.size(), c.expected.size());
        for (std::size_t i = 0; i < right.size(); ++i)
        {
            EXPECT_EQ(right[i].symbol, c.expected[i]);
            // The right column ends where the energy plate ends: 908 + 106.
            EXPECT_EQ(right[i].platePosition, sf::Vector2f(1014.f, 60.f + 50.f * i));
        }
    }
}

TEST(InterfaceLayoutTest, SuitTimeAndEnergyUnits)
{
    // A started block of 40 frames counts as a whole second, and zero frames still show 1: 39 / 40
    // + 1 = 1, 40 / 40 + 1 = 2, 1200 / 40 + 1 = 31.
    const std::pair<long, int> seconds[] = {{0, 1}, {39, 1}, {40, 2}, {79, 2}, {80, 3}, {1200, 31}};
    for (const auto& s : seconds)
        EXPECT_EQ(SuitSeconds(s.first), s.second) << s.first << " frames";

    const Layout three = ComputeLayout(State(3, {{0, 0, 0}}, Player::NoSkill, 0), 1024.f);
    // One offset per energy unit, 16 pixels apart and filled from the right. Zero and negative
    // energy must both give an empty list.
    EXPECT_EQ(three.energyUnitOffsets, (std::vector<float>{47.f, 31.f, 15.f}));
    EXPECT_TRUE(ComputeLayout(State(0, {{0, 0, 0}}, Player::NoSkill, 0), 1024.f).energyUnitOffsets.empty());
    EXPECT_TRUE(ComputeLayout(State(-2, {{0, 0, 0}}, Player::NoSkill, 0), 1024.f).energyUnitOffsets.empty());

    const Layout suit = ComputeLayout(State(3, {{0, 0, 0}}, Player::Titan, 45), 1024.f);
    ASSERT_EQ(suit.elements.size(), 4u);
    // The suit follows the three left-side elements, hence index 3. Its value is in seconds: 45
    // frames give 45 / 40 + 1 = 2.
    EXPECT_EQ(suit.elements[3].value, 2);
    // A narrower screen moves the energy plate, truncated to whole pixels.
    EXPECT_EQ(ComputeLayout(State(3, {{0, 0, 0}}, Player::NoSkill, 0), 800.5f).energyPlatePosition.x, 684.f);
}

TEST(InterfaceLayoutTest, SymbolCellsAndColours)
{
    EXPECT_EQ(SymbolRect(Interface::Symbol::Coins), sf::IntRect(0, 104, 33, 33));
    // Cells are 33 pixels wide in one row of the sheet, so x = 297 is the tenth cell, 9 * 33.
    EXPECT_EQ(SymbolRect(Interface::Symbol::Energy), sf::IntRect(297, 104, 33, 33));
    EXPECT_EQ(NumberColor(Interface::Symbol::Lives), sf::Color(255, 0, 130));
    EXPECT_EQ(NumberColor(Interface::Symbol::Score), sf::Color(0, 130, 240));
    EXPECT_EQ(NumberColor(Interface::Symbol::Mines), sf::Color(230, 230, 220));
}

class InterfaceTest : public ::testing::Test
{
protected:
    InterfaceTest()
        : window(Window()), hud(window, Resources().GetTexture(SourceImage::Menu), Resources().GetFont())
    {
    }

    // Must stay declared before hud, because members are initialised in declaration order and
    // hud's initialiser uses window.
    sf::RenderWindow& window;
    Interface hud;
};

TEST_F(InterfaceTest, SharedTextsAndNumbers)
{
    // These compare pointers: both kinds of ammunition use one text object, and so do the suits.
    // Such a text holds the number of just one symbol at a time.
    EXPECT_EQ(hud.GetText(Interface::Symbol::RollingBombs), hud.GetText(Interface::Symbol::Rockets));
    EXPECT_EQ(hud.GetText(Interface::Symbol::JetpackSuit), hud.GetText(Interface::Symbol::TitanSuit));
    EXPECT_NE(hud.GetText(Interface::Symbol::Rockets), hud.GetText(Interface::Symbol::TitanSuit));
    EXPECT_EQ(hud.GetText(Interface::Symbol::Energy), nullptr);
    EXPECT_EQ(hud.GetText(Interface::Symbol::Coins)->getFillColor(), sf::Color(255, 210, 0));
    EXPECT_EQ(hud.GetText(Interface::Symbol::Score)->getCharacterSize(), 20u);

    window.setView(window.getDefaultView());
    Player::PlayerState state = State(2, {{0, 0, 7}}, Player::NoSkill, 0);
    // Replaces the 4500 from State to check that a zero score is still written as a digit.
    state.score = 0;
    hud.Render(state);
    EXPECT_EQ(hud.GetText(Interface::Symbol::Score)->getString(), "0");
    EXPECT_EQ(hud.GetText(Interface::Symbol::Mines)->getString(), "7");
    // A right-side number ends at its position.
    const sf::Text& mines = *hud.GetText(Interface::Symbol::Mines);
    EXPECT_FLOAT_EQ(mines.getPosition().x, 1014.f - 42.f);
    const sf::FloatRect bounds = mines.getGlobalBounds();
    // Global bounds include the glyphs' own left offset, so it is subtracted again. What remains
    // equals the position only if the text's origin lies at its full width, which makes it
    // right-aligned.
    EXPECT_FLOAT_EQ(bounds.left + bounds.width - mines.getLocalBounds().left, 1014.f - 42.f);
    EXPECT_EQ(hud.GetSymbol(Interface::Symbol::Mines).getPosition(), sf::Vector2f(1014.f - 35.f, 63.f));
}

TEST_F(InterfaceTest, StaysFixedOnTheScreenWhateverTheView)
{
    sf::View view = window.getDefaultView();
    // The default view starts at world (0, 0), so this puts the screen's top left corner at (5000,
    // 2000), far from where an unadjusted display would be drawn.
    view.move(5000.f, 2000.f);
    window.setView(view);
    window.clear(sf::Color::Black);
    hud.Render(State(1, {{0, 0, 0}}, Player::NoSkill, 0));
    const sf::Image frame = ReadBack(window);
    // The score plate at the top left, the energy plate at the top right.
    EXPECT_TRUE(SameColor(frame.getPixel(12, 45), MenuColor));
    EXPECT_TRUE(SameColor(frame.getPixel(1010, 45), MenuColor));
    // Nothing below the energy bar without ammunition or suit.
    EXPECT_EQ(frame.getPixel(1010, 80), sf::Color::Black);
    // Positions are in world units: view corner 5000 plus plate 10 plus symbol inset 3 gives 5013,
    // and likewise 2013 for y.
    EXPECT_EQ(hud.GetSymbol(Interface::Symbol::Score).getPosition(), sf::Vector2f(5013.f, 2013.f));
}
