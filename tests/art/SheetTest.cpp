// The composed sheets against the cells the game cuts from them.
#include "tools/art-cells/SheetCells.h"
#include "world/Floor.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifndef QUARN_ART_HAVE_SHEETS
#define QUARN_ART_HAVE_SHEETS 0
#endif

namespace
{
using ArtCells::Cell;

struct SheetInfo
{
    std::string file;
    unsigned width = 0;
    unsigned height = 0;
};

std::vector<std::vector<std::string>> ReadFields(const std::string& path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word && word[0] != '#')
            fields.push_back(word);
        if (!fields.empty())
            rows.push_back(fields);
    }
    return rows;
}

std::map<std::string, SheetInfo> Sheets()
{
    std::map<std::string, SheetInfo> sheets;
    for (const auto& f : ReadFields(std::string(QUARN_ART_PICTURES_DIR) + "/sheets.txt"))
        sheets[f.at(0)] = SheetInfo{f.at(1), static_cast<unsigned>(std::stoul(f.at(2))),
                                    static_cast<unsigned>(std::stoul(f.at(3)))};
    return sheets;
}

// The cells of the head-up display, menus, particles, overlays, floors and
// full pictures, kept in the picture sources next to the drawings.
std::vector<Cell> ShellCells()
{
    std::vector<Cell> cells;
    for (const auto& f : ReadFields(std::string(QUARN_ART_PICTURES_DIR) + "/cells-shell.txt"))
    {
        EXPECT_EQ(f.size(), 8u);
        if (f.size() != 8)
            continue;
        cells.push_back(Cell{f[1], sf::IntRect(std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4]), std::stoi(f[5])), f[6],
                             std::stoi(f[7])});
    }
    return cells;
}

std::vector<Cell> AllCells()
{
    std::vector<Cell> cells = ArtCells::WorldCells();
    for (const std::vector<Cell>& more : {ArtCells::WorldCrops(), ShellCells()})
        cells.insert(cells.end(), more.begin(), more.end());
    return cells;
}

bool Intersect(const sf::IntRect& a, const sf::IntRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

std::string Describe(const Cell& c)
{
    std::ostringstream s;
    s << c.sheet << ' ' << c.key << " step " << c.step << " (" << c.rect.left << ", " << c.rect.top << ", "
      << c.rect.width << ", " << c.rect.height << ")";
    return s.str();
}

class SheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QUARN_ART_HAVE_SHEETS)
            GTEST_SKIP() << "the build makes no data";
    }

    const sf::Image& Picture(const std::string& sheet)
    {
        auto found = images.find(sheet);
        if (found == images.end())
        {
            sf::Image image;
            const std::string path = std::string(QUARN_ART_STAGE_DIR) + "/" + Sheets().at(sheet).file;
            EXPECT_TRUE(image.loadFromFile(path)) << path;
            found = images.emplace(sheet, image).first;
        }
        return found->second;
    }

    std::map<std::string, sf::Image> images;
};

TEST_F(SheetTest, EverySheetHasItsSize)
{
    for (const auto& [name, info] : Sheets())
    {
        const sf::Image& image = Picture(name);
        EXPECT_EQ(image.getSize().x, info.width) << name;
        EXPECT_EQ(image.getSize().y, info.height) << name;
    }
    EXPECT_EQ(Sheets().size(), 13u);
    EXPECT_EQ(Picture("Victory").getSize(), sf::Vector2u(1024, 768));
}

// The loader accepts exactly the floor types the floor sheet has a row for.
TEST_F(SheetTest, FloorTypesAreTheRowsOfTheFloorSheet)
{
    std::set<int> rows;
    int cellHeight = 0;
    for (const Cell& cell : ShellCells())
        if (cell.sheet == "Floor")
        {
            rows.insert(cell.rect.top);
            cellHeight = cell.rect.height;
        }
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(FloorDetail::NbFloorTypes));
    EXPECT_EQ(Picture("Floor").getSize().y, static_cast<unsigned>(FloorDetail::NbFloorTypes * cellHeight));
}

