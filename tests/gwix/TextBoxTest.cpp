/*
 * Lays out short strings with gwix::TextBox and compares the resulting fragments with positions
 * computed from the test font's own advances and line spacing, so the expected numbers follow the
 * font. The layout tests go through MakeBox or Layout, read the fragments and check their text and
 * place. The state test changes one box step by step and reads its fragments again after each
 * setter. The drawing test renders into the window shared by the whole program, so it resets the
 * view and clears the buffer before it draws.
 */
#include "TestSupport.h"

#include "gwix/TextBox.h"

#include <cmath>
#include <string>
#include <vector>

using namespace gwixtest;

namespace
{
// The helpers below and MakeBox must use the same character size, or the expected positions no
// longer belong to the measured text.
constexpr unsigned int Size = 20;

float LineSpacing()
{
    return TestFont().getLineSpacing(Size);
}

// Halves go up, for negative values too: 7.5 gives 8 and -2.5 gives -2, where std::round would
// give -3.
float Rounded(float v)
{
    return std::floor(v + 0.5f);
}

// A word's width in the layout: its advances plus one blank.
float WordWidth(const std::string& word)
{
    // The sum starts with the blank, which the layout counts even after the last word of a line.
    float sum = Advance(' ', Size);
    // The cast keeps a char above 127 from turning into a huge code point where char is signed.
    for (char c : word)
        sum += Advance(static_cast<unsigned char>(c), Size);
    return sum;
}

gwix::TextBox MakeBox(sf::Vector2f size, const std::string& string, gwix::TextAlign::Type alignment)
{
    return gwix::TextBox(size, string, TestFont(), Size, alignment);
}

// The fragments of a laid-out box, copied out of it.
std::vector<sf::Text> Layout(sf::Vector2f size, const std::string& string, gwix::TextAlign::Type alignment)
{
    // The box is a temporary that ends with this statement, so the fragments have to be returned
    // by value.
    return MakeBox(size, string, alignment).GetFragments();
}

std::string Text(const sf::Text& fragment)
{
    return fragment.getString().toAnsiString();
}
}

TEST(TextBoxLayout, EmptyStringHasNoFragments)
{
    const gwix::TextBox box = MakeBox({200.f, 100.f}, "", gwix::TextAlign::Center);
    EXPECT_TRUE(box.GetFragments().empty());
}

TEST(TextBoxLayout, WordsFollowEachOtherWithTheirBlank)
{
    const gwix::TextBox box = MakeBox({500.f, 100.f}, "ab cd", gwix::TextAlign::Left);
    const auto& f = box.GetFragments();
    // A fatal check, because the lines below index the fragments.
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Text(f[0]), "ab");
    EXPECT_EQ(f[0].getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(Text(f[1]), "cd");
    // The blank is part of the distance between the words but not of either fragment's string.
    EXPECT_EQ(f[1].getPosition(), sf::Vector2f(Rounded(WordWidth("ab")), 0.f));
    EXPECT_EQ(f[1].getFillColor(), sf::Color::Black);
}

TEST(TextBoxLayout, LineBreaks)
{
    const float ls = LineSpacing();
    {
        const auto f = Layout({500.f, 200.f}, "ab\ncd", gwix::TextAlign::Left);
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[1].getPosition(), sf::Vector2f(0.f, Rounded(ls)));
    }
    {
        // A trailing line break adds no line.
        const auto f = Layout({500.f, 200.f}, "ab\n", gwix::TextAlign::Left);
        ASSERT_EQ(f.size(), 1u);
    }
    {
        // Two line breaks leave an empty line, held by an empty fragment.
        const auto f = Layout({500.f, 200.f}, "ab\n\ncd", gwix::TextAlign::Left);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(Text(f[1]), "");
        EXPECT_EQ(f[1].getPosition(), sf::Vector2f(0.f, Rounded(ls)));
        // The sum is rounded, not each line: a spacing of 23.4 puts this line at 47, while twice
        // the rounded spacing would be 46.
        EXPECT_EQ(f[2].getPosition(), sf::Vector2f(0.f, Rounded(2 * ls)));
    }
}

