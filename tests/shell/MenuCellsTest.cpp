// The menus cut their pictures where the picture sources draw them.
#include "shell/Buttons.h"
#include "shell/LevelSelection.h"
#include "shell/Title.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace
{
// Key of a cell of the menu texture, with its rectangle.
std::map<std::string, sf::IntRect> MenuCells()
{
    std::map<std::string, sf::IntRect> cells;
    std::ifstream in(QUARN_MENU_CELLS_FILE);
    // An unreadable file leaves the map empty, so the lookups in the test fail as well.
    EXPECT_TRUE(in) << "cannot read the cell list";
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string cell, sheet, key;
        int left, top, width, height;
        // Words are read in order and the first mismatch skips the line, so other kinds of lines
        // and other sheets may stand in the same list.
        if (!(words >> cell) || cell != "cell" || !(words >> sheet) || sheet != "Menu")
            continue;
        // A line "cell Menu 0 64 200 50 button.Play" would store the rectangle (0, 64, 200, 50)
        // under "button.Play". A line with a missing number or key is dropped without a message,
        // and a repeated key keeps its last rectangle.
        if (words >> left >> top >> width >> height >> key)
            cells[key] = sf::IntRect(left, top, width, height);
    }
    return cells;
}
}

TEST(MenuCellsTest, ButtonsTextStylesSignAndBarMatchThePictures)
{
    const std::map<std::string, sf::IntRect> cells = MenuCells();
    const std::pair<const char*, Buttons::Type> buttons[] = {
        {"Play", Buttons::Play},         {"Credits", Buttons::Credits},
        {"Options", Buttons::Options},   {"Highscore", Buttons::Highscore},
        {"Spare", Buttons::Spare},       {"Quit", Buttons::Quit},
        {"NewProfile", Buttons::NewProfile}, {"DeleteProfile", Buttons::DeleteProfile},
        {"Resume", Buttons::Resume},     {"Clear", Buttons::Clear},
        {"Confirm", Buttons::Confirm},   {"Cancel", Buttons::Cancel},
        {"LeaveLevel", Buttons::LeaveLevel}, {"Back", Buttons::Back},
        {"Accept", Buttons::Accept},
    };
    for (const auto& [name, type] : buttons)
    {
        const auto cell = cells.find(std::string("button.") + name);
        // The end iterator must not be dereferenced, so a missing cell stops the test here, while
        // a wrong rectangle below is reported and the remaining buttons are still compared.
        ASSERT_NE(cell, cells.end()) << name;
        EXPECT_EQ(cell->second, GetButtonRect(type)) << name;
    }
    // Styles 0 to 5 are looked up as "menu.text.0" to "menu.text.5".
    for (unsigned style = 0; style <= 5; ++style)
    {
        const auto cell = cells.find("menu.text." + std::to_string(style));
        ASSERT_NE(cell, cells.end()) << "style " << style;
        EXPECT_EQ(cell->second, GetTextButtonRect(style)) << "style " << style;
    }
    // Counting first turns a missing key into a test failure; at would throw instead.
    ASSERT_EQ(cells.count("menu.sign"), 1u);
    EXPECT_EQ(cells.at("menu.sign"), TitleDetail::SignRect);
    ASSERT_EQ(cells.count("menu.bar"), 1u);
    EXPECT_EQ(cells.at("menu.bar"), LevelSelectionDetail::BarRect);
}
