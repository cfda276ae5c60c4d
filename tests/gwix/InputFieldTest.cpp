/*
 * Exercises an input field the way a caller uses it: characters go in through EnterChar, PopBack
 * or SetText, and the stored text, shown text, frame and cursor are read back. Most tests get
 * their field from MakeField, so the numbers they expect rest on its size, its colours and the
 * constants before it. Only the last test draws, in the window shared with other tests, and judges
 * the cursor by its pixels.
 */
#include "TestSupport.h"

#include "gwix/InputField.h"

#include <string>

using namespace gwixtest;

namespace
{
// With FieldSize this puts the frame at x 72 to 288 and y 96 to 146. The anchors 5 pixels inside
// are therefore x 77 on the left and x 283 on the right.
const sf::Vector2f Center(180.f, 121.f);
const sf::Vector2f FieldSize(216.f, 50.f);

gwix::InputField MakeField(gwix::InputField::Alignment alignment)
{
    return gwix::InputField(Center, FieldSize, TestFont(), 20, sf::Color::Black, sf::Color(100, 100, 100),
                            sf::Color::Black, 1.f, alignment);
}

// Takes SFML's bounds of the drawn glyphs, whereas gwix::GetRight is expected to work from glyph
// advances. The two can differ by a glyph's bearing, so compare them only with a tolerance.
float GlyphRight(const sf::Text& text)
{
    const sf::FloatRect bounds = text.getGlobalBounds();
    return bounds.left + bounds.width;
}
}

TEST(InputField, LengthLimit)
{
    gwix::InputField field = MakeField(gwix::InputField::Center);
    EXPECT_EQ(field.GetMaxLength(), 0xFFFFFFFFu);
    field.SetMaxLength(15);
    // Sixteen letters, 'a' to 'p', meet a limit of 15, so the 'p' has to be dropped.
    for (int i = 0; i < 16; ++i)
        field.EnterChar('a' + i);
    EXPECT_EQ(field.GetText(), "abcdefghijklmno");

    // SetText ignores the limit; typing waits until the text is below it again.
    field.SetText(std::string(20, 'x'));
    EXPECT_EQ(field.GetText().size(), 20u);
    field.EnterChar('y');
    EXPECT_EQ(field.GetText(), std::string(20, 'x'));
    for (int i = 0; i < 5; ++i)
        field.PopBack();
    field.EnterChar('y'); // 15 characters: still at the limit
    EXPECT_EQ(field.GetText(), std::string(15, 'x'));
    // Now at 14, below the limit, so exactly one more character fits.
    field.PopBack();
    field.EnterChar('y');
    EXPECT_EQ(field.GetText(), std::string(14, 'x') + "y");
}

TEST(InputField, PopBackOnEmptyTextDoesNothing)
{
    gwix::InputField field = MakeField(gwix::InputField::Left);
    field.PopBack();
    EXPECT_EQ(field.GetText(), "");
    field.EnterChar('q');
    field.EnterChar('r');
    field.PopBack();
    EXPECT_EQ(field.GetText(), "q");
}

TEST(InputField, TextsAreLatin1BothWays)
{
    gwix::InputField field = MakeField(gwix::InputField::Left);
    field.SetMaxLength(3);
    for (char c : {'\xFC', 'a', '\xE9', '\xFF'})
        field.EnterChar(c);
    // The literal is split because a hex escape swallows every hex digit after it: unsplit, the
    // 'a' would be read as part of \xFC. The fourth character, \xFF, is missing as the limit is 3.
    EXPECT_EQ(field.GetText(), "\xFC" "a\xE9");
    const sf::String shown = field.GetTextDrawable().getString();
    ASSERT_EQ(shown.getSize(), 3u);
    // A plain char may be signed, which makes \xFC equal to -4. Widened with its sign it would
    // become 0xFFFFFFFC instead of 0xFC.
    EXPECT_EQ(shown[0], 0xFCu);
    EXPECT_EQ(shown[2], 0xE9u);
    field.PopBack();
    EXPECT_EQ(field.GetText(), "\xFC" "a");

    // Every byte is a character of its own, so a text comes back as it went in.
    field.SetText("M\xC3\xBC" "ller");
    EXPECT_EQ(field.GetText(), "M\xC3\xBC" "ller");
    // M, C3, BC, l, l, e, r: the two bytes UTF-8 uses for one letter count as two characters.
    EXPECT_EQ(field.GetTextDrawable().getString().getSize(), 7u);
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    field.SetText(everyByte);
    EXPECT_EQ(field.GetText(), everyByte);
}

