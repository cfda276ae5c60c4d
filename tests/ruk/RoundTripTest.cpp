/*
 * Writes one sample file through filewriter, compares its exact text, then reads it back through
 * filereader and memoryreader with the same CheckSample. WriteSample and CheckSample have to agree
 * on the order and types of the tokens, because the text carries no type information. Writer and
 * readers also share the separator from GameFormat; a different one on either side would cut the
 * lines wrongly.
 */
#include "TempFile.h"
#include "ruk/enum_ref.h"
#include "ruk/filereader.h"
#include "ruk/filewriter.h"
#include "ruk/memoryreader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

enum Direction : int
{
    Left,
    Right
};

// The game's own markers use "; " between tokens.
ruk::formatter GameFormat()
{
    ruk::formatter format;
    format.set_property(ruk::format_properties::separator, "; ");
    return format;
}

void WriteSample(const std::string& path)
{
    ruk::filewriter writer(path, "Round Trip", GameFormat());
    writer.put_subtitle("Options");
    ruk::token_container tokens;
    tokens << true << -17 << 4000000000ul << 0.35f << std::string("a, b") << Right;
    writer.writeline(tokens);
    // writeline has emptied the container, so the second line starts fresh and comes out as {;
    // second} without the first six values.
    tokens << "" << "second";
    writer.writeline(tokens);
    writer.put_subtitle("Empty");
    writer.put_subtitle("Last");
    tokens << 12.5f;
    writer.writeline(tokens);
}

template <class Reader>
void CheckSample(Reader& reader)
{
    ruk::token_container tokens;
    EXPECT_EQ(reader.get_title(), "Round Trip");
    EXPECT_EQ(reader.get_subtitle(), "Options");
    ASSERT_TRUE(reader.readline(tokens));
    bool flag = false;
    int number = 0;
    unsigned long big = 0;
    float real = 0.f;
    std::string text;
    Direction direction = Left;
    // Extraction follows the insertion order in WriteSample; Right was stored as 1 and needs
    // enum_as_int to come back.
    tokens >> flag >> number >> big >> real >> text >> ruk::enum_as_int(direction);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, -17);
    EXPECT_EQ(big, 4000000000ul);
    EXPECT_EQ(real, 0.35f);
    EXPECT_EQ(text, "a, b");
    EXPECT_EQ(direction, Right);
    EXPECT_TRUE(tokens.empty());

    ASSERT_TRUE(reader.readline(tokens));
    std::string empty = "x", second;
    tokens >> empty >> second;
    EXPECT_EQ(empty, "");
    EXPECT_EQ(second, "second");

    // A failed readline marks the end of a section and moves on to the next subtitle, so the
    // section without lines costs one more failed call before Last is reached.
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_EQ(reader.get_subtitle(), "Empty");
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_EQ(reader.get_subtitle(), "Last");
    ASSERT_TRUE(reader.readline(tokens));
    tokens >> real;
    EXPECT_EQ(real, 12.5f);
    EXPECT_FALSE(reader.readline(tokens));
    EXPECT_TRUE(reader.eof());
}

TEST(RoundTrip, WrittenFileReadsBackFromDiskAndMemory)
{
    TempFile file("roundtrip.txt");
    WriteSample(file.Path());
    EXPECT_EQ(file.Read(),
              "..:: Round Trip ::..\n\n.: Options :.\n{1; -17; 4000000000; 0.35; a, b; 1}\n"
              "{; second}\n\n.: Empty :.\n\n.: Last :.\n{12.5}\n");

    ruk::filereader fromDisk(file.Path(), GameFormat());
    CheckSample(fromDisk);

    const std::string text = file.Read();
    ruk::memoryreader fromMemory(GameFormat());
    fromMemory.open(text.data(), text.size());
    CheckSample(fromMemory);

    // The same reader takes a second copy after skipping what is left.
    fromMemory.ignore_rest();
    fromMemory.open(text.data(), text.size());
    CheckSample(fromMemory);
}

} // namespace
