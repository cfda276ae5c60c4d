// Every signpost of the shipped levels, laid out by the game's own signpost
// box with the game's font: each written line must stay one line in the box,
// with room to spare, since a line the box breaks reads as a broken sentence.
// Only built with the data.
#ifdef QUARN_TEST_DATA_DIR

#include "GraphicTestSupport.h"

#include "gwix/TextBox.h"
#include "media/GraphicManager.h"
#include "media/ResourceManager.h"
#include "support/ShippedLevels.h"
#include "world/Tile.h"
#include "world/TileProperties.h"
#include "world/Tilemap.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string ShippedDataFolder = QUARN_TEST_DATA_DIR;
// What a written line leaves free of the box's width at the least.
constexpr float SpareWidth = 24.f;

struct Signpost
{
    std::string level;
    unsigned x, y;
    std::string text;
};

// The signposts of every demo and campaign level, read by the game's loader.
std::vector<Signpost> ShippedSignposts()
{
    std::vector<Signpost> signposts;
    testsupport::ForEachShippedLevel(ShippedDataFolder, [&](const testsupport::ShippedLevel& level) {
        for (unsigned x = 0; x < level.map.GetWidth(); ++x)
            for (unsigned y = 0; y < level.map.GetHeight(); ++y)
                if (level.map.At(x, y).GetType() == Tile::Signpost)
                    signposts.push_back(
                        {level.number.Name(), x, y, level.map.At(x, y).GetProperty<TextProperty>().text});
    });
    return signposts;
}

std::vector<std::string> WrittenLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The rows the box lays the text out in, told apart by their height.
std::size_t Rows(const gwix::TextBox& box)
{
    std::set<float> rows;
    for (const sf::Text& fragment : box.GetFragments())
        rows.insert(fragment.getPosition().y);
    return rows.size();
}
}

TEST(ShippedSignposts, EveryWrittenLineFitsTheBoxWithRoomToSpare)
{
    ResourceManager resources(ShippedDataFolder);
    GraphicManager graphics(resources, graphictest::Window());
    const std::vector<Signpost> signposts = ShippedSignposts();
    ASSERT_GT(signposts.size(), 40u) << "the shipped levels hold fewer signposts than they should";

    // The game's own box, its font, size and wrapping, a little narrower.
    gwix::TextBox box = graphics.GetSignpostBox();
    box.SetSize(box.GetSize() - sf::Vector2f(SpareWidth, 0.f));
    gwix::TextBox whole = graphics.GetSignpostBox();
    for (const Signpost& signpost : signposts)
    {
        // The box drops what reaches below it, so every line must fit in height too.
        whole.SetString(signpost.text);
        EXPECT_EQ(Rows(whole), WrittenLines(signpost.text).size())
            << signpost.level << " at (" << signpost.x << ", " << signpost.y << "): the text does not fit the box";
        for (const std::string& line : WrittenLines(signpost.text))
        {
            // Each line alone, so a line the box breaks shows as two rows.
            box.SetString(line);
            EXPECT_EQ(Rows(box), 1u) << signpost.level << " at (" << signpost.x << ", " << signpost.y << "): \""
                                     << line << "\" does not fit the signpost box with " << SpareWidth
                                     << " px to spare";
        }
    }
}

#endif
