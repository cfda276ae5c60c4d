#pragma once

#include "mirel/BigTexture.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Transformable.hpp>

namespace mirel
{
// Draws a whole BigTexture as one picture. The texture must outlive the sprite.
class BigSprite : public sf::Drawable, public sf::Transformable
{
public:
    BigSprite();
    explicit BigSprite(const BigTexture& texture);

    void setTexture(const BigTexture& texture);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    const BigTexture* m_texture;
};
}