TEST(TextBoxLayout, LongWordIsCutIntoPiecesThatFit)
{
    const std::string word(12, 'm');
    // Room for three letters and half a blank, so "mmm" fits by itself but not with the blank that
    // follows a word. Twelve letters make four pieces, and "x" is the fifth fragment.
    const float width = 3 * Advance('m', Size) + Advance(' ', Size) / 2;
    const auto f = Layout({width, 1000.f}, word + " x", gwix::TextAlign::Left);
    std::string joined;
    for (const sf::Text& piece : f)
    {
        EXPECT_LE(gwix::GetWidth(piece), width);
        EXPECT_FALSE(Text(piece).empty());
        joined += Text(piece);
    }
    // The blank before "x" separates words and appears in no fragment.
    EXPECT_EQ(joined, word + "x");
    // The first piece fits only without its blank, so line 0 stays empty and
    // each piece sits on a line of its own.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(Text(f[0]), "mmm");
    for (std::size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].getPosition(), sf::Vector2f(0.f, Rounded((i + 1) * LineSpacing()))) << i;
}

TEST(TextBoxLayout, BoxNarrowerThanOneCharacterEnds)
{
    // Every character stands alone on a line, and the layout ends.
    for (float width : {1.f, 0.f, -5.f})
    {
        // The height leaves room for a line per character, so a missing letter could not be
        // explained by text dropped at the bottom.
        const auto f = Layout({width, 100000.f}, "abc  de\nf", gwix::TextAlign::Justify);
        std::string joined;
        for (const sf::Text& piece : f)
        {
            // Empty fragments are allowed here; the joined text below shows that no letter is lost
            // or doubled.
            EXPECT_LE(Text(piece).size(), 1u);
            joined += Text(piece);
        }
        EXPECT_EQ(joined, "abcdef");
        for (std::size_t i = 1; i < f.size(); ++i)
            EXPECT_GT(f[i].getPosition().y, f[i - 1].getPosition().y);
    }
    // Lower than one line: nothing fits.
    EXPECT_TRUE(Layout({1.f, 5.f}, std::string(500, 'w'), gwix::TextAlign::Left).empty());
}

TEST(TextBoxAlignment, JustifiedLineSpreadsItsWords)
{
    const float ww = WordWidth("aaa");
    // Three words fit and a fourth does not. With a word width of 40 the box is 140 wide and 20
    // stay free, 10 for each of the two gaps, so the words start at 0, 50 and 100.
    const float width = 3 * ww + ww / 2;
    const float freeSpace = width - 3 * ww;
    const auto f = Layout({width, 200.f}, "aaa aaa aaa aaa aaa\nb", gwix::TextAlign::Justify);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0].getPosition().x, 0.f);
    EXPECT_EQ(f[1].getPosition().x, Rounded(ww + freeSpace / 2));
    EXPECT_EQ(f[2].getPosition().x, Rounded(2 * ww + freeSpace));
    // The line ended by a line break and the last line stay left-aligned.
    EXPECT_EQ(f[3].getPosition(), sf::Vector2f(0.f, Rounded(LineSpacing())));
    EXPECT_EQ(f[4].getPosition(), sf::Vector2f(Rounded(ww), Rounded(LineSpacing())));
    EXPECT_EQ(f[5].getPosition(), sf::Vector2f(0.f, Rounded(2 * LineSpacing())));
}

TEST(TextBoxAlignment, RightAndCentredLinesMoveByTheFreeSpace)
{
    const float width = 301.f;
    const float freeSpace = width - WordWidth("ab") - WordWidth("cde");
    {
        const auto f = Layout({width, 100.f}, "ab cde", gwix::TextAlign::Right);
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[0].getPosition().x, Rounded(freeSpace));
        EXPECT_EQ(f[1].getPosition().x, Rounded(WordWidth("ab") + freeSpace));
    }
    // Two widths one pixel apart shift the halved free space by half a pixel, so the rounding to
    // whole pixels is tried on different fractions.
    for (float w : {width, width + 1.f})
    {
        const float half = (w - WordWidth("ab") - WordWidth("cde")) / 2;
        const auto f = Layout({w, 100.f}, "ab cde", gwix::TextAlign::Center);
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[0].getPosition().x, Rounded(half));
        EXPECT_EQ(f[1].getPosition().x, Rounded(WordWidth("ab") + half));
        for (const sf::Text& piece : f)
            EXPECT_EQ(piece.getPosition().x, std::floor(piece.getPosition().x)) << "whole pixels";
    }
    {
        // A wrapped right-aligned line: the word that moves on does not count.
        const float narrow = WordWidth("ab") + WordWidth("cde") - 1.f;
        const auto f = Layout({narrow, 100.f}, "ab cde", gwix::TextAlign::Right);
        ASSERT_EQ(f.size(), 2u);
        // Each line has its own free space, taken from the one word left on it.
        EXPECT_EQ(f[0].getPosition().x, Rounded(narrow - WordWidth("ab")));
        EXPECT_EQ(f[1].getPosition(), sf::Vector2f(Rounded(narrow - WordWidth("cde")), Rounded(LineSpacing())));
    }
}

