#include "GraphicTestSupport.h"

#include "media/GlowEffect.h"
#include "media/GraphicManager.h"
#include "world/Tilemap.h"

#include <SFML/Graphics/RectangleShape.hpp>

using namespace graphictest;

namespace
{
const Tile::TileType RedBlock = static_cast<Tile::TileType>(100);
const Tile::TileType BlueBlock = static_cast<Tile::TileType>(101);
const Tile::TileType GlowingBlock = static_cast<Tile::TileType>(110);

// The game's own shader sources, beside the tests in the source tree.
std::string GameShader(const std::string& name)
{
    const std::string here = __FILE__;
    const std::string root = here.substr(0, here.rfind("/tests/media/"));
    const std::string source = ReadBytes(root + "/data/shaders/" + name);
    EXPECT_FALSE(source.empty()) << name << " not found in the source tree";
    return source;
}

// A normal tile sheet whose first cell is red and the one below it blue.
std::string TwoColourSheet(const TempFolder& f)
{
    sf::Image image;
    image.create(396, 720, sf::Color(255, 0, 0));
    for (unsigned x = 0; x < 36; ++x)
        for (unsigned y = 36; y < 72; ++y)
            image.setPixel(x, y, sf::Color(0, 0, 255));
    const std::string path = f / "sheet.png";
    EXPECT_TRUE(image.saveToFile(path));
    return ReadBytes(path);
}

ResourceManager& WithoutShaders()
{
    static const std::unique_ptr<TempFolder> folder = MakeDataFolder([](const TempFolder&, Elements& e) {
        Replace(e, "Shader/BilinearTile.frag", nullptr);
        Replace(e, "Shader/HorizontalBlur.frag", nullptr);
        Replace(e, "Shader/VerticalBlur.frag", nullptr);
    });
    static ResourceManager manager(folder->Path().string());
    return manager;
}

ResourceManager& WithGameShaders()
{
    static const std::unique_ptr<TempFolder> folder = MakeDataFolder([](const TempFolder& f, Elements& e) {
        const std::string tile = GameShader("BilinearTile.frag");
        const std::string horizontal = GameShader("HorizontalBlur.frag");
        const std::string vertical = GameShader("VerticalBlur.frag");
        const std::string sheet = TwoColourSheet(f);
        Replace(e, "Shader/BilinearTile.frag", &tile);
        Replace(e, "Shader/HorizontalBlur.frag", &horizontal);
        Replace(e, "Shader/VerticalBlur.frag", &vertical);
        Replace(e, "Gfx/NormalTiles.png", &sheet);
    });
    static ResourceManager manager(folder->Path().string());
    return manager;
}

void Put(Tilemap& map, unsigned x, unsigned y, Tile::TileType type)
{
    map.At(x, y).SetType(type, TileInit::Initial);
}

// The whole map drawn onto black, every tile smoothed where it may be.
sf::Image DrawSmoothed(ResourceManager& resources, const Tilemap& map)
{
    sf::RenderWindow& window = Window();
    GraphicManager manager(resources, window);
    EXPECT_TRUE(manager.AreShadersAvailable());
    manager.ResetView();
    window.clear(sf::Color::Black);
    for (unsigned x = 0; x < map.GetWidth(); ++x)
        for (unsigned y = 0; y < map.GetHeight(); ++y)
            manager.Draw(map, TileCoord(x, y), true);
    return ReadBack(window);
}

// Writes the ten uniforms into the pixels: each 3-pixel strip of a tile shows one
// of them, in neighbourhood order and then tileSize, as (x, y) in red and green.
const char* UniformWritingShader()
{
    return "uniform vec2 tileSW; uniform vec2 tileS; uniform vec2 tileSE;\n"
           "uniform vec2 tileW; uniform vec2 tileC; uniform vec2 tileE;\n"
           "uniform vec2 tileNW; uniform vec2 tileN; uniform vec2 tileNE; uniform vec2 tileSize;\n"
           "void main() {\n"
           "  float strip = floor(mod(gl_FragCoord.x, 36.0) / 3.0);\n"
           "  vec2 v = vec2(1.0);\n"
           "  if (strip < 0.5) v = tileSW; else if (strip < 1.5) v = tileS; else if (strip < 2.5) v = tileSE;\n"
           "  else if (strip < 3.5) v = tileW; else if (strip < 4.5) v = tileC; else if (strip < 5.5) v = tileE;\n"
           "  else if (strip < 6.5) v = tileNW; else if (strip < 7.5) v = tileN; else if (strip < 8.5) v = tileNE;\n"
           "  else if (strip < 9.5) v = tileSize;\n"
           "  gl_FragColor = vec4(v, 0.0, 1.0);\n"
           "}\n";
}

ResourceManager& WithUniformWriter()
{
    static const std::unique_ptr<TempFolder> folder = MakeDataFolder([](const TempFolder&, Elements& e) {
        const std::string writer = UniformWritingShader();
        Replace(e, "Shader/BilinearTile.frag", &writer);
    });
    static ResourceManager manager(folder->Path().string());
    return manager;
}

// Test cells of two colours in a sheet of the game's size (396 by 720): a grass
// block with its top rows green over red, an earth block whose two columns at
// its left edge are blue and the rest green, and the left slope cut from the
// grass block (clear above its diagonal).
const sf::Color GrassTop(0, 200, 0);
const sf::Color GrassBody(200, 0, 0);
const sf::Color EarthEdge(0, 0, 200);
const sf::Color EarthBody(0, 200, 0);
const Tile::TileType Grass = static_cast<Tile::TileType>(100);
const Tile::TileType Earth = static_cast<Tile::TileType>(101);
const Tile::TileType GrassSlope = static_cast<Tile::TileType>(128);
constexpr unsigned GrassTopRows = 6;
constexpr unsigned EarthEdgeColumns = 2;

sf::Image TestCellSheet()
{
    sf::Image image;
    image.create(396, 720, sf::Color(60, 60, 60));
    for (unsigned y = 0; y < 36; ++y)
        for (unsigned x = 0; x < 36; ++x)
        {
            const sf::Color grass = y < GrassTopRows ? GrassTop : GrassBody;
            image.setPixel(x, y, grass);
            image.setPixel(x, 36 + y, x < EarthEdgeColumns ? EarthEdge : EarthBody);
            image.setPixel(72 + x, y, x + y >= 35 ? grass : sf::Color::Transparent);
        }
    return image;
}

ResourceManager& WithTestCells()
{
    static const std::unique_ptr<TempFolder> folder = MakeDataFolder([](const TempFolder& f, Elements& e) {
        const std::string tile = GameShader("BilinearTile.frag");
        const std::string path = f / "cells.png";
        EXPECT_TRUE(TestCellSheet().saveToFile(path));
        const std::string sheet = ReadBytes(path);
        Replace(e, "Shader/BilinearTile.frag", &tile);
        Replace(e, "Gfx/NormalTiles.png", &sheet);
    });
    static ResourceManager manager(folder->Path().string());
    return manager;
}

// How the tile's cell looks drawn plainly onto black.
sf::Color PlainTexel(const sf::Image& sheet, Tile::TileType type, unsigned x, unsigned y)
{
    const sf::IntRect cell = GetTextureRect(Tile(type), false, false);
    const sf::Color texel = sheet.getPixel(static_cast<unsigned>(cell.left) + x, static_cast<unsigned>(cell.top) + y);
    return texel.a == 0 ? sf::Color::Black : texel;
}
}

