#pragma once

#include "gwix/DrawableMetrics.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace gwix
{
// A clickable picture cut from a texture and placed by its centre. It glows the
// more strongly the nearer the mouse comes and grows by 5 percent while the mouse
// is on it. The texture belongs to the caller and must outlive the button.
class Button
{
public:
    Button(const sf::Texture& texture, const sf::IntRect& textureRect, sf::Vector2f center);
    virtual ~Button() = default;

    Button(const Button&) = default;
    Button& operator=(const Button&) = default;
    Button(Button&&) = default;
    Button& operator=(Button&&) = default;

    // True when pressed is true and the point (in world coordinates) lies on the
    // picture. The picture keeps the scale of the last Draw, so a hovered button
    // is tested with its enlarged box.
    bool IsClicked(bool pressed, sf::Vector2f point) const;

    // Sets the glow and the hover scale from the mouse position, then draws.
    virtual void Draw(sf::RenderWindow& window);

    // Tints the picture. Red, green and blue stay; the alpha follows the mouse
    // from the next Draw on.
    void SetColor(const sf::Color& color);
    sf::Color GetColor() const;

    const sf::Sprite& GetSprite() const;
    sf::Sprite& GetSprite();

protected:
    sf::Sprite mSprite;
};

namespace ButtonDetail
{
// Scale of a picture while the mouse is on it.
constexpr float HoverScale = 1.05f;
// The glow reaches this share of the view's smaller side.
constexpr float GlowReachFactor = 0.6f;
// Alpha at full glow strength; the strength runs from MinGlow to MaxGlow.
constexpr float GlowAlpha = 220.f;
constexpr float MinGlow = 0.25f;
constexpr float MaxGlow = 0.9f;

// Alpha of a picture that the mouse is not on, from the mouse's distance to the
// picture's centre and the view's size: 55 far away, 198 near. Computed in float.
sf::Uint8 GlowAlphaAt(float distance, sf::Vector2f viewSize);
}

// The button's metrics are those of its picture.
sf::Vector2f GetSize(const Button& button);
sf::Vector2f GetCenter(const Button& button);
void SetCenter(Button& button, sf::Vector2f center);
}
