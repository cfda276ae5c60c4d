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