TEST(GraphicShaderTest, WithoutShadersNothingIsSmoothedAndNothingGlows)
{
    ResourceManager& resources = WithoutShaders();
    std::vector<std::string> logged;
    resources.SetLogger([&](const std::string& line) { logged.push_back(line); });
    sf::RenderWindow& window = Window();
    GraphicManager manager(resources, window);
    EXPECT_FALSE(manager.AreShadersAvailable());
    EXPECT_FALSE(logged.empty());

    Tilemap map(8, 8);
    Put(map, 1, 1, RedBlock);
    Put(map, 2, 1, RedBlock);
    Put(map, 4, 4, GlowingBlock);
    manager.ResetView();
    window.clear(sf::Color::Black);
    manager.Draw(map, TileCoord(1, 1), true);
    EXPECT_EQ(ReadBack(window).getPixel(54, 54), NormalTilesColor);

    window.clear(sf::Color::Black);
    manager.PrepareGlowEffect();
    manager.ApplyTileGlow(map, {TileCoord(4, 4)});
    manager.DrawGlowEffect();
    EXPECT_EQ(ReadBack(window).getPixel(4 * 36 + 18, 4 * 36 + 18), sf::Color::Black);
}

TEST(GraphicShaderTest, GameSmoothingShaderBlendsTowardsTheNeighbour)
{
    sf::RenderWindow& window = Window();
    GraphicManager manager(WithGameShaders(), window);
    ASSERT_TRUE(manager.AreShadersAvailable());
    Tilemap map(8, 8);
    Put(map, 1, 1, RedBlock);
    Put(map, 2, 1, BlueBlock);
    manager.ResetView();
    window.clear(sf::Color::Black);
    manager.Draw(map, TileCoord(1, 1), true);
    const sf::Image frame = ReadBack(window);
    // The middle keeps the tile's own colour, and so does the edge without a neighbour.
    EXPECT_TRUE(SameColor(frame.getPixel(54, 54), sf::Color(255, 0, 0), 8));
    EXPECT_TRUE(SameColor(frame.getPixel(36, 54), sf::Color(255, 0, 0), 8));
    // Towards the blue neighbour both colours mix.
    const sf::Color edge = frame.getPixel(71, 54);
    EXPECT_GT(edge.r, 60);
    EXPECT_GT(edge.b, 60);
}