TEST(TextBoxAlignment, TextBelowTheBoxIsDroppedAndStaysOnTop)
{
    const float ls = LineSpacing();
    // Two lines and one spare pixel fit, so "three" and "four" are dropped. Anchoring by the rule
    // of the next test would give a negative offset, and the text stays at 0 instead.
    gwix::TextBox box = MakeBox({500.f, 2 * ls + 1.f}, "one\ntwo\nthree\nfour", gwix::TextAlign::Left);
    box.SetVerticalAlignment(true);
    const auto& f = box.GetFragments();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Text(f[1]), "two");
    EXPECT_EQ(f[0].getPosition().y, 0.f);
}

TEST(TextBoxAlignment, BottomAnchorUsesFourLineSpacingsForTwoLines)
{
    const float ls = LineSpacing();
    gwix::TextBox box = MakeBox({500.f, 300.f}, "ab\ncd", gwix::TextAlign::Left);
    box.SetVerticalAlignment(true);
    const auto& f = box.GetFragments();
    ASSERT_EQ(f.size(), 2u);
    // With a line spacing of 25 the first line lies at 300 - 100 = 200 and the second at 225.
    EXPECT_EQ(f[0].getPosition().y, Rounded(300.f - 4 * ls));
    EXPECT_EQ(f[1].getPosition().y, Rounded(ls + 300.f - 4 * ls));
}

TEST(TextBoxState, SettersLayOutAgain)
{
    gwix::TextBox box = MakeBox({500.f, 300.f}, "one", gwix::TextAlign::Left);
    ASSERT_EQ(box.GetFragments().size(), 1u);
    box.SetString("one two");
    EXPECT_EQ(box.GetFragments().size(), 2u);
    box.SetColor(sf::Color::Red);
    EXPECT_EQ(box.GetFragments()[1].getFillColor(), sf::Color::Red);
    box.SetCharacterSize(40);
    EXPECT_EQ(box.GetFragments()[1].getCharacterSize(), 40u);
    // No line of 40 point text fits into 10 pixels, so the layout becomes empty while the string
    // is kept: the larger size set below brings both words back.
    box.SetSize({10.f, 10.f});
    EXPECT_TRUE(box.GetFragments().empty());
    EXPECT_EQ(box.GetSize(), sf::Vector2f(10.f, 10.f));

    // Copies carry their layout.
    box.SetSize({500.f, 300.f});
    const gwix::TextBox copy = box;
    EXPECT_EQ(copy.GetFragments().size(), 2u);
}

TEST(TextBoxDrawing, InkLiesInsideTheBoxAtItsPosition)
{
    sf::RenderWindow& window = TestWindow();
    // Another test may have left its own view on the shared window, which would move the box away
    // from the pixels checked below.
    window.setView(window.getDefaultView());
    window.clear(sf::Color::White);
    gwix::TextBox box = MakeBox({200.f, 100.f}, "Hello there, wrapped text box", gwix::TextAlign::Center);
    box.setPosition(60.f, 70.f);
    window.draw(box);
    // The buffer has to be read before it is cleared again for the next user of the window.
    const sf::Image image = ReadBack(window);
    window.clear();

    unsigned int inked = 0;
    for (unsigned int y = 0; y < WindowHeight; ++y)
        for (unsigned int x = 0; x < WindowWidth; ++x)
            if (image.getPixel(x, y).r < 128)
            {
                ++inked;
                // The limits are the position plus the size: 60 + 200 and 70 + 100, both
                // exclusive.
                EXPECT_TRUE(x >= 60 && x < 260 && y >= 70 && y < 170) << x << ", " << y;
            }
    // Without a least amount of ink an empty picture would pass the loop above.
    EXPECT_GT(inked, 100u);
}
