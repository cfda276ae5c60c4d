// The three fragment shaders compile under the test machine's OpenGL (Mesa
// under Xvfb) and do what the drawing expects of them.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <gtest/gtest.h>

#include <string>

namespace
{
std::string ShaderPath(const char* name)
{
    // The leading std::string makes each + join text; "VerticalBlur" becomes the folder followed
    // by "/VerticalBlur.frag".
    return std::string(QUARN_ART_SHADER_DIR) + "/" + name + ".frag";
}

// GoogleTest builds a new fixture for each test, so no test sees the target of another. A failed
// assertion or a skip in SetUp also keeps the test body from running.
class ShaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A render texture brings the OpenGL context the shaders compile in.
        ASSERT_TRUE(target.create(72, 36));
        if (!sf::Shader::isAvailable())
            GTEST_SKIP() << "no shader support on this display";
    }

    // Draws on a cleared target and reads the pixels back. The clear matters where one test
    // renders twice, and pixels the drawable does not cover stay transparent. display must come
    // before the texture is read, since it finishes the drawing.
    sf::Image Render(const sf::Drawable& drawable, const sf::RenderStates& states)
    {
        target.clear(sf::Color::Transparent);
        target.draw(drawable, states);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

TEST_F(ShaderTest, AllThreeCompileAsFragmentShaders)
{
    for (const char* name : {"BilinearTile", "HorizontalBlur", "VerticalBlur"})
    {
        sf::Shader shader;
        // An expectation rather than an assertion, so one shader that fails does not hide the
        // result of the others.
        EXPECT_TRUE(shader.loadFromFile(ShaderPath(name), sf::Shader::Fragment)) << name;
    }
}

// A red block beside a blue one: the red tile stays red in its middle, turns
// towards blue near the shared edge, and not at all near its other edges.
TEST_F(ShaderTest, BilinearTileBlendsTowardsItsNeighbourNearTheEdge)
{
    sf::Image sheetImage;
    sheetImage.create(72, 36, sf::Color::Red);
    // Columns 0 to 35 stay red and columns 36 to 71 turn blue, which makes two tiles of 36 by 36.
    for (unsigned y = 0; y < 36; ++y)
        for (unsigned x = 36; x < 72; ++x)
            sheetImage.setPixel(x, y, sf::Color::Blue);
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(sheetImage));

    sf::Shader shader;
    ASSERT_TRUE(shader.loadFromFile(ShaderPath("BilinearTile"), sf::Shader::Fragment));
    // Tile origins are given as fractions of the sheet: the blue tile starts at 36 / 72 = 0.5.
    const sf::Glsl::Vec2 red(0.f, 0.f), blue(0.5f, 0.f);
    // The tile itself and all neighbours but the eastern one are the red block, so blue can only
    // come in from the east.
    for (const char* name : {"tileSW", "tileS", "tileSE", "tileW", "tileC", "tileNW", "tileN", "tileNE"})
        shader.setUniform(name, red);
    shader.setUniform("tileE", blue);
    shader.setUniform("tileSize", sf::Glsl::Vec2(36.f / 72.f, 36.f / 36.f));

    sf::VertexArray quad(sf::Quads, 4);
    const sf::Vector2f corners[] = {{0, 0}, {36, 0}, {36, 36}, {0, 36}};
    // Texture coordinates are in pixels and equal the positions, so output pixel (x, y) shows
    // sheet pixel (x, y) of the red tile.
    for (int i = 0; i < 4; ++i)
        quad[i] = sf::Vertex(corners[i], sf::Color::White, corners[i]);
    sf::RenderStates states(&sheet);
    states.shader = &shader;
    const sf::Image out = Render(quad, states);

    const sf::Color middle = out.getPixel(18, 18);
    // The last column of the tile, half a pixel from the shared edge, where the mix should be
    // close to even.
    const sf::Color east = out.getPixel(35, 18);
    const sf::Color west = out.getPixel(0, 18);
    EXPECT_EQ(middle, sf::Color::Red);
    EXPECT_EQ(west, sf::Color::Red);
    EXPECT_GT(east.b, 90);
    EXPECT_LT(east.b, 160);
    // Blending only trades red for blue: 130 of red would go with 125 of blue.
    EXPECT_EQ(east.r + east.b, 255);
    EXPECT_EQ(east.a, 255);
}

