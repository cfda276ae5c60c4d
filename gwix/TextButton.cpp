/*
 * Adds a text label to the base Button, aligns it to the sprite at construction and after each new
 * string, and paints it over the picture.
 */
#include "gwix/TextButton.h"

#include "gwix/Functions.h"

namespace gwix
{
TextButton::TextButton(const sf::Texture& texture, const sf::IntRect& textureRect, sf::Vector2f center,
                       const sf::Font& font, const sf::String& label, bool centred)
    : Button(texture, textureRect, center), mLabel(label, font, TextButtonDetail::CharacterSize),
      mCentred(centred)
{
    mLabel.setFillColor(sf::Color::Black);
    AlignText();
}

void TextButton::SetString(const sf::String& label)
{
    mLabel.setString(label);
    AlignText();
}

sf::String TextButton::GetString() const
{
    return mLabel.getString();
}

void TextButton::Draw(sf::RenderWindow& window)
{
    // Set on every call, so the label shrinks back once the mouse has left.
    const float scale = IsMouseOnSprite(window, mSprite, nullptr) ? ButtonDetail::HoverScale : 1.f;
    mLabel.setScale(scale, scale);
    Button::Draw(window);
    window.draw(mLabel);
}

const sf::Text& TextButton::GetLabel() const
{
    return mLabel;
}

// A centred label depends on the width of its text, hence the call after every new string.
void TextButton::AlignText()
{
    SetCenterY(mLabel, GetCenterY(mSprite));
    if (mCentred)
        SetCenterX(mLabel, GetCenterX(mSprite));
    else
        SetLeft(mLabel, GetLeft(mSprite) + TextButtonDetail::LabelIndent);
}
}
