#pragma once

#include "gwix/Button.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

namespace gwix
{
// A picture button with a one-line black label on top, either centred on the
// picture or starting 20 pixels right of its left edge. Its metrics are those of
// the picture. The font belongs to the caller and must outlive the button.
class TextButton : public Button
{
public:
    TextButton(const sf::Texture& texture, const sf::IntRect& textureRect, sf::Vector2f center,
               const sf::Font& font, const sf::String& label, bool centred);

    void SetString(const sf::String& label);
    sf::String GetString() const;

    // Enlarges the label with the picture while hovered (it grows to the right and
    // downwards, its origin being its top-left corner), then draws both.
    void Draw(sf::RenderWindow& window) override;

    const sf::Text& GetLabel() const;

private:
    void AlignText();

    sf::Text mLabel;
    bool mCentred;
};

namespace TextButtonDetail
{
constexpr unsigned int CharacterSize = 16;
// Distance of a left-aligned label from the picture's left edge.
constexpr float LabelIndent = 20.f;
}
}
