/*
 * Cuts a decoded picture into a row-by-row grid of textures, each stored with its offset so that a
 * drawer can put the picture together again. The piece size is read only during a load, and
 * smoothing reaches only the pieces held at that moment, so set the first before loading and the
 * second after.
 */
#include "mirel/BigTexture.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>

namespace mirel
{
BigTexture::BigTexture() : m_pieceSize(0), m_size(0, 0)
{
}

bool BigTexture::loadFromStream(sf::InputStream& stream)
{
    sf::Image image;
    if (!image.loadFromStream(stream))
        return false;
    return loadFromImage(image);
}

bool BigTexture::loadFromImage(const sf::Image& image)
{
    const unsigned int pieceSize = m_pieceSize ? m_pieceSize : sf::Texture::getMaximumSize();
    const sf::Vector2u size = image.getSize();
    std::vector<Piece> pieces;
    for (unsigned int top = 0; top < size.y; top += pieceSize)
    {
        for (unsigned int left = 0; left < size.x; left += pieceSize)
        {
            // The last column and row take what is left: 5000 x 3000 in pieces of 2048 gives
            // widths 2048, 2048, 904 and heights 2048, 952.
            const unsigned int width = std::min(pieceSize, size.x - left);
            const unsigned int height = std::min(pieceSize, size.y - top);
            auto texture = std::make_unique<sf::Texture>();
            const sf::IntRect area(static_cast<int>(left), static_cast<int>(top),
                                   static_cast<int>(width), static_cast<int>(height));
            if (!texture->loadFromImage(image, area))
                return false;
            pieces.push_back(Piece{sf::Vector2u(left, top), std::move(texture)});
        }
    }
    // Replaced only once each piece has loaded, so a failed load keeps the old picture.
    m_pieces = std::move(pieces);
    m_size = size;
    return true;
}

void BigTexture::setMaximumPieceSize(unsigned int size)
{
    m_pieceSize = size;
}

void BigTexture::setSmooth(bool smooth)
{
    for (Piece& piece : m_pieces)
        piece.texture->setSmooth(smooth);
}

sf::Vector2u BigTexture::getSize() const
{
    return m_size;
}

const std::vector<BigTexture::Piece>& BigTexture::getPieces() const
{
    return m_pieces;
}
}
