// What the log keeps of a game error that the error screen shows.
#include "shell/Master.h"

#include "world/GameLogicError.h"
#include "world/ResourceException.h"

#include <gtest/gtest.h>

// Compares whole strings, so the line break, the three-space indent and the missing newline at the
// end are all fixed by these cases.
TEST(ErrorLogTextTest, TheAdditionalInformationFollowsTheDescriptionOnALineOfItsOwn)
{
    EXPECT_EQ(MasterDetail::DescribeForLog(
                  ResourceException("Failed to load level 0-1", "Data/Levels.qrn: [PAKT] Wrong password", true)),
              "Failed to load level 0-1\n   Data/Levels.qrn: [PAKT] Wrong password");
    // A single word is set on its own line just like a longer text.
    EXPECT_EQ(MasterDetail::DescribeForLog(ResourceException("Loading error at Gfx/Player.png", "Texture", true)),
              "Loading error at Gfx/Player.png\n   Texture");
    // Empty additional information adds neither a line break nor an indent.
    EXPECT_EQ(MasterDetail::DescribeForLog(GameLogicError("No level-end flag found.", "")), "No level-end flag found.");
}
