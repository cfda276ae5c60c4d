#pragma once

#include "gwix/DrawableMetrics.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cstddef>
#include <string>

namespace gwix
{
// A one-line text entry: a framed rectangle with a text and a blinking cursor
// behind it. It does not read the keyboard; its owner feeds it characters and
// calls Update once per logic step for the blinking. The font belongs to the
// caller and must outlive the field.
class InputField
{
public:
    enum Alignment
    {
        Center = 0,
        Left = 1,
        Right = 2
    };

    // The frame's rectangle is centred on `center` whatever the alignment; the
    // text is anchored at the middle of its left or right edge or at its centre.
    InputField(const sf::Vector2f& center, const sf::Vector2f& size, const sf::Font& font,
               unsigned int characterSize, const sf::Color& textColor, const sf::Color& fillColor,
               const sf::Color& outlineColor, float outlineThickness, Alignment alignment);

    // Texts go in and out as Latin-1, one byte per character.
    // Appends the character while the text is shorter than the maximum length.
    void EnterChar(char c);
    // Removes the last character, if any.
    void PopBack();
    // Replaces the text; the maximum length does not apply here.
    void SetText(const std::string& text);
    std::string GetText() const;

    // Unlimited (all bits set) until set.
    void SetMaxLength(unsigned int maxLength);
    unsigned int GetMaxLength() const;

    // The cursor keeps its own colour.
    void SetTextColor(const sf::Color& color);

    // One logic step of the cursor's blinking: 20 steps shown, 20 hidden. Typing
    // does not restart it.
    void Update();
    bool IsCursorVisible() const;

    // Frame, text, then the cursor while it is visible.
    void Draw(sf::RenderWindow& window);

    const sf::Text& GetTextDrawable() const;
    const sf::Text& GetCursor() const;
    const sf::ConvexShape& GetFrame() const;

private:
    void AlignText();

    sf::Text mText;
    sf::Text mCursor;
    sf::ConvexShape mFrame;
    Alignment mAlignment;
    unsigned int mMaxLength;
    std::size_t mBlinkCounter;
};

namespace InputFieldDetail
{
// Distance of the text from the frame's left or right edge.
constexpr float TextMargin = 5.f;
// Steps the cursor stays shown, then hidden.
constexpr std::size_t BlinkSteps = 20;
constexpr sf::Uint8 CursorAlpha = 100;
}
}