TEST(GraphicShaderTest, GameBlurSpreadsTheGlow)
{
    sf::RenderWindow& window = Window();
    ResourceManager& resources = WithGameShaders();
    ASSERT_TRUE(resources.TryLoadShaders());
    GlowEffect glow(resources, window.getSize());
    const sf::View view = window.getDefaultView();
    glow.Clear();
    glow.SetView(view);
    sf::RectangleShape spot({16.f, 16.f});
    spot.setPosition(496.f, 376.f);
    glow.Draw(spot, sf::RenderStates::Default);

    window.setView(view);
    window.clear(sf::Color::Black);
    window.draw(glow.ComputeSprite(view), sf::RenderStates(sf::BlendAdd));
    const sf::Image frame = ReadBack(window);
    const sf::Color centre = frame.getPixel(504, 384);
    const sf::Color near = frame.getPixel(504, 400);
    const sf::Color far = frame.getPixel(504, 500);
    EXPECT_GT(centre.r, near.r);
    EXPECT_GT(near.r, 0);
    EXPECT_EQ(far, sf::Color::Black);
}

// The ten uniforms carry the cells the drawing promises: the neighbours
// unslopified (a right slope as its block), the centre slope as drawn, the row
// above under the S names, all normalised by the sheet's size.
TEST(GraphicShaderTest, TheTenUniformsCarryTheNeighbourCells)
{
    Tilemap map(6, 6);
    const unsigned cx = 2, cy = 2;
    const int around[3][3] = {{101, 102, 103}, {105, 128, 146}, {106, 107, 108}};
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx)
            Put(map, cx - 1 + dx, cy - 1 + dy, static_cast<Tile::TileType>(around[dy][dx]));
    const sf::Image frame = DrawSmoothed(WithUniformWriter(), map);

    // (column, row) of each cell in the 11 by 20 cells of the sheet; 146 is the right slope of 104.
    const float cells[9][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 5}, {2, 0}, {0, 4}, {0, 6}, {0, 7}, {0, 8}};
    const char* names[10] = {"tileSW", "tileS", "tileSE", "tileW", "tileC", "tileE", "tileNW", "tileN", "tileNE", "tileSize"};
    for (unsigned i = 0; i < 10; ++i)
    {
        const float x = i < 9 ? cells[i][0] : 1.f;
        const float y = i < 9 ? cells[i][1] : 1.f;
        const sf::Color written = frame.getPixel(cx * 36 + 3 * i + 1, cy * 36 + 18);
        EXPECT_NEAR(written.r, x * 36.f / 396.f * 255.f, 1.0) << names[i];
        EXPECT_NEAR(written.g, y * 36.f / 720.f * 255.f, 1.0) << names[i];
    }
}

// Air above and neighbours of the tile's own material, slopes cut from it
// included, leave every tile exactly as its cell: the grass top stays green,
// and no tile blends with its own opposite edge or mirrors its neighbour.
TEST(GraphicShaderTest, AirAndEqualNeighboursLeaveThePlainTile)
{
    Tilemap map(9, 7);
    Put(map, 1, 2, GrassSlope);
    for (unsigned x = 2; x < 7; ++x)
        for (unsigned y = 2; y < 5; ++y)
            Put(map, x, y, Grass);
    const sf::Image frame = DrawSmoothed(WithTestCells(), map);
    const sf::Image sheet = TestCellSheet();
    for (unsigned tx = 1; tx < 7; ++tx)
        for (unsigned ty = 2; ty < 5; ++ty)
        {
            const Tile::TileType type = map.At(tx, ty).GetType();
            if (type == Tile::Empty)
                continue;
            int differing = 0;
            for (unsigned y = 0; y < 36; ++y)
                for (unsigned x = 0; x < 36; ++x)
                    if (!SameColor(frame.getPixel(tx * 36 + x, ty * 36 + y), PlainTexel(sheet, type, x, y)))
                        ++differing;
            EXPECT_EQ(differing, 0) << "tile " << tx << "," << ty;
        }
}

// Grass beside earth: both sides of the shared edge reach the same mix, and the
// grass takes only the earth's edge column (blue), never the green inside that
// a mirrored or wrapped sample would bring. Away from the edge it stays plain.
TEST(GraphicShaderTest, DifferentMaterialsMeetWithoutMirroringOrBleeding)
{
    Tilemap map(6, 5);
    Put(map, 1, 2, Grass);
    Put(map, 2, 2, Earth);
    const sf::Image frame = DrawSmoothed(WithTestCells(), map);
    for (unsigned y = 2 * 36 + 12; y < 2 * 36 + 24; ++y)
    {
        for (unsigned x = 36; x < 72; ++x)
        {
            const sf::Color c = frame.getPixel(x, y);
            EXPECT_LE(c.g, 2) << "earth's inside shows in the grass at " << x << "," << y;
            if (x < 36 + 18)
            {
                EXPECT_TRUE(SameColor(c, GrassBody)) << x << "," << y;
            }
        }
        const sf::Color grassSide = frame.getPixel(71, y);
        const sf::Color earthSide = frame.getPixel(72, y);
        EXPECT_GT(grassSide.b, 80);
        EXPECT_TRUE(SameColor(grassSide, earthSide, 8)) << "a seam at row " << y;
        // The earth takes the grass's red edge only near the edge.
        EXPECT_GT(earthSide.r, 80);
        EXPECT_TRUE(SameColor(frame.getPixel(72 + 24, y), EarthBody)) << y;
    }
}
