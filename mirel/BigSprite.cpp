/*
 * Draws a BigTexture through one temporary sprite per piece; until a texture is set, drawing does
 * nothing.
 */
#include "mirel/BigSprite.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>

namespace mirel
{
BigSprite::BigSprite() : m_texture(nullptr)
{
}

BigSprite::BigSprite(const BigTexture& texture) : m_texture(&texture)
{
}

void BigSprite::setTexture(const BigTexture& texture)
{
    m_texture = &texture;
}

void BigSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!m_texture)
        return;
    // Combined before the loop, so each piece's offset is moved, rotated and scaled with the whole
    // and the grid stays aligned.
    states.transform *= getTransform();
    for (const BigTexture::Piece& piece : m_texture->getPieces())
    {
        sf::Sprite sprite(*piece.texture);
        sprite.setPosition(static_cast<float>(piece.offset.x), static_cast<float>(piece.offset.y));
        target.draw(sprite, states);
    }
}
}