// Each rectangle the game cuts lies inside its sheet and shows a picture: at
// least a twentieth of its pixels are visible.
TEST_F(SheetTest, EveryCellLiesInsideItsSheetAndIsNotEmpty)
{
    const std::vector<Cell> cells = AllCells();
    ASSERT_GT(cells.size(), 500u);
    for (const Cell& cell : cells)
    {
        const sf::Image& image = Picture(cell.sheet);
        const sf::IntRect& r = cell.rect;
        ASSERT_TRUE(r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 &&
                    static_cast<unsigned>(r.left + r.width) <= image.getSize().x &&
                    static_cast<unsigned>(r.top + r.height) <= image.getSize().y)
            << Describe(cell) << " lies outside " << image.getSize().x << "x" << image.getSize().y;
        int visible = 0;
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width; ++x)
                visible += image.getPixel(x, y).a >= 32 ? 1 : 0;
        EXPECT_GE(visible * 20, r.width * r.height) << Describe(cell) << " is nearly empty";
    }
}

// The only cells that share pixels are those the game means to share.
TEST_F(SheetTest, OnlyTheDocumentedCellsOverlap)
{
    const std::set<std::pair<std::string, std::string>> documented = {
        {"tile.10", "tile.9"},            // the switch strip: pressed down, released up
        {"tile.11", "tile.12"},           // the switch block strip, both ways
        {"tile.22", "tile.24"},           // enemy barrier and border share a strip
        {"item.0", "tile.21"},            // the coin item is cropped from the coin tile
        {"player.wind", "player.wind"},   // the wheel cells overlap by one row
        {"scenery.1", "scenery.9"},       // corners of the packed scenery sheet
        {"scenery.6", "scenery.9"},
        {"scenery.11", "scenery.12"},
        {"scenery.24", "scenery.25"},     // one cell origin, two heights
        {"hud.energyplate", "hud.plate"}, // the 10-pixel clamp
    };
    const std::vector<Cell> cells = AllCells();
    std::set<std::pair<std::string, std::string>> found;
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
        {
            const Cell& a = cells[i];
            const Cell& b = cells[j];
            if (a.sheet != b.sheet || !Intersect(a.rect, b.rect) || (a.key == b.key && a.rect == b.rect))
                continue;
            found.insert(a.key < b.key ? std::make_pair(a.key, b.key) : std::make_pair(b.key, a.key));
        }
    EXPECT_EQ(found, documented);
}

// Every animated strip is drawn in full: each tile type, enemy, weapon, item,
// lift and scenery kind and every player pose has a cell of its own.
TEST_F(SheetTest, EveryKindHasItsCells)
{
    std::map<std::string, int> steps;
    for (const Cell& cell : AllCells())
        ++steps[cell.key];
    for (int t : {1, 2, 3, 4, 5, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23})
        EXPECT_GT(steps["tile." + std::to_string(t)], 0) << t;
    EXPECT_EQ(steps["tile.21"], 13);      // the coin
    EXPECT_EQ(steps["tile.212"], 12);     // lava
    EXPECT_EQ(steps["tile.177"], 7);      // crumbling
    EXPECT_EQ(steps["tile.14"], 5);       // the bomb, its static step among them
    EXPECT_EQ(steps["item.0"], 13);
    EXPECT_EQ(steps["enemy.0"], 5);       // four steps and the cell in the air
    EXPECT_EQ(steps["enemy.11"], 7);      // hanging, then the crash
    EXPECT_EQ(steps["player.3"], 8);
    EXPECT_EQ(steps["player.wind"], 14);
    EXPECT_EQ(steps["scenery.15"], 5);
    for (int k = 0; k < 43; ++k)
        EXPECT_GT(steps["scenery." + std::to_string(k)], 0) << k;
    for (int k = 0; k < 19; ++k)
        EXPECT_GT(steps["enemy." + std::to_string(k)], 0) << k;
    for (int k = 1; k < 12; ++k)
        EXPECT_EQ(steps["item." + std::to_string(k)], 1) << k;
    EXPECT_EQ(steps["hud.symbol"], 10);
}

