/*
 * Splits a string into words, each an sf::Text in the box's own coordinates, and draws them under
 * the box's transform. Setters store a value and mark the layout as pending; the next draw or
 * GetFragments runs Decompose. It appends one fragment at a time, breaks the line when that
 * fragment does not fit, and aligns a line once its content is settled. These steps share the line
 * number and the index of the line's first fragment, so they depend on the order in which
 * Decompose calls them.
 */
#include "gwix/TextBox.h"

#include <algorithm>
#include <cmath>

namespace gwix
{
namespace
{
bool IsSeparator(sf::Uint32 c)
{
    return c == ' ' || c == '\n';
}
}

TextBox::TextBox(sf::Vector2f size, const sf::String& string, const sf::Font& font, unsigned int characterSize,
                 TextAlign::Type alignment)
    : mString(string), mSize(size), mFont(&font), mCharacterSize(characterSize), mAlignment(alignment),
      mVerticalAlignment(false), mColor(sf::Color::Black), mLineNumber(0), mLineFirstFragment(0),
      mLayoutPending(true)
{
}

void TextBox::SetString(const sf::String& string)
{
    mString = string;
    MarkPending();
}

void TextBox::SetSize(sf::Vector2f size)
{
    mSize = size;
    MarkPending();
}

void TextBox::SetFont(const sf::Font& font)
{
    mFont = &font;
    MarkPending();
}

void TextBox::SetCharacterSize(unsigned int characterSize)
{
    mCharacterSize = characterSize;
    MarkPending();
}

void TextBox::SetTextAlignment(TextAlign::Type alignment)
{
    mAlignment = alignment;
    MarkPending();
}

void TextBox::SetVerticalAlignment(bool bottom)
{
    mVerticalAlignment = bottom;
    MarkPending();
}

void TextBox::SetColor(const sf::Color& color)
{
    mColor = color;
    MarkPending();
}

sf::String TextBox::GetString() const
{
    return mString;
}

sf::Vector2f TextBox::GetSize() const
{
    return mSize;
}

sf::Color TextBox::GetColor() const
{
    return mColor;
}

const sf::Font& TextBox::GetFont() const
{
    return *mFont;
}

unsigned int TextBox::GetCharacterSize() const
{
    return mCharacterSize;
}

TextAlign::Type TextBox::GetTextAlignment() const
{
    return mAlignment;
}

bool TextBox::GetVerticalAlignment() const
{
    return mVerticalAlignment;
}

const std::vector<sf::Text>& TextBox::GetFragments() const
{
    LayOutIfPending();
    return mFragments;
}

void TextBox::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    LayOutIfPending();
    states.transform *= getTransform();
    AlignProperly();
    for (const sf::Text& fragment : mFragments)
        target.draw(fragment, states);
}

void TextBox::MarkPending()
{
    mLayoutPending = true;
}

// The flag is cleared after Decompose returns, so an exception during the layout leaves it pending
// and the next call starts again from an empty list.
void TextBox::LayOutIfPending() const
{
    if (!mLayoutPending)
        return;
    Decompose();
    mLayoutPending = false;
}

void TextBox::Decompose() const
{
    mFragments.clear();
    mLineNumber = 0;
    mLineFirstFragment = 0;
    float lineWidth = 0.f;
    bool afterLineBreak = false;

    const std::size_t length = mString.getSize();
    std::size_t position = 0;
    while (position < length)
    {
        std::size_t end = position;
        while (end < length && !IsSeparator(mString[end]))
            ++end;
        const bool endsWithLineBreak = end < length && mString[end] == '\n';

        const std::size_t next = AddTextFragment(position, end, lineWidth);
        // lineWidth already counts the new word and the space after it: in a box 100 wide, 60
        // taken plus a word of 38 and a space of 4 makes 102, so the word moves down.
        if (afterLineBreak || lineWidth > mSize.x)
            BreakLine(lineWidth, afterLineBreak);

        // A line just begun holds a single fragment, so removing the last one removes the whole
        // line. Any line before it was already aligned by BreakLine, so only the rounding is left.
        if (GetLineY(mLineNumber + 1) > mSize.y)
        {
            // The current line reaches below the box: it and the rest are dropped.
            mFragments.pop_back();
            AlignProperly();
            return;
        }
        afterLineBreak = endsWithLineBreak;
        position = next;
    }

    if (mVerticalAlignment && !mFragments.empty())
    {
        // Anchors the last line two line spacings above the lower border.
        const float shift = mSize.y - GetLineY(mLineNumber + 3);
        for (sf::Text& fragment : mFragments)
            fragment.move(0.f, shift);
    }
    // Passing true for fromLineBreak keeps Justify from stretching the last line.
    AlignLine(lineWidth, true, true);
    AlignProperly();
}

