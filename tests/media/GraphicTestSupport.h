#pragma once

#include "support/SfmlPrinters.h"
#include "support/TestFont.h"

#include "media/ResourceManager.h"
#include "pakt/Archive.h"
#include "pakt/TempFolder.h"
#include "world/Globals.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A small world of made-up pictures and shaders for the drawing tests: every
// sheet is one plain colour, so a pixel read back tells which sheet drew it.
namespace graphictest
{
constexpr unsigned WindowWidth = 1024;
constexpr unsigned WindowHeight = 768;

const sf::Color NormalTilesColor(200, 0, 0);
const sf::Color SpecialTilesColor(0, 0, 200);
const sf::Color FloorColor(200, 200, 0);
const sf::Color BackgroundColor(0, 120, 120);
const sf::Color PlayerColor(120, 0, 120);
const sf::Color ObjectColor(0, 200, 200);
const sf::Color ItemColor(250, 130, 0);
const sf::Color SceneryColor(100, 100, 250);
const sf::Color MenuColor(90, 60, 30);
const sf::Color ParticlesColor(255, 255, 255);
// What the test smoothing shader paints.
const sf::Color SmoothedColor(0, 255, 0);

// Paints green, and keeps every uniform the game sets alive.
inline const char* BilinearTileShader()
{
    return "uniform vec2 tileSW; uniform vec2 tileS; uniform vec2 tileSE;\n"
           "uniform vec2 tileW; uniform vec2 tileC; uniform vec2 tileE;\n"
           "uniform vec2 tileNW; uniform vec2 tileN; uniform vec2 tileNE; uniform vec2 tileSize;\n"
           "void main() {\n"
           "  vec2 all = tileSW + tileS + tileSE + tileW + tileC + tileE + tileNW + tileN + tileNE + tileSize;\n"
           "  gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) + vec4(0.0, 0.0, 1e-9 * (all.x + all.y), 0.0);\n"
           "}\n";
}

// The test blur passes copy their source unchanged.
inline const char* CopyShader()
{
    return "uniform sampler2D source;\n"
           "void main() { gl_FragColor = texture2D(source, gl_TexCoord[0].xy); }\n";
}

inline std::string PngBytes(const TempFolder& folder, unsigned width, unsigned height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    const std::string path = folder / "picture.png";
    EXPECT_TRUE(image.saveToFile(path));
    return ReadBytes(path);
}

using Elements = std::vector<std::pair<std::string, std::string>>;

inline void MakeArchive(const TempFolder& folder, const std::string& path, const Elements& elements)
{
    pakt::Archive archive;
    archive.Create(path, ArchivePassword, true);
    int n = 0;
    for (const auto& element : elements)
    {
        const std::string source = folder / ("src/" + std::to_string(n++) + ".bin");
        WriteBytes(source, element.second);
        archive.AddFile(source, element.first);
    }
}

// The made-up graphics archive's elements: the test font, shaders and sheets.
inline Elements StandardGraphics(const TempFolder& f)
{
    const std::string font = ReadBytes(testsupport::TestFontPath);
    EXPECT_FALSE(font.empty()) << "DejaVuSans.ttf missing: install fonts-dejavu-core";
    const std::string background = PngBytes(f, 64, 48, BackgroundColor);
    return {{"Brlnsdb.ttf", font},
            {"Shader/BilinearTile.frag", BilinearTileShader()},
            {"Shader/HorizontalBlur.frag", CopyShader()},
            {"Shader/VerticalBlur.frag", CopyShader()},
            {"Gfx/NormalTiles.png", PngBytes(f, 396, 720, NormalTilesColor)},
            {"Gfx/SpecialTiles.png", PngBytes(f, 360, 360, SpecialTilesColor)},
            {"Gfx/Floor.png", PngBytes(f, 294, 126, FloorColor)},
            {"Gfx/Background1.png", background},
            {"Gfx/Background2.png", background},
            {"Gfx/Background3.png", background},
            {"Gfx/Player.png", PngBytes(f, 256, 256, PlayerColor)},
            {"Gfx/Object.png", PngBytes(f, 512, 512, ObjectColor)},
            {"Gfx/Item.png", PngBytes(f, 256, 256, ItemColor)},
            {"Gfx/Scenery.png", PngBytes(f, 512, 512, SceneryColor)},
            {"Gfx/Menu.png", PngBytes(f, 400, 200, MenuColor)},
            {"Gfx/Particles.png", PngBytes(f, 128, 64, ParticlesColor)}};
}

// Replaces the element of that name, or drops it when bytes is null.
inline void Replace(Elements& elements, const std::string& name, const std::string* bytes)
{
    for (auto it = elements.begin(); it != elements.end(); ++it)
        if (it->first == name)
        {
            if (bytes)
                it->second = *bytes;
            else
                elements.erase(it);
            return;
        }
}

// A folder with the three resource archives, the graphics one holding elements.
inline std::unique_ptr<TempFolder> MakeDataFolder(const std::function<void(const TempFolder&, Elements&)>& edit)
{
    auto made = std::make_unique<TempFolder>();
    const TempFolder& f = *made;
    Elements graphics = StandardGraphics(f);
    edit(f, graphics);
    MakeArchive(f, f / "Resources2.qrn", graphics);
    MakeArchive(f, f / "Resources1.qrn", {});
    MakeArchive(f, f / "Resources3.qrn", {});
    return made;
}

// The made-up resource archives, written once per test program.
inline const TempFolder& DataFolder()
{
    static const std::unique_ptr<TempFolder> folder = MakeDataFolder([](const TempFolder&, Elements&) {});
    return *folder;
}

// One resource manager for the whole test program.
inline ResourceManager& Resources()
{
    static ResourceManager manager(DataFolder().Path().string());
    return manager;
}

inline sf::RenderWindow& Window()
{
    static sf::RenderWindow window(sf::VideoMode(WindowWidth, WindowHeight), "graphics tests", sf::Style::None);
    return window;
}

// The window's back buffer, read before display.
inline sf::Image ReadBack(sf::RenderWindow& window)
{
    sf::Texture texture;
    const sf::Vector2u size = window.getSize();
    EXPECT_TRUE(texture.create(size.x, size.y));
    texture.update(window);
    return texture.copyToImage();
}

inline bool SameColor(sf::Color a, sf::Color b, int tolerance = 2)
{
    auto near = [&](sf::Uint8 x, sf::Uint8 y) { return std::abs(int(x) - int(y)) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}
}