// The backgrounds are drawn repeated and smoothed: opaque, the right edge runs
// on into the left one, and the bottom row into the top one (smoothing blends
// them at the screen's top and bottom edges).
TEST_F(SheetTest, BackgroundsAreOpaqueAndSeamless)
{
    const auto difference = [](sf::Color a, sf::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (const char* name : {"Background1", "Background2", "Background3"})
    {
        const sf::Image& image = Picture(name);
        const sf::Vector2u size = image.getSize();
        ASSERT_GE(size.x, 256u);
        ASSERT_GE(size.y, 192u);
        long sideways = 0;
        for (unsigned y = 0; y < size.y; ++y)
        {
            for (unsigned x = 0; x < size.x; ++x)
                ASSERT_EQ(image.getPixel(x, y).a, 255) << name << " at " << x << ", " << y;
            sideways += difference(image.getPixel(0, y), image.getPixel(size.x - 1, y));
        }
        EXPECT_LT(sideways / static_cast<long>(size.y), 30) << name << " does not wrap around sideways";
        long upright = 0;
        int worst = 0;
        for (unsigned x = 0; x < size.x; ++x)
        {
            const int step = difference(image.getPixel(x, 0), image.getPixel(x, size.y - 1));
            upright += step;
            worst = std::max(worst, step);
        }
        EXPECT_LT(upright / static_cast<long>(size.x), 12) << name << " does not wrap around from bottom to top";
        EXPECT_LT(worst, 60) << name << " has a seam between its bottom and top rows";
    }
}

// The particle shapes are white or grey: the tables give the colour.
TEST_F(SheetTest, ParticlesAreGrey)
{
    const sf::Image& image = Picture("Particles");
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
        {
            const sf::Color c = image.getPixel(x, y);
            if (c.a > 0)
            {
                EXPECT_TRUE(std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2) << x << ", " << y;
            }
        }
}
} // namespace

namespace
{
std::vector<Cell> CellsOf(const std::string& key)
{
    std::vector<Cell> found;
    for (const Cell& cell : AllCells())
        if (cell.key == key)
            found.push_back(cell);
    return found;
}
}

// Sprites are drawn smoothed: a picture that runs into its cell's edge shows
// the cut. The fire imp's flame and the salamander's snout stay clear of it
// in every step.
TEST_F(SheetTest, VolcanoCreaturesKeepClearOfTheirCellEdges)
{
    for (const char* key : {"enemy.6", "enemy.7"})
    {
        const std::vector<Cell> cells = CellsOf(key);
        ASSERT_FALSE(cells.empty()) << key;
        for (const Cell& cell : cells)
        {
            const sf::Image& image = Picture(cell.sheet);
            const sf::IntRect r = cell.rect;
            for (int y = r.top; y < r.top + r.height; ++y)
                for (int x = r.left; x < r.left + r.width; ++x)
                {
                    const bool edge = x == r.left || y == r.top || x == r.left + r.width - 1 || y == r.top + r.height - 1;
                    if (edge)
                    {
                        EXPECT_EQ(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a, 0)
                            << Describe(cell) << " touches its edge at " << x - r.left << ", " << y - r.top;
                    }
                }
        }
    }
}

// The ember is only 8 by 6 pixels: to be seen at all it must fill most of its
// cell, and keep a good part of it even with its wings at their narrowest.
TEST_F(SheetTest, TheEmberFillsItsSmallCell)
{
    const std::vector<Cell> cells = CellsOf("scenery.15");
    ASSERT_FALSE(cells.empty());
    int total = 0;
    for (const Cell& cell : cells)
    {
        const sf::Image& image = Picture(cell.sheet);
        int solid = 0;
        for (int y = cell.rect.top; y < cell.rect.top + cell.rect.height; ++y)
            for (int x = cell.rect.left; x < cell.rect.left + cell.rect.width; ++x)
                solid += image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).a >= 160;
        EXPECT_GE(3 * solid, cell.rect.width * cell.rect.height) << Describe(cell);
        total += solid;
    }
    const int area = cells.front().rect.width * cells.front().rect.height;
    EXPECT_GE(2 * total, area * static_cast<int>(cells.size())) << "the ember fills too little of its cell";
}

