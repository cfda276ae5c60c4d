#include "gwix/InputField.h"

#include "mirel/Shapes.h"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/System/Utf.hpp>

#include <iterator>

namespace gwix
{
namespace
{
// The field's texts are Latin-1, as all texts of the game: a byte per
// character, the byte's value its code point. (sf::Utf32::fromLatin1 would
// widen a signed char's sign into the code point.)
sf::String FromLatin1(const std::string& text)
{
    std::basic_string<sf::Uint32> characters;
    characters.reserve(text.size());
    for (char byte : text)
        characters.push_back(static_cast<unsigned char>(byte));
    return sf::String(characters);
}

// Characters beyond Latin-1 cannot come in through the field's own
// operations; should one be there, it reads as '?'.
std::string ToLatin1(const sf::String& text)
{
    std::string bytes;
    sf::Utf32::toLatin1(text.begin(), text.end(), std::back_inserter(bytes), '?');
    return bytes;
}
}

InputField::InputField(const sf::Vector2f& center, const sf::Vector2f& size, const sf::Font& font,
                       unsigned int characterSize, const sf::Color& textColor, const sf::Color& fillColor,
                       const sf::Color& outlineColor, float outlineThickness, Alignment alignment)
    : mText("", font, characterSize), mCursor("|", font, characterSize), mAlignment(alignment),
      mMaxLength(static_cast<unsigned int>(-1)), mBlinkCounter(0)
{
    sf::RectangleShape rectangle(size);
    rectangle.setFillColor(fillColor);
    rectangle.setOutlineThickness(outlineThickness);
    rectangle.setOutlineColor(outlineColor);
    mFrame = mirel::Shapes::toConvexShape(rectangle);

    mText.setFillColor(textColor);
    mCursor.setFillColor(sf::Color(textColor.r, textColor.g, textColor.b, InputFieldDetail::CursorAlpha));

    // The origin is the anchor of the text; the rectangle stays centred on `center`.
    sf::Vector2f origin(size.x / 2.f, size.y / 2.f);
    if (alignment == Left)
        origin.x = 0.f;
    else if (alignment == Right)
        origin.x = size.x;
    mFrame.setOrigin(origin);
    mFrame.setPosition(center + origin - size / 2.f);

    AlignText();
}

void InputField::EnterChar(char c)
{
    std::string text = GetText();
    if (text.size() >= mMaxLength)
        return;
    text += c;
    mText.setString(FromLatin1(text));
    AlignText();
}

void InputField::PopBack()
{
    sf::String text = mText.getString();
    if (text.isEmpty())
        return;
    text.erase(text.getSize() - 1);
    mText.setString(text);
    AlignText();
}

void InputField::SetText(const std::string& text)
{
    mText.setString(FromLatin1(text));
    AlignText();
}

std::string InputField::GetText() const
{
    return ToLatin1(mText.getString());
}

void InputField::SetMaxLength(unsigned int maxLength)
{
    mMaxLength = maxLength;
}

unsigned int InputField::GetMaxLength() const
{
    return mMaxLength;
}

void InputField::SetTextColor(const sf::Color& color)
{
    mText.setFillColor(color);
}

void InputField::Update()
{
    ++mBlinkCounter;
}

bool InputField::IsCursorVisible() const
{
    return (mBlinkCounter / InputFieldDetail::BlinkSteps) % 2 == 0;
}

void InputField::Draw(sf::RenderWindow& window)
{
    window.draw(mFrame);
    window.draw(mText);
    if (IsCursorVisible())
        window.draw(mCursor);
}

const sf::Text& InputField::GetTextDrawable() const
{
    return mText;
}

const sf::Text& InputField::GetCursor() const
{
    return mCursor;
}

const sf::ConvexShape& InputField::GetFrame() const
{
    return mFrame;
}

void InputField::AlignText()
{
    // The text is placed by its glyph bounds, the cursor by the line boxes, as
    // the two have always been; they differ by the glyphs' side bearings.
    const float width = mText.getGlobalBounds().width;
    float originX = width / 2.f;
    if (mAlignment == Left)
        originX = -InputFieldDetail::TextMargin;
    else if (mAlignment == Right)
        originX = width + InputFieldDetail::TextMargin;
    mText.setOrigin(originX, static_cast<float>(mText.getCharacterSize()) / 2.f);
    mText.setPosition(mFrame.getPosition());

    SetLeft(mCursor, GetRight(mText));
    SetCenterY(mCursor, GetCenterY(mText));
}
}
