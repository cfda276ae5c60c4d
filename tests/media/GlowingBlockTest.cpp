// The glowing crystal rock drawn among volcanic bricks with the shipped
// pictures and shaders, as the level screen draws its tiles: smoothed, then
// lit by the glow. In play it must read as its picture does on the sheet, a
// dark stone with glowing seams, not as a light smudge washed out by its own
// glow and the bricks' mortar. Only built with the data.
#ifdef QUARN_TEST_DATA_DIR

#include "GraphicTestSupport.h"

#include "media/GraphicManager.h"
#include "media/ResourceManager.h"
#include "world/Tile.h"
#include "world/TileCategory.h"
#include "world/Tilemap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace graphictest;

namespace
{
const Tile::TileType CrystalRock = static_cast<Tile::TileType>(113);
const Tile::TileType VolcanicBricks = static_cast<Tile::TileType>(117);

double Brightness(sf::Color c)
{
    return (c.r + c.g + c.b) / 3.0;
}

// What a reader takes in of a block at a glance.
struct BlockLook
{
    std::array<double, 3> mean{}; // of each channel
    double brightness = 0.0;      // the mean of the three
    double dark = 0.0;            // brightness a quarter of the way up: the stone
    double bright = 0.0;          // brightness nine tenths of the way up: the seams
};

BlockLook Look(const sf::Image& image, unsigned left, unsigned top)
{
    BlockLook look;
    std::vector<double> brightness;
    for (unsigned y = top; y < top + 36; ++y)
        for (unsigned x = left; x < left + 36; ++x)
        {
            const sf::Color c = image.getPixel(x, y);
            look.mean[0] += c.r / 1296.0;
            look.mean[1] += c.g / 1296.0;
            look.mean[2] += c.b / 1296.0;
            brightness.push_back(Brightness(c));
        }
    look.brightness = (look.mean[0] + look.mean[1] + look.mean[2]) / 3.0;
    std::sort(brightness.begin(), brightness.end());
    look.dark = brightness[brightness.size() / 4];
    look.bright = brightness[brightness.size() * 9 / 10];
    return look;
}

void Put(Tilemap& map, unsigned x, unsigned y, Tile::TileType type)
{
    map.At(x, y).SetType(type, TileInit::Initial);
}
}

// A pillar of bricks with a crystal block on top and one in its middle, in the
// open air as in the highscores' demo level. The crystal block is compared with
// its own cell of the sheet.
TEST(GlowingBlockTest, CrystalRockAmongBricksReadsAsItsPicture)
{
    ResourceManager resources(QUARN_TEST_DATA_DIR);
    sf::RenderWindow& window = Window();
    GraphicManager graphics(resources, window);
    ASSERT_TRUE(graphics.AreShadersAvailable());
    ASSERT_TRUE(Tile(CrystalRock).Matches(TileCategory::Glowing));

    Tilemap map(9, 10);
    for (unsigned x = 2; x < 7; ++x)
        for (unsigned y = 3; y < 10; ++y)
            Put(map, x, y, VolcanicBricks);
    const std::array<TileCoord, 2> crystals = {{TileCoord(4, 3), TileCoord(4, 6)}};
    for (const TileCoord& c : crystals)
        Put(map, c.x, c.y, CrystalRock);

    graphics.ResetView();
    graphics.PrepareView(GraphicManager::World);
    graphics.PrepareGlowEffect();
    window.clear(sf::Color(120, 90, 80));
    std::vector<TileCoord> glowing;
    {
        const GraphicManager::TileBatch batch(graphics);
        for (unsigned x = 0; x < map.GetWidth(); ++x)
            for (unsigned y = 0; y < map.GetHeight(); ++y)
            {
                graphics.Draw(map, TileCoord(x, y), true);
                if (map.At(x, y).Matches(TileCategory::Glowing))
                    glowing.emplace_back(x, y);
            }
    }
    graphics.ApplyTileGlow(map, glowing);
    graphics.DrawGlowEffect();
    const sf::Image frame = ReadBack(window);

    // On the sheet the crystal rock is darker than the bricks, stone and all.
    const sf::Image sheet = resources.GetTexture(SourceImage::NormalTiles).copyToImage();
    const auto cellLook = [&sheet](Tile::TileType type) {
        const sf::IntRect cell = GetTextureRect(Tile(type), false, false);
        return Look(sheet, static_cast<unsigned>(cell.left), static_cast<unsigned>(cell.top));
    };
    const BlockLook meant = cellLook(CrystalRock);
    const BlockLook bricksMeant = cellLook(VolcanicBricks);
    ASSERT_LT(meant.dark, bricksMeant.dark);
    ASSERT_LT(meant.brightness, bricksMeant.brightness);

    // Bricks far enough from both crystals for their glow.
    const BlockLook bricks = Look(frame, 36 * 2, 36 * 9);
    for (const TileCoord& c : crystals)
    {
        const BlockLook shown = Look(frame, 36 * c.x, 36 * c.y);
        const char* where = c.y == 3 ? "on top of the pillar" : "inside the pillar";
        std::printf("%s: mean %.0f %.0f %.0f (picture %.0f %.0f %.0f), stone %.0f (picture %.0f, bricks %.0f), "
                    "seams %.0f (picture %.0f)\n",
                    where, shown.mean[0], shown.mean[1], shown.mean[2], meant.mean[0], meant.mean[1], meant.mean[2],
                    shown.dark, meant.dark, bricks.dark, shown.bright, meant.bright);
        EXPECT_LT(shown.brightness, bricks.brightness) << where << ": the block shows lighter than the bricks around it";
        EXPECT_LT(shown.dark, bricks.dark) << where << ": its stone is washed out lighter than the bricks";
        EXPECT_GE(shown.bright - shown.dark, 0.75 * (meant.bright - meant.dark))
            << where << ": the seams no longer stand out of the stone";
    }
}
#endif
