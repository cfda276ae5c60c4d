#pragma once

#include "gwix/DrawableMetrics.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <vector>

namespace gwix
{
// How the lines of a text box are aligned.
namespace TextAlign
{
enum Type
{
    Left = 0,
    Right = 1,
    Center = 2,
    Justify = 3
};
}

// A string word-wrapped inside a rectangle, each line aligned left, right,
// centred or justified, optionally anchored at the lower border. Its position is
// its top-left corner. The layout is one sf::Text per word; it is rebuilt lazily
// at the next draw after any setter. Text that does not fit below is dropped.
// The font belongs to the caller and must outlive the box.
class TextBox : public sf::Drawable, public sf::Transformable
{
public:
    TextBox(sf::Vector2f size, const sf::String& string, const sf::Font& font, unsigned int characterSize,
            TextAlign::Type alignment);

    void SetString(const sf::String& string);
    void SetSize(sf::Vector2f size);
    void SetFont(const sf::Font& font);
    void SetCharacterSize(unsigned int characterSize);
    void SetTextAlignment(TextAlign::Type alignment);
    // True anchors the text at the lower border instead of the top.
    void SetVerticalAlignment(bool bottom);
    // The fragments carry the colour, so this lays the text out again too.
    void SetColor(const sf::Color& color);

    sf::String GetString() const;
    // The box size, not the size of the laid-out text.
    sf::Vector2f GetSize() const;
    sf::Color GetColor() const;
    const sf::Font& GetFont() const;
    unsigned int GetCharacterSize() const;
    TextAlign::Type GetTextAlignment() const;
    bool GetVerticalAlignment() const;

    // The laid-out words, in the box's own coordinates; lays out first if pending.
    const std::vector<sf::Text>& GetFragments() const;

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void MarkPending();
    void LayOutIfPending() const;
    void Decompose() const;
    std::size_t AddTextFragment(std::size_t begin, std::size_t end, float& lineWidth) const;
    void BreakLine(float& lineWidth, bool fromLineBreak) const;
    void AlignLine(float lineWidth, bool fromLineBreak, bool lastLine) const;
    void AlignProperly() const;
    float GetLineY(unsigned int line) const;
    float GetWordWidth(const sf::Text& fragment) const;

    sf::String mString;
    sf::Vector2f mSize;
    const sf::Font* mFont;
    unsigned int mCharacterSize;
    TextAlign::Type mAlignment;
    bool mVerticalAlignment;
    sf::Color mColor;

    mutable std::vector<sf::Text> mFragments;
    mutable unsigned int mLineNumber;
    mutable std::size_t mLineFirstFragment;
    mutable bool mLayoutPending;
};

// The box's metrics: its size, and position + size / 2 as its centre (the origin
// does not enter).
sf::Vector2f GetSize(const TextBox& box);
sf::Vector2f GetCenter(const TextBox& box);
void SetCenter(TextBox& box, sf::Vector2f center);
}
