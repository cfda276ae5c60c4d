/*
 * Checks the markers a ruk::formatter hands out for titles, subtitles and data lines: their
 * defaults, their change through set_property, and the refusal of bad input.
 */
#include "ErrorText.h"
#include "ruk/formatter.h"

#include <gtest/gtest.h>

namespace
{

using namespace ruk::format_properties;

TEST(Formatter, DefaultMarkers)
{
    const ruk::formatter format;
    EXPECT_EQ(format.get_property(title_begin), "..:: ");
    EXPECT_EQ(format.get_property(title_end), " ::..");
    EXPECT_EQ(format.get_property(subtitle_begin), ".: ");
    EXPECT_EQ(format.get_property(subtitle_end), " :.");
    EXPECT_EQ(format.get_property(sequence_begin), "{");
    EXPECT_EQ(format.get_property(sequence_end), "}");
    EXPECT_EQ(format.get_property(separator), ", ");
    EXPECT_FALSE(format.is_timestamp_enabled());
}

TEST(Formatter, EmptySeparatorIsRefused)
{
    ruk::formatter format;
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and the "be" of the next word would count as such.
    EXPECT_EQ(ErrorText([&] { format.set_property(separator, ""); }),
              "formatter::set_property - leere Trennsequenz \xFC"
              "bergeben");
    // A refused change leaves the old separator in place.
    EXPECT_EQ(format.get_property(separator), ", ");
}

TEST(Formatter, OtherMarkersMayBeEmptyAndCopiesAreIndependent)
{
    ruk::formatter format;
    format.set_property(sequence_begin, "");
    format.set_property(separator, "; ");
    format.enable_timestamp(true);
    ruk::formatter copy(format);
    // Changed after the copy was made, so the copy must still hold "; ".
    format.set_property(separator, "|");
    EXPECT_EQ(copy.get_property(sequence_begin), "");
    EXPECT_EQ(copy.get_property(separator), "; ");
    EXPECT_TRUE(copy.is_timestamp_enabled());
}

TEST(Formatter, UnknownPropertyIsRefused)
{
    ruk::formatter format;
    // The cast makes a value that matches no property, which the getter answers by throwing.
    EXPECT_EQ(ErrorText([&] { format.get_property(static_cast<type>(7)); }),
              "formatter - unknown property");
}

} // namespace