// Blocks of one material side by side are drawn without smoothing between
// them, so each material must run on from its right edge into its left one,
// and from its bottom into its top: a wall of equal blocks is one surface.
TEST_F(SheetTest, EqualBlocksJoinWithoutSeams)
{
    const sf::Image& image = Picture("NormalTiles");
    const auto difference = [&](int x0, int y0, int x1, int y1) {
        const sf::Color a = image.getPixel(static_cast<unsigned>(x0), static_cast<unsigned>(y0));
        const sf::Color b = image.getPixel(static_cast<unsigned>(x1), static_cast<unsigned>(y1));
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    for (int type = 100; type <= 125; ++type)
    {
        const std::vector<Cell> cells = CellsOf("tile." + std::to_string(type));
        if (cells.empty())
            continue;
        const sf::IntRect r = cells.front().rect;
        const int right = r.left + r.width - 1;
        const int bottom = r.top + r.height - 1;
        long inside = 0, sideways = 0, upright = 0;
        for (int i = 0; i < r.height; ++i)
        {
            sideways += difference(right, r.top + i, r.left, r.top + i);
            for (int x = r.left; x < right; ++x)
                inside += difference(x, r.top + i, x + 1, r.top + i);
        }
        for (int x = r.left; x < r.left + r.width; ++x)
            upright += difference(x, bottom, x, r.top);
        const double inner = static_cast<double>(inside) / (r.height * (r.width - 1));
        const double across = static_cast<double>(sideways) / r.height;
        const double down = static_cast<double>(upright) / r.width;
        // The laboratory's plates, panels, glass and grates are framed one by one.
        const bool framed = (type >= 118 && type <= 121) || type == 124 || type == 125;
        if (!framed)
        {
            EXPECT_LE(across, 1.5 * inner + 10.0) << "tile " << type << " shows a seam between equal blocks side by side";
        }
        // Grass, moss and ash have a top, bricks and planks their courses.
        const std::set<int> layered = {100, 102, 103, 104, 107, 112, 115, 117};
        if (!framed && layered.count(type) == 0)
        {
            EXPECT_LE(down, 1.5 * inner + 10.0) << "tile " << type << " shows a seam between equal blocks one above the other";
        }
    }
}

namespace
{
// The brightness of a pixel, the mean of its three channels.
double Brightness(sf::Color c)
{
    return (c.r + c.g + c.b) / 3.0;
}

// A block's brightness, row by row, as a 36 by 36 grid.
using BlockPicture = std::vector<std::vector<double>>;

BlockPicture BrightnessOf(const sf::Image& sheet, const sf::IntRect& cell)
{
    BlockPicture b(static_cast<std::size_t>(cell.height), std::vector<double>(static_cast<std::size_t>(cell.width)));
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                Brightness(sheet.getPixel(static_cast<unsigned>(cell.left + x), static_cast<unsigned>(cell.top + y)));
    return b;
}

double Median(const BlockPicture& b)
{
    std::vector<double> all;
    for (const auto& row : b)
        all.insert(all.end(), row.begin(), row.end());
    std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
    return all[all.size() / 2];
}

// The largest extent, across or down, of one mark of the block: a patch of
// neighbouring pixels (diagonals included) that stand out from the block's
// median by more than the threshold. The block repeats in a wall, so a mark
// runs on across its edges into the next block.
int LargestMark(const BlockPicture& b, double threshold)
{
    const int size = static_cast<int>(b.size());
    const double median = Median(b);
    const auto marked = [&](int x, int y) {
        const int wx = ((x % size) + size) % size;
        const int wy = ((y % size) + size) % size;
        return std::abs(b[static_cast<std::size_t>(wy)][static_cast<std::size_t>(wx)] - median) > threshold;
    };
    // A wall of three by three blocks, searched from the pixels of the middle one.
    const int wall = 3 * size;
    std::vector<char> seen(static_cast<std::size_t>(wall * wall), 0);
    int largest = 0;
    for (int sy = size; sy < 2 * size; ++sy)
        for (int sx = size; sx < 2 * size; ++sx)
        {
            if (!marked(sx, sy) || seen[static_cast<std::size_t>(sy * wall + sx)])
                continue;
            int left = sx, right = sx, top = sy, bottom = sy;
            std::vector<std::pair<int, int>> open = {{sx, sy}};
            seen[static_cast<std::size_t>(sy * wall + sx)] = 1;
            while (!open.empty())
            {
                const auto [x, y] = open.back();
                open.pop_back();
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= wall || ny >= wall || seen[static_cast<std::size_t>(ny * wall + nx)] ||
                            !marked(nx, ny))
                            continue;
                        seen[static_cast<std::size_t>(ny * wall + nx)] = 1;
                        open.emplace_back(nx, ny);
                    }
            }
            largest = std::max({largest, right - left + 1, bottom - top + 1});
        }
    return largest;
}

