#include "gwix/InputField.h"

#include "mirel/Shapes.h"

#include <SFML/Graphics/RectangleShape.hpp>

namespace gwix
{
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
    mText.setString(text);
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
    mText.setString(text);
    AlignText();
}

std::string InputField::GetText() const
{
    return mText.getString().toAnsiString();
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
