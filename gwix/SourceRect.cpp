#include "gwix/SourceRect.h"

namespace gwix
{
SourceRect::SourceRect(const sf::Image& image, const sf::IntRect& textureRect)
    : mImage(&image), mTextureRect(textureRect)
{
}

const sf::Image& SourceRect::GetImage() const
{
    return *mImage;
}

const sf::IntRect& SourceRect::GetTextureRect() const
{
    return mTextureRect;
}

void SourceRect::SetTextureRect(const sf::IntRect& textureRect)
{
    mTextureRect = textureRect;
}

void CopyImage(sf::Image& destination, const SourceRect& source)
{
    const sf::IntRect& rect = source.GetTextureRect();
    if (rect.width <= 0 || rect.height <= 0)
    {
        destination = sf::Image();
        return;
    }
    destination.create(static_cast<unsigned int>(rect.width), static_cast<unsigned int>(rect.height),
                       sf::Color(0, 0, 0, 255));

    // sf::Image::copy does not clip a rectangle that reaches past the source's
    // right or lower edge (it reads beyond the pixels), so only the part that
    // lies inside the source is handed to it.
    const sf::Image& image = source.GetImage();
    const sf::Vector2u imageSize = image.getSize();
    const sf::IntRect imageRect(0, 0, static_cast<int>(imageSize.x), static_cast<int>(imageSize.y));
    sf::IntRect inside;
    if (!rect.intersects(imageRect, inside))
        return;
    destination.copy(image, static_cast<unsigned int>(inside.left - rect.left),
                     static_cast<unsigned int>(inside.top - rect.top), inside, false);
}
}