// Materials that are one even surface: no courses, frames or strata, so a
// wall of them must not show the 36-pixel grid of its blocks.
struct EvenMaterial
{
    int type;
    const char* name;
};
const EvenMaterial EvenMaterials[] = {{101, "earth"}, {109, "basalt"}, {123, "concrete"}};

sf::IntRect BlockCell(int type)
{
    const std::vector<Cell> cells = CellsOf("tile." + std::to_string(type));
    EXPECT_FALSE(cells.empty()) << type;
    return cells.empty() ? sf::IntRect() : cells.front().rect;
}
}

// A line along a whole row or column of a block shows as a stripe every 36
// pixels across a wall of it: every row and every column of an even material
// keeps to the block's mean brightness.
TEST_F(SheetTest, EvenMaterialsShowNoStripesAcrossAWall)
{
    const sf::Image& image = Picture("NormalTiles");
    for (const EvenMaterial& material : EvenMaterials)
    {
        const BlockPicture b = BrightnessOf(image, BlockCell(material.type));
        const std::size_t size = b.size();
        ASSERT_EQ(size, 36u);
        double mean = 0.0;
        std::vector<double> rows(size, 0.0), columns(size, 0.0);
        for (std::size_t y = 0; y < size; ++y)
            for (std::size_t x = 0; x < size; ++x)
            {
                rows[y] += b[y][x] / static_cast<double>(size);
                columns[x] += b[y][x] / static_cast<double>(size);
                mean += b[y][x] / static_cast<double>(size * size);
            }
        std::size_t row = 0, column = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            row = std::abs(rows[i] - mean) > std::abs(rows[row] - mean) ? i : row;
            column = std::abs(columns[i] - mean) > std::abs(columns[column] - mean) ? i : column;
        }
        EXPECT_NEAR(rows[row], mean, 6.0) << material.name << " shows a stripe along row " << row;
        EXPECT_NEAR(columns[column], mean, 6.0) << material.name << " shows a stripe along column " << column;
    }
}

// A single crack or streak is seen again in every block of a wall, and the
// wall turns into wallpaper. Even materials are made of small marks only: none
// reaches across more than a quarter of the block (earth's pebbles and roots
// are about 8 pixels long).
TEST_F(SheetTest, EvenMaterialsRepeatNoMarkThatCatchesTheEye)
{
    const sf::Image& image = Picture("NormalTiles");
    for (const EvenMaterial& material : EvenMaterials)
    {
        const int largest = LargestMark(BrightnessOf(image, BlockCell(material.type)), 10.0);
        EXPECT_LE(largest, 9) << material.name << " has a mark " << largest << " pixels long";
    }
}

// A surface block over its body (the volcano's ash crust over basalt) runs on
// into the block below it: smoothing then has nothing to blend there, and the
// light crust keeps the sharp lower edge of its picture instead of bleeding into
// the rock. The crust itself stays lighter than the rock.
TEST_F(SheetTest, SurfaceBlocksRunOnIntoTheirBody)
{
    struct Layer
    {
        int surface;
        int body;
        const char* name;
    };
    const Layer layers[] = {{115, 109, "ash over basalt"}};
    const sf::Image& image = Picture("NormalTiles");
    for (const Layer& layer : layers)
    {
        const BlockPicture top = BrightnessOf(image, BlockCell(layer.surface));
        const BlockPicture below = BrightnessOf(image, BlockCell(layer.body));
        double step = 0.0, crust = 0.0, body = 0.0;
        for (std::size_t x = 0; x < 36; ++x)
        {
            step += std::abs(top[35][x] - below[0][x]) / 36.0;
            for (std::size_t y = 0; y < 4; ++y)
                crust += top[y][x] / (4.0 * 36.0);
            body += below[18][x] / 36.0;
        }
        EXPECT_LE(step, 6.0) << layer.name << ": the edge between them steps by " << step;
        EXPECT_GE(crust, body + 24.0) << layer.name << ": the crust does not show";
    }
}
