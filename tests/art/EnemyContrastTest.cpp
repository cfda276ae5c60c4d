// Every enemy stands out at a glance from the area it lives in: the outline of
// each of its pictures keeps a clear contrast against nearly every part of the
// area's landscape and of its main blocks. The areas, their enemies and their
// main blocks are read from the shipped campaign levels through the game's
// loader; the pictures from the composed sheets.
#if QUARN_ART_HAVE_SHEETS && defined(QUARN_ART_DATA_DIR)
#include "support/ShippedLevels.h"
#include "tools/art-cells/SheetCells.h"
#include "world/Tile.h"
#include "world/TileCategory.h"
#include "world/Tilemap.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The contrast ratio that graphics need to be told apart from what lies
// around them, as readability guides give it for shapes and icons.
constexpr double GlanceContrast = 3.0;
// The share of an area's backdrop against which an enemy must reach it.
constexpr double SeenShare = 0.9;
// A block type is one of an area's main blocks when it makes this share of
// the blocks of the area's levels.
constexpr double MainBlockShare = 0.05;

// A channel's share of the light, for each of its 256 values.
const std::array<double, 256>& Channels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
        {
            const double c = static_cast<double>(i) / 255.0;
            t[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Relative luminance, as readability guides define it.
double Luminance(sf::Color c)
{
    const std::array<double, 256>& channel = Channels();
    return 0.2126 * channel[c.r] + 0.7152 * channel[c.g] + 0.0722 * channel[c.b];
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The sprite's pixel over a backdrop colour, as alpha blending mixes them.
sf::Color Over(sf::Color pixel, sf::Color backdrop)
{
    const auto mix = [&](sf::Uint8 p, sf::Uint8 b) {
        return static_cast<sf::Uint8>(std::lround((p * pixel.a + b * (255 - pixel.a)) / 255.0));
    };
    return sf::Color(mix(pixel.r, backdrop.r), mix(pixel.g, backdrop.g), mix(pixel.b, backdrop.b));
}

// Where a picture meets its surroundings: each pixel on the rim of its
// silhouette, and the pixel just inside it. An outline may be dark outside and
// light inside (or the other way round): whichever of the two stands out
// against the backdrop is what the eye follows.
struct EdgePoint
{
    sf::Color rim;
    sf::Color inside;
};

std::vector<EdgePoint> Outline(const sf::Image& sheet, const sf::IntRect& cell)
{
    const auto alpha = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= cell.width || y >= cell.height)
            return 0;
        return static_cast<int>(
            sheet.getPixel(static_cast<unsigned>(cell.left + x), static_cast<unsigned>(cell.top + y)).a);
    };
    const auto pixel = [&](int x, int y) {
        return sheet.getPixel(static_cast<unsigned>(cell.left + x), static_cast<unsigned>(cell.top + y));
    };
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<EdgePoint> outline;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
        {
            if (alpha(x, y) < 128)
                continue;
            for (const auto& s : steps)
                if (alpha(x + s[0], y + s[1]) < 128)
                {
                    const bool deeper = alpha(x - s[0], y - s[1]) >= 128;
                    outline.push_back({pixel(x, y), deeper ? pixel(x - s[0], y - s[1]) : pixel(x, y)});
                    break;
                }
        }
    return outline;
}

// How the outline stands out against one backdrop colour: the median, over
// the outline, of the better contrast of the rim and the pixel inside it.
double OutlineContrast(const std::vector<EdgePoint>& outline, sf::Color backdrop)
{
    const double behind = Luminance(backdrop);
    std::vector<double> contrasts;
    contrasts.reserve(outline.size());
    for (const EdgePoint& p : outline)
        contrasts.push_back(std::max(Contrast(Luminance(Over(p.rim, backdrop)), behind),
                                     Contrast(Luminance(Over(p.inside, backdrop)), behind)));
    std::nth_element(contrasts.begin(), contrasts.begin() + static_cast<long>(contrasts.size() / 2), contrasts.end());
    return contrasts[contrasts.size() / 2];
}

// The places an enemy may be seen against, as the colours found there and how
// many places show each.
struct Backdrop
{
    std::string name;
    std::map<sf::Uint32, long> colours;
    long places = 0;
};

Backdrop Places(const std::string& name, const sf::Image& image, const sf::IntRect& part, int pitch)
{
    Backdrop backdrop{name, {}, 0};
    for (int y = part.top; y < part.top + part.height; y += pitch)
        for (int x = part.left; x < part.left + part.width; x += pitch)
        {
            ++backdrop.colours[image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).toInteger()];
            ++backdrop.places;
        }
    return backdrop;
}