// The tile's own alpha and the vertex alpha (a fading tile) are kept.
TEST_F(ShaderTest, BilinearTileKeepsTheTileShapeAndAlpha)
{
    sf::Image sheetImage;
    sheetImage.create(36, 36, sf::Color::Green);
    // Rows 0 to 17 become transparent and rows 18 to 35 stay green, giving the tile a shape to
    // keep.
    for (unsigned y = 0; y < 18; ++y)
        for (unsigned x = 0; x < 36; ++x)
            sheetImage.setPixel(x, y, sf::Color::Transparent);
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(sheetImage));
    sf::Shader shader;
    ASSERT_TRUE(shader.loadFromFile(ShaderPath("BilinearTile"), sf::Shader::Fragment));
    // Every neighbour is the tile itself, and it fills the sheet, hence the size of 1 by 1 below.
    for (const char* name : {"tileSW", "tileS", "tileSE", "tileW", "tileC", "tileE", "tileNW", "tileN", "tileNE"})
        shader.setUniform(name, sf::Glsl::Vec2(0.f, 0.f));
    shader.setUniform("tileSize", sf::Glsl::Vec2(1.f, 1.f));

    sf::VertexArray quad(sf::Quads, 4);
    const sf::Vector2f corners[] = {{0, 0}, {36, 0}, {36, 36}, {0, 36}};
    for (int i = 0; i < 4; ++i)
        quad[i] = sf::Vertex(corners[i], sf::Color(255, 255, 255, 128), corners[i]);
    sf::RenderStates states(&sheet);
    states.shader = &shader;
    // The shader's output must land unchanged: alpha blending over the transparent target would
    // scale the green down to about 128 and fail the last check.
    states.blendMode = sf::BlendNone;
    const sf::Image out = Render(quad, states);
    EXPECT_EQ(out.getPixel(10, 5).a, 0);
    // Opaque green times the vertex alpha of 128 gives 128, with 1 allowed for rounding. The next
    // point lies near the bottom edge, where neighbours are blended in.
    EXPECT_NEAR(out.getPixel(18, 20).a, 128, 1);
    EXPECT_NEAR(out.getPixel(10, 34).a, 128, 1);
    EXPECT_EQ(out.getPixel(18, 20).g, 255);
}

// One lit pixel: each pass spreads it along its own axis only, alpha included.
TEST_F(ShaderTest, BlurPassesSpreadAlongTheirAxis)
{
    sf::Image dot;
    dot.create(36, 36, sf::Color::Transparent);
    dot.setPixel(18, 18, sf::Color::White);
    sf::Texture source;
    ASSERT_TRUE(source.loadFromImage(dot));
    sf::Sprite sprite(source);

    for (const bool horizontal : {true, false})
    {
        sf::Shader shader;
        ASSERT_TRUE(shader.loadFromFile(ShaderPath(horizontal ? "HorizontalBlur" : "VerticalBlur"), sf::Shader::Fragment));
        // CurrentTexture stands for the texture of the object being drawn, here the sprite's dot.
        shader.setUniform("source", sf::Shader::CurrentTexture);
        sf::RenderStates states;
        states.shader = &shader;
        // Stores the blurred alpha as the shader returns it, without mixing it with the target.
        states.blendMode = sf::BlendNone;
        const sf::Image out = Render(sprite, states);

        const sf::Color centre = out.getPixel(18, 18);
        // Two pixels from the dot on the blurred axis, then two pixels off on the other axis, then
        // five pixels out, beyond the reach of the kernel.
        const sf::Color along = horizontal ? out.getPixel(20, 18) : out.getPixel(18, 20);
        const sf::Color across = horizontal ? out.getPixel(18, 20) : out.getPixel(20, 18);
        const sf::Color beyond = horizontal ? out.getPixel(23, 18) : out.getPixel(18, 23);
        // The dot must give away part of its alpha, yet remain the strongest pixel.
        EXPECT_LT(centre.a, 255) << horizontal;
        EXPECT_GT(centre.a, along.a) << horizontal;
        EXPECT_GT(along.a, 0) << horizontal;
        EXPECT_EQ(across.a, 0) << horizontal;
        EXPECT_EQ(beyond.a, 0) << horizontal;
        // Compares the pixels four to either side of the dot, 14 and 22, on the blurred axis.
        EXPECT_EQ(out.getPixel(horizontal ? 14 : 18, horizontal ? 18 : 14).a, out.getPixel(horizontal ? 22 : 18, horizontal ? 18 : 22).a)
            << "the kernel is symmetric";
    }
}
} // namespace
