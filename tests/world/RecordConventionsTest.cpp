/*
 * Checks the record formatter's markers, the running hash over records and the names built from
 * level numbers against fixed values. Record turns string lists into token containers, which the
 * hash tests fold one after another, each result being the start value for the next.
 */
#include "world/FileManager.h"
#include "world/RecordConventions.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace
{
ruk::token_container Record(std::initializer_list<const char*> tokens)
{
    ruk::token_container record;
    for (const char* token : tokens)
        record << token;
    return record;
}

unsigned long HashFrom(unsigned long running, const ruk::token_container& record)
{
    // Hash updates its argument in place; running is a copy here, so the caller's value stays as
    // it was.
    Hash(running, record);
    return running;
}
}

TEST(RecordConventions, FormatterDiffersFromTheDefaultOnlyInItsSeparator)
{
    using namespace ruk::format_properties;
    const ruk::formatter game = CreateFormatter();
    const ruk::formatter plain;
    EXPECT_EQ(game.get_property(separator), "; ");
    for (type marker : {title_begin, title_end, subtitle_begin, subtitle_end, sequence_begin, sequence_end})
        EXPECT_EQ(game.get_property(marker), plain.get_property(marker)) << marker;
    // Literals as well, since the loop alone would still pass if both formatters changed together.
    EXPECT_EQ(game.get_property(title_begin), "..:: ");
    EXPECT_EQ(game.get_property(subtitle_end), " :.");
    EXPECT_EQ(game.get_property(sequence_begin), "{");
}

TEST(RecordConventions, HashFoldsTheRunningValueAndTheTokenTexts)
{
    struct Case { const char* name; unsigned long running; ruk::token_container record; unsigned long result; };
    // Texts count as if joined, so token boundaries and empty tokens leave no trace. A record
    // without tokens still turns 0 into 558161692. The last start value has only zeros in its low
    // 32 bits, so it acts like 0.
    const Case cases[] = {
        {"one token", 0, Record({"abc"}), 1460225966ul},
        {"split tokens fold alike", 0, Record({"a", "bc"}), 1460225966ul},
        {"with empty tokens", 0, Record({"", "abc", ""}), 1460225966ul},
        {"no tokens", 0, Record({}), 558161692ul},
        {"only the low 32 bits count", 0xABCD00000000ul, Record({"abc"}), 1460225966ul},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashFrom(c.running, c.record), c.result) << c.name;

    EXPECT_NE(HashFrom(0, Record({"bc", "a"})), 1460225966ul);
    EXPECT_NE(HashFrom(1, Record({"abc"})), 1460225966ul);
    // Equal values written differently are different records.
    EXPECT_NE(HashFrom(0, Record({"1.5"})), HashFrom(0, Record({"1.50"})));
}

TEST(RecordConventions, HashCarriesThroughAFile)
{
    // Folding record by record equals one CRC over the previous value and the texts.
    unsigned long running = 0x123456789ul;
    Hash(running, Record({"General"}));
    const unsigned long afterFirst = running;
    EXPECT_LT(afterFirst, 1ul << 32);
    // Both records read as "12", so from the same start they must give the same value.
    Hash(running, Record({"1", "2"}));
    unsigned long again = afterFirst;
    Hash(again, Record({"12"}));
    EXPECT_EQ(running, again);
    // 0x23456789 is the first start value cut to its low 32 bits.
    EXPECT_EQ(HashFrom(0x23456789ul, Record({"General"})), afterFirst);
}

TEST(RecordConventions, LevelNamesAndFileNames)
{
    EXPECT_EQ(GetLevelName(2, 3), "2-3");
    EXPECT_EQ(GetLevelName(3, 4), "3-4");
    // A negative number keeps its sign beside the joining hyphen.
    EXPECT_EQ(GetLevelName(-1, 10), "-1-10");
    EXPECT_EQ(FileManager::GetFileName(2, 3), "Lvl/Level 2-3.txt");
    EXPECT_EQ(FileManager::GetFileName(3, 1), "Lvl/Level 3-1.txt");
}