// One area as its campaign levels show it.
struct Area
{
    short landscape = -1;
    std::set<int> enemies;
    std::map<int, long> blocks; // block type -> count
};

sf::Image Sheet(const std::string& file)
{
    sf::Image image;
    const std::string path = std::string(QUARN_ART_STAGE_DIR) + "/Gfx/" + file;
    EXPECT_TRUE(image.loadFromFile(path)) << path;
    return image;
}

// An area as its four campaign levels show it.
Area ReadArea(short area)
{
    Area read;
    testsupport::ForEachShippedLevel(
        QUARN_ART_DATA_DIR,
        [&](const testsupport::ShippedLevel& level) {
            if (level.number.area != area)
                return;
            EXPECT_TRUE(read.landscape == -1 || read.landscape == level.landscape) << "area " << area;
            read.landscape = level.landscape;
            for (const Enemy& enemy : level.enemies)
                read.enemies.insert(static_cast<int>(enemy.GetType()));
            for (unsigned x = 0; x < level.map.GetWidth(); ++x)
                for (unsigned y = 0; y < level.map.GetHeight(); ++y)
                    if (level.map.At(x, y).Matches(TileCategory::Block))
                        ++read.blocks[level.map.At(x, y).GetType()];
        },
        false);
    return read;
}
}

TEST(EnemyContrastTest, EveryEnemyStandsOutFromItsArea)
{
    const sf::Image objects = Sheet("Object.png");
    const sf::Image tiles = Sheet("NormalTiles.png");
    const std::vector<ArtCells::Cell> cells = ArtCells::WorldCells();
    std::set<int> measured;
    for (short number = 1; number <= 3; ++number)
    {
        const Area area = ReadArea(number);
        ASSERT_GE(area.landscape, 0);
        std::vector<Backdrop> backdrops;
        // The landscape is drawn four times enlarged and smoothed, so one of its
        // pixels lies behind a whole enemy.
        const sf::Image landscape = Sheet("Background" + std::to_string(area.landscape + 1) + ".png");
        const sf::Vector2u size = landscape.getSize();
        backdrops.push_back(Places("the landscape", landscape,
                                   sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y)), 2));
        long blocks = 0;
        for (const auto& [type, count] : area.blocks)
            blocks += count;
        for (const auto& [type, count] : area.blocks)
            if (static_cast<double>(count) >= MainBlockShare * static_cast<double>(blocks))
                backdrops.push_back(Places("block " + std::to_string(type), tiles,
                                           GetTextureRect(Tile(static_cast<Tile::TileType>(type)), false, false), 1));
        ASSERT_GE(backdrops.size(), 3u) << "area " << number << " has too few main blocks";

        for (const int kind : area.enemies)
        {
            measured.insert(kind);
            const std::string key = "enemy." + std::to_string(kind);
            for (const ArtCells::Cell& cell : cells)
            {
                if (cell.key != key)
                    continue;
                const std::vector<EdgePoint> outline = Outline(objects, cell.rect);
                ASSERT_FALSE(outline.empty()) << key << " step " << cell.step;
                for (const Backdrop& backdrop : backdrops)
                {
                    long seen = 0;
                    for (const auto& [colour, places] : backdrop.colours)
                        if (OutlineContrast(outline, sf::Color(colour)) >= GlanceContrast)
                            seen += places;
                    const double share = static_cast<double>(seen) / static_cast<double>(backdrop.places);
                    EXPECT_GE(share, SeenShare) << "enemy " << kind << " step " << cell.step << " in area " << number
                                                << " stands out from only " << share << " of " << backdrop.name;
                    if (std::getenv("QUARN_ENEMY_CONTRASTS") != nullptr)
                        std::printf("area %d enemy %d step %d against %s: %.3f\n", number, kind, cell.step,
                                    backdrop.name.c_str(), share);
                }
            }
        }
    }
    // The walkers, the archers, the flyers and the laboratory's machines.
    EXPECT_GE(measured.size(), 15u);
}
#endif
