// The liquids of the shipped levels against their pictures: a pool must read
// as one body under one surface in every animation step.
#include "support/ShippedLevels.h"
#include "tools/art-cells/SheetCells.h"
#include "world/Tilemap.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef QUARN_ART_HAVE_SHEETS
#define QUARN_ART_HAVE_SHEETS 0
#endif
#ifndef QUARN_ART_DATA_DIR
#define QUARN_ART_DATA_DIR ""
#endif

namespace
{
using ArtCells::Cell;

// A step of brightness that the eye takes for a new edge between two rows.
constexpr double EdgeStep = 12.0;
// How much brighter than its foot a surface's top is.
constexpr double SurfaceLift = 40.0;

struct Pools
{
    // Liquid types that lie one straight above the other, and the types seen
    // at the top of a pool (with no liquid above them).
    std::set<std::pair<int, int>> stacked;
    std::set<int> tops;
};

bool IsLiquid(const Tile& tile)
{
    return tile.Matches(TileCategory::Acid);
}

// The demo levels and the campaign, through the game's own loader.
Pools ShippedPools()
{
    Pools pools;
    testsupport::ForEachShippedLevel(QUARN_ART_DATA_DIR, [&](const testsupport::ShippedLevel& level) {
        const Tilemap& map = level.map;
        for (unsigned x = 0; x < map.GetWidth(); ++x)
            for (unsigned y = 0; y < map.GetHeight(); ++y)
            {
                const Tile& tile = map[TileCoord{x, y}];
                if (!IsLiquid(tile))
                    continue;
                if (y > 0 && IsLiquid(map[TileCoord{x, y - 1}]))
                    pools.stacked.insert({map[TileCoord{x, y - 1}].GetType(), tile.GetType()});
                else
                    pools.tops.insert(tile.GetType());
            }
    });
    return pools;
}

class LiquidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QUARN_ART_HAVE_SHEETS)
            GTEST_SKIP() << "the build makes no data";
        const std::string path = std::string(QUARN_ART_STAGE_DIR) + "/Gfx/NormalTiles.png";
        ASSERT_TRUE(sheet.loadFromFile(path)) << path;
        for (const Cell& cell : ArtCells::WorldCells())
            if (cell.sheet == "NormalTiles")
                steps[cell.key][cell.step] = cell.rect;
    }

    // The cells of a liquid type, one per animation step.
    const std::map<int, sf::IntRect>& Steps(int type)
    {
        const std::map<int, sf::IntRect>& found = steps["tile." + std::to_string(type)];
        EXPECT_EQ(found.size(), 12u) << "tile " << type;
        return found;
    }

    double Brightness(int x, int y) const
    {
        const sf::Color c = sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    }

    // The mean brightness of one row of a cell.
    double RowBrightness(const sf::IntRect& cell, int row) const
    {
        double sum = 0.0;
        for (int x = cell.left; x < cell.left + cell.width; ++x)
            sum += Brightness(x, cell.top + row);
        return sum / cell.width;
    }

    // The mean step of brightness between one row and another, pixel by pixel.
    double RowStep(const sf::IntRect& upper, const sf::IntRect& lower) const
    {
        double sum = 0.0;
        for (int i = 0; i < upper.width; ++i)
            sum += std::abs(Brightness(upper.left + i, upper.top + upper.height - 1) -
                            Brightness(lower.left + i, lower.top));
        return sum / upper.width;
    }

    sf::Image sheet;
    std::map<std::string, std::map<int, sf::IntRect>> steps;
};

// Where one liquid tile lies on another, the bottom row of the upper picture
// runs on into the top row of the lower one: no new surface at every row.
TEST_F(LiquidTest, StackedLiquidTilesOfTheShippedLevelsMeetWithoutAnEdge)
{
    const Pools pools = ShippedPools();
    ASSERT_FALSE(pools.stacked.empty());
    for (const auto& [upperType, lowerType] : pools.stacked)
    {
        const std::map<int, sf::IntRect>& upper = Steps(upperType);
        const std::map<int, sf::IntRect>& lower = Steps(lowerType);
        for (const auto& [step, upperCell] : upper)
        {
            ASSERT_TRUE(lower.count(step)) << "tile " << lowerType << " step " << step;
            const sf::IntRect& lowerCell = lower.at(step);
            const double bottom = RowBrightness(upperCell, upperCell.height - 1);
            const double top = RowBrightness(lowerCell, 0);
            EXPECT_LE(std::abs(bottom - top), EdgeStep)
                << "tile " << upperType << " over tile " << lowerType << " at step " << step << ": bottom row "
                << bottom << ", top row " << top;
            EXPECT_LE(RowStep(upperCell, lowerCell), 2 * EdgeStep)
                << "tile " << upperType << " over tile " << lowerType << " at step " << step;
        }
    }
}

// The top tile of every pool shows the surface: its top row is clearly
// brighter than its bottom one, which runs on into the body.
TEST_F(LiquidTest, EveryPoolOfTheShippedLevelsHasASurface)
{
    const Pools pools = ShippedPools();
    ASSERT_FALSE(pools.tops.empty());
    for (int type : pools.tops)
        for (const auto& [step, cell] : Steps(type))
        {
            EXPECT_GE(RowBrightness(cell, 0) - RowBrightness(cell, cell.height - 1), SurfaceLift)
                << "tile " << type << " at step " << step << " lies at the top of a pool but shows no surface";
        }
}
} // namespace
