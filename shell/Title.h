#pragma once

#include "shell/MenuServices.h"

#include "gwix/TextBox.h"

#include <SFML/Config.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

// A heading with a text body below it. In the menu style a sign bobs above the
// heading and the heading and body follow it; in the in-game style there is no
// sign and the title is drawn relative to the top-left corner of the view, so
// it stays on the same place of the screen wherever the camera is.
class Title : public sf::Drawable
{
public:
    enum Style
    {
        InGame = 0,
        Menu = 1
    };

    // On the game's font and menu texture, for the graphic manager's screen width.
    Title(Style style, const sf::String& heading, const sf::String& body, const sf::Color& colour)
        : Title(style, heading, body, colour, GetGameMenuServices().GetFont(), GetGameMenuServices().GetMenuTexture(),
                GetGameMenuServices().GetScreenWidth())
    {
    }
    // The menu texture is used in the menu style only; font and texture must
    // outlive the title.
    Title(Style style, const sf::String& heading, const sf::String& body, const sf::Color& colour,
          const sf::Font& font, const sf::Texture& menuTexture, unsigned screenWidth);

    // One bobbing step of the sign, the heading and body following it.
    void Update();
    void SetAlpha(sf::Uint8 alpha);
    void SetOverallOffset(sf::Vector2f offset);
    // Applied by the next Update.
    void SetBodyOffset(sf::Vector2f offset);
    void SetText(const sf::String& body);
    void AppendText(const sf::String& body);

    const sf::Text& GetHeading() const;
    const gwix::TextBox& GetBody() const;
    const sf::Sprite& GetSign() const;
    sf::Uint8 GetAlpha() const;
    Style GetStyle() const;

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void PlaceBody();
    void ApplyColours();

    sf::Text heading;
    gwix::TextBox body;
    sf::Color colour;
    sf::Uint8 alpha;
    sf::Sprite sign;
    float phase;
    Style style;
    sf::Vector2f overallOffset;
    sf::Vector2f bodyOffset;
};

namespace TitleDetail
{
constexpr float QuarnSignY = 180.f;
constexpr float TitleDistanceY = 58.f;
constexpr float HeadingY = 238.f;
constexpr float BodyDistance = 150.f;
constexpr unsigned HeadingSize = 36;
constexpr unsigned BodySize = 24;
constexpr float BodyWidth = 800.f;
constexpr float BodyHeight = 600.f;
constexpr float BobStep = 0.03f;
constexpr float BobAmplitude = 15.f;
const sf::IntRect SignRect(0, 538, 335, 78);
// The colour the menus give their headings.
const sf::Color MenuColour(115, 70, 15);
}
