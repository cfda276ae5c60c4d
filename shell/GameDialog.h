#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>

namespace sf
{
class Font;
}

// One of the level-play screen's dialogs (level title, level completed, game
// over): a heading over a centred body, in the middle of the screen, drawn
// with an alpha that follows the darkening of the screen.
class GameDialog : public sf::Drawable
{
public:
    GameDialog(const std::string& heading, const std::string& body, sf::Color colour);

    const std::string& GetHeading() const;
    const std::string& GetBody() const;
    sf::Color GetColor() const;

    // Lays the texts out around centre with the font; until then nothing is drawn.
    void Arrange(const sf::Font& font, sf::Vector2f centre);
    void SetAlpha(sf::Uint8 alpha);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    std::string heading;
    std::string body;
    sf::Color colour;
    sf::Text headingText;
    sf::Text bodyText;
    bool arranged;
};
