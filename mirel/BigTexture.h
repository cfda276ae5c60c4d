#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/InputStream.hpp>
#include <SFML/System/Vector2.hpp>
#include <memory>
#include <vector>

namespace mirel
{
// A picture that may be larger than the graphics card's largest texture: it is
// held as a grid of textures, none larger than the piece size.
class BigTexture
{
public:
    struct Piece
    {
        sf::Vector2u offset;  // top left corner of the piece within the picture
        std::unique_ptr<sf::Texture> texture;
    };

    BigTexture();

    // Loads a picture in any format SFML reads; false on failure.
    bool loadFromStream(sf::InputStream& stream);
    bool loadFromImage(const sf::Image& image);

    // Pieces are cut at most this large (default: the card's maximum texture size).
    void setMaximumPieceSize(unsigned int size);

    void setSmooth(bool smooth);
    sf::Vector2u getSize() const;
    const std::vector<Piece>& getPieces() const;

private:
    unsigned int m_pieceSize;
    sf::Vector2u m_size;
    std::vector<Piece> m_pieces;
};
}
