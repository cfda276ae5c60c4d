// The demo level behind each screen. The master's screen changes themselves
// are tested on the master (MasterTest), in a game of its own.
#include "shell/Master.h"

#include <gtest/gtest.h>

TEST(InMenuLevelsTest, DemoLevelBehindEveryScreen)
{
    const short expected[SurfaceAction::Count] = {2, 6, 4, 4, 5, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int action = 0; action < SurfaceAction::Count; ++action)
        EXPECT_EQ(expected[action], MasterDetail::GetInMenuLevel(static_cast<SurfaceAction::Type>(action)))
            << "action " << action;
    EXPECT_EQ(0, MasterDetail::GetInMenuLevel(static_cast<SurfaceAction::Type>(15)));
}
