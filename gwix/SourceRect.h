#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

namespace gwix
{
// A rectangle of an image. The image is not owned and must outlive the record.
class SourceRect
{
public:
    SourceRect(const sf::Image& image, const sf::IntRect& textureRect);

    const sf::Image& GetImage() const;
    const sf::IntRect& GetTextureRect() const;
    void SetTextureRect(const sf::IntRect& textureRect);

private:
    const sf::Image* mImage;
    sf::IntRect mTextureRect;
};

// Recreates the destination with the rectangle's size, filled with opaque black,
// and copies the rectangle of the source image into it without blending, so the
// copied pixels keep their own alpha. Parts of the rectangle that lie outside the
// source image stay opaque black; an empty or negative rectangle gives an empty image.
void CopyImage(sf::Image& destination, const SourceRect& source);
}