TEST(InputField, FrameIsCentredWhateverTheAlignment)
{
    for (auto alignment : {gwix::InputField::Left, gwix::InputField::Right, gwix::InputField::Center})
    {
        const gwix::InputField field = MakeField(alignment);
        const sf::FloatRect frame = field.GetFrame().getGlobalBounds();
        // SFML's global bounds include the outline, but it adds the same 1 pixel on all sides and
        // so leaves the centre where it is.
        EXPECT_FLOAT_EQ(frame.left + frame.width / 2, Center.x) << alignment;
        EXPECT_FLOAT_EQ(frame.top + frame.height / 2, Center.y) << alignment;
        EXPECT_EQ(field.GetFrame().getFillColor(), sf::Color(100, 100, 100));
        EXPECT_EQ(field.GetFrame().getOutlineThickness(), 1.f);
        // The colour handed over is opaque black; the cursor is expected to keep the black and
        // take alpha 100.
        EXPECT_EQ(field.GetCursor().getFillColor(), sf::Color(0, 0, 0, 100));
    }
}

TEST(InputField, CursorFollowsTheText)
{
    const float left = Center.x - FieldSize.x / 2;
    gwix::InputField field = MakeField(gwix::InputField::Left);
    // Empty, the cursor stands at the anchor, 5 pixels inside the left edge.
    EXPECT_FLOAT_EQ(gwix::GetLeft(field.GetCursor()), left + 5.f);
    EXPECT_FLOAT_EQ(gwix::GetCenterY(field.GetCursor()), gwix::GetCenterY(field.GetTextDrawable()));

    field.SetText("Name");
    EXPECT_FLOAT_EQ(gwix::GetLeft(field.GetCursor()), gwix::GetRight(field.GetTextDrawable()));
    // Puts the cursor at least 25 pixels past the empty field's anchor, so the equality above
    // cannot pass with cursor and text end both still sitting at the anchor.
    EXPECT_GT(gwix::GetLeft(field.GetCursor()), left + 30.f);
    // Half a character size below the text's top lies on the frame's centre line.
    EXPECT_FLOAT_EQ(field.GetTextDrawable().getPosition().y - field.GetTextDrawable().getOrigin().y + 10.f, Center.y);
}

TEST(InputField, RightAlignedTextKeepsItsEndNearTheRightEdge)
{
    const float right = Center.x + FieldSize.x / 2;
    gwix::InputField field = MakeField(gwix::InputField::Right);
    for (char c : std::string("Wanderer"))
    {
        // Checked after each character, because a right-aligned text has to shift left every time
        // it grows.
        field.EnterChar(c);
        // The glyph bounds end 5 pixels inside, up to the first glyph's bearing.
        EXPECT_NEAR(GlyphRight(field.GetTextDrawable()), right - 5.f, 2.5f) << field.GetText();
        EXPECT_FLOAT_EQ(gwix::GetLeft(field.GetCursor()), gwix::GetRight(field.GetTextDrawable()));
    }
}

TEST(InputField, CentredTextIsCentred)
{
    gwix::InputField field = MakeField(gwix::InputField::Center);
    field.SetText("Middle");
    const sf::FloatRect bounds = field.GetTextDrawable().getGlobalBounds();
    EXPECT_NEAR(bounds.left + bounds.width / 2, Center.x, 2.5f);
}

TEST(InputField, CursorBlinksEveryTwentySteps)
{
    gwix::InputField field = MakeField(gwix::InputField::Left);
    for (int step = 0; step < 100; ++step)
    {
        // The check comes before Update, so step n sees the state after n updates: visible for 0
        // to 19, hidden for 20 to 39, visible again from 40.
        EXPECT_EQ(field.IsCursorVisible(), (step / 20) % 2 == 0) << step;
        if (step == 30)
            field.EnterChar('k'); // typing does not restart the blinking
        field.Update();
    }
}

TEST(InputField, DrawShowsTheCursorOnlyWhileVisible)
{
    // A field with only a cursor: white text on white, a black cursor drawn at
    // alpha 100 shows as grey.
    gwix::InputField field(Center, FieldSize, TestFont(), 40, sf::Color::Black, sf::Color::White, sf::Color::White,
                           0.f, gwix::InputField::Left);
    sf::RenderWindow& window = TestWindow();
    window.setView(window.getDefaultView());
    // Counts the pixels darkened by the cursor. Black at alpha 100 over white leaves 255 * 155 /
    // 255 = 155, below the threshold of 200, while the white frame stays at 255.
    auto darkPixels = [&] {
        window.clear(sf::Color::White);
        field.Draw(window);
        const sf::Image image = ReadBack(window);
        unsigned int dark = 0;
        for (unsigned int y = 0; y < WindowHeight; ++y)
            for (unsigned int x = 0; x < WindowWidth; ++x)
                dark += image.getPixel(x, y).r < 200;
        return dark;
    };
    EXPECT_GT(darkPixels(), 10u);
    // Twenty updates lead into the first hidden phase.
    for (int i = 0; i < 20; ++i)
        field.Update();
    EXPECT_EQ(darkPixels(), 0u);
    window.clear();
}