std::size_t TextBox::AddTextFragment(std::size_t begin, std::size_t end, float& lineWidth) const
{
    // Cuts the word before the character that makes it wider than the box. A
    // character that alone is wider than the box still makes a piece of its own,
    // so every piece takes at least one character and the layout always ends.
    std::size_t cut = end;
    float width = 0.f;
    for (std::size_t i = begin; i < end; ++i)
    {
        const sf::Uint32 c = mString[i];
        const sf::Uint32 following = i + 1 < end ? mString[i + 1] : sf::Uint32(' ');
        width += mFont->getGlyph(c, mCharacterSize, false).advance +
                 mFont->getKerning(c, following, mCharacterSize);
        if (width > mSize.x)
        {
            cut = std::max(i, begin + 1);
            break;
        }
    }

    sf::Text fragment(mString.substring(begin, cut - begin), *mFont, mCharacterSize);
    fragment.setFillColor(mColor);
    fragment.setPosition(lineWidth, GetLineY(mLineNumber));
    mFragments.push_back(fragment);
    lineWidth += GetWordWidth(fragment);

    // After a whole word the separator is skipped; after a cut the next piece starts right at the
    // cut. For the last word end + 1 lies past the length, which ends the loop in Decompose.
    return cut == end ? end + 1 : cut;
}

void TextBox::BreakLine(float& lineWidth, bool fromLineBreak) const
{
    AlignLine(lineWidth, fromLineBreak, false);
    ++mLineNumber;
    // This position replaces the shift AlignLine gave the fragment while it still counted to the
    // line above.
    sf::Text& moved = mFragments.back();
    moved.setPosition(0.f, GetLineY(mLineNumber));
    lineWidth = GetWordWidth(moved);
    mLineFirstFragment = mFragments.size() - 1;
}

void TextBox::AlignLine(float lineWidth, bool fromLineBreak, bool lastLine) const
{
    if (mLineFirstFragment >= mFragments.size())
        return;
    const std::size_t count = mFragments.size() - mLineFirstFragment;
    // Unless this is the last line, the last fragment moves on to the next line
    // and its width is free space of this one.
    float freeSpace = mSize.x - lineWidth;
    // In a box 100 wide, a lineWidth of 110 with a last fragment of 30 leaves -10 + 30 = 20.
    if (!lastLine)
        freeSpace += GetWordWidth(mFragments.back());

    switch (mAlignment)
    {
    case TextAlign::Left:
        break;
    case TextAlign::Right:
        for (std::size_t i = mLineFirstFragment; i < mFragments.size(); ++i)
            mFragments[i].move(freeSpace, 0.f);
        break;
    case TextAlign::Center:
        for (std::size_t i = mLineFirstFragment; i < mFragments.size(); ++i)
            mFragments[i].move(freeSpace / 2.f, 0.f);
        break;
    case TextAlign::Justify:
        if (!fromLineBreak)
        {
            // count includes the fragment that moves on, so four fragments mean three words and
            // two gaps: 20 free gives 10 each and shifts of 0, 10 and 20. The minimum of 1
            // prevents a division by zero when a single word stays.
            const std::size_t gaps = std::max<std::size_t>(count > 2 ? count - 2 : 0, 1);
            const float gap = freeSpace / static_cast<float>(gaps);
            for (std::size_t k = 0; k < count; ++k)
                mFragments[mLineFirstFragment + k].move(static_cast<float>(k) * gap, 0.f);
        }
        break;
    }
}

void TextBox::AlignProperly() const
{
    for (sf::Text& fragment : mFragments)
    {
        const sf::Vector2f p = fragment.getPosition();
        fragment.setPosition(std::floor(p.x + 0.5f), std::floor(p.y + 0.5f));
    }
}

float TextBox::GetLineY(unsigned int line) const
{
    return mFont->getLineSpacing(mCharacterSize) * static_cast<float>(line);
}

float TextBox::GetWordWidth(const sf::Text& fragment) const
{
    return GetWidth(fragment) + mFont->getGlyph(' ', mCharacterSize, false).advance;
}

sf::Vector2f GetSize(const TextBox& box)
{
    return box.GetSize();
}

sf::Vector2f GetCenter(const TextBox& box)
{
    return box.getPosition() + box.GetSize() / 2.f;
}

void SetCenter(TextBox& box, sf::Vector2f center)
{
    box.move(center - GetCenter(box));
}
}
