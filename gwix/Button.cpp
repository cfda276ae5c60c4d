/*
 * Draws a picture that reacts to the mouse and tests clicks against it. All state lives in the
 * sprite: Draw rewrites its alpha and scale each time, and IsClicked then tests the sprite as the
 * last Draw left it. The free functions pass size and centre on to the sprite versions.
 */
#include "gwix/Button.h"

#include "gwix/Functions.h"
#include "mirel/Vector.h"

#include <algorithm>

namespace gwix
{
Button::Button(const sf::Texture& texture, const sf::IntRect& textureRect, sf::Vector2f center)
    : mSprite(texture, textureRect)
{
    mSprite.setPosition(center);
    // Puts the origin in the middle, so the position set above is the picture's centre and the
    // hover scale grows it evenly on all sides.
    AlignCenter(mSprite);
}

bool Button::IsClicked(bool pressed, sf::Vector2f point) const
{
    return pressed && IsMouseOnSprite(point, mSprite);
}

void Button::Draw(sf::RenderWindow& window)
{
    sf::Color color = mSprite.getColor();
    sf::Vector2f mouse;
    if (IsMouseOnSprite(window, mSprite, &mouse))
    {
        color.a = 255;
        mSprite.setScale(ButtonDetail::HoverScale, ButtonDetail::HoverScale);
    }
    else
    {
        const float distance = mirel::length(mouse - GetCenter(*this));
        color.a = ButtonDetail::GlowAlphaAt(distance, window.getView().getSize());
        mSprite.setScale(1.f, 1.f);
    }
    mSprite.setColor(color);
    window.draw(mSprite);
}

void Button::SetColor(const sf::Color& color)
{
    mSprite.setColor(color);
}

sf::Color Button::GetColor() const
{
    return mSprite.getColor();
}

const sf::Sprite& Button::GetSprite() const
{
    return mSprite;
}

sf::Sprite& Button::GetSprite()
{
    return mSprite;
}

namespace ButtonDetail
{
sf::Uint8 GlowAlphaAt(float distance, sf::Vector2f viewSize)
{
    // In a 1024 by 768 view the reach is 460.8: distance 0 is capped at 0.9 and gives 198, 230.4
    // gives 110, and from 345.6 on the alpha stays 55.
    const float reach = GlowReachFactor * std::min(viewSize.x, viewSize.y);
    float strength = 1.f - distance / reach;
    // Written so that a NaN (an empty view) ends at the lower bound too.
    if (!(strength >= MinGlow))
        strength = MinGlow;
    if (strength > MaxGlow)
        strength = MaxGlow;
    const float alpha = GlowAlpha * strength;
    return static_cast<sf::Uint8>(alpha);
}
}

sf::Vector2f GetSize(const Button& button)
{
    return GetSize(button.GetSprite());
}

sf::Vector2f GetCenter(const Button& button)
{
    return GetCenter(button.GetSprite());
}

void SetCenter(Button& button, sf::Vector2f center)
{
    SetCenter(button.GetSprite(), center);
}
}
