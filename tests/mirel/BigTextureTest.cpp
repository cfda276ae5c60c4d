/*
 * Checks that a picture cut into small textures draws the same pixels as one texture, and that
 * data which is no picture fails to load. The picture takes the way through a PNG file, because
 * BigTexture loads from a stream.
 */
#include "mirel/BigSprite.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/FileInputStream.hpp>
#include <SFML/System/MemoryInputStream.hpp>
#include <gtest/gtest.h>

namespace
{
// The channels depend on x, y and their sum, so a shifted or exchanged piece changes the colours.
// The casts wrap: 40 * 7 = 280 becomes 24.
sf::Image MakePattern(unsigned width, unsigned height)
{
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x * 7), static_cast<sf::Uint8>(y * 5),
                                           static_cast<sf::Uint8>((x + y) * 3)));
    return image;
}

sf::Image Render(const sf::Drawable& drawable, sf::Vector2u size)
{
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(size.x, size.y));
    target.clear(sf::Color::Black);
    target.draw(drawable);
    // Without display the texture would not yet hold what was drawn.
    target.display();
    return target.getTexture().copyToImage();
}
}

TEST(BigTexture, SmallPiecesDrawTheSamePixelsAsOneTexture)
{
    const sf::Image picture = MakePattern(70, 45);
    const std::string file = testing::TempDir() + "big_texture_pattern.png";
    ASSERT_TRUE(picture.saveToFile(file));
    sf::FileInputStream stream;
    ASSERT_TRUE(stream.open(file));

    mirel::BigTexture big;
    big.setMaximumPieceSize(16);
    ASSERT_TRUE(big.loadFromStream(stream));
    EXPECT_EQ(big.getSize(), sf::Vector2u(70, 45));
    // 70 / 16 rounds up to 5 columns and 45 / 16 to 3 rows; the last piece is 6 by 13 pixels.
    EXPECT_EQ(big.getPieces().size(), 5u * 3u);

    sf::Texture plain;
    ASSERT_TRUE(plain.loadFromImage(picture));
    // The target is larger than the picture, so pixels drawn past its edge are noticed too.
    const sf::Image expected = Render(sf::Sprite(plain), {80, 50});
    const sf::Image actual = Render(mirel::BigSprite(big), {80, 50});
    for (unsigned y = 0; y < 50; ++y)
        for (unsigned x = 0; x < 80; ++x)
            ASSERT_EQ(actual.getPixel(x, y).toInteger(), expected.getPixel(x, y).toInteger()) << x << "," << y;
}

TEST(BigTexture, GarbageFailsToLoad)
{
    const char garbage[] = "not a picture";
    sf::MemoryInputStream stream;
    stream.open(garbage, sizeof garbage);
    mirel::BigTexture big;
    EXPECT_FALSE(big.loadFromStream(stream));
    EXPECT_TRUE(big.getPieces().empty());
}
