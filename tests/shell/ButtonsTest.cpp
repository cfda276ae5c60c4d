/*
 * Compares the button lookups with a table of texture rectangles and checks where finished buttons
 * land on the screen. Button sizes and screen positions share a grid step of 36 pixels, and a
 * button is placed by its upper left cell.
 */
#include "shell/Buttons.h"

#include "MenuTestSupport.h"

#include <stdexcept>

namespace
{
struct ButtonCase
{
    Buttons::Type type;
    sf::IntRect rect;
};

// Rectangles are left, top, width, height in pixels; 180 by 72 is a block of 5 by 2 cells.
const ButtonCase ButtonCases[] = {
    {Buttons::Play, {0, 176, 180, 72}},        {Buttons::Credits, {180, 428, 144, 36}},
    {Buttons::Options, {180, 464, 144, 36}},   {Buttons::Highscore, {180, 392, 144, 36}},
    {Buttons::Spare, {0, 248, 180, 72}},       {Buttons::Quit, {0, 320, 180, 72}},
    {Buttons::NewProfile, {180, 176, 180, 72}}, {Buttons::DeleteProfile, {180, 248, 180, 72}},
    {Buttons::Resume, {180, 320, 180, 72}},    {Buttons::Clear, {324, 392, 108, 36}},
    {Buttons::Confirm, {324, 464, 108, 36}},   {Buttons::Cancel, {324, 428, 108, 36}},
    {Buttons::LeaveLevel, {180, 500, 144, 36}}, {Buttons::Back, {0, 392, 180, 72}},
    {Buttons::Accept, {0, 464, 180, 72}},
};
}

TEST(ButtonsTest, EveryButtonCutsItsCellBlock)
{
    for (const ButtonCase& c : ButtonCases)
        EXPECT_EQ(GetButtonRect(c.type), c.rect) << "button " << c.type;
}

TEST(ButtonsTest, ValuesOutsideTheTablesAreRefused)
{
    EXPECT_THROW(GetButtonRect(static_cast<Buttons::Type>(15)), std::logic_error);
    try
    {
        // 6 lies just past 5, the highest style accepted below.
        GetTextButtonRect(6);
        FAIL() << "style 6 accepted";
    }
    catch (const std::logic_error& e)
    {
        EXPECT_STREQ(e.what(), "Invalid TextButton style");
    }
    EXPECT_EQ(GetTextButtonRect(0), sf::IntRect(125, 50, 300, 30));
    EXPECT_EQ(GetTextButtonRect(5), sf::IntRect(216, 137, 180, 30));
}

TEST(ButtonsTest, ButtonsStandOnTheirScreenCell)
{
    const sf::Texture& texture = menutest::TestMenuTexture();
    const gwix::Button play = CreateButton(texture, Buttons::Play, 12, 9);
    EXPECT_EQ(play.GetSprite().getTextureRect(), sf::IntRect(0, 176, 180, 72));
    // Cell 12, 9 starts at 432, 324 because a cell is 36 pixels; adding half of 180 by 72 gives
    // the centre 522, 360.
    EXPECT_EQ(gwix::GetCenter(play), sf::Vector2f(522.f, 360.f));
    EXPECT_EQ(gwix::GetCenter(CreateButton(texture, Buttons::Confirm, 24, 11)), sf::Vector2f(918.f, 414.f));
    EXPECT_EQ(gwix::GetBoundingRect(CreateButton(texture, Buttons::Clear, 4, 21)).left, 144.f);
    EXPECT_EQ(GetButtonPosition(2, 11), sf::Vector2f(72.f, 396.f));
}
