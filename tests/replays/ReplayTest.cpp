// The campaign replays finish their levels under the real rules, and the
// replay format and script compiler that make them hold up.
#include "tools/replay/Replay.h"
#include "tools/replay/ReplayRun.h"
#include "tools/replay/ReplayScript.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = boost::filesystem;

std::vector<std::string> ListReplays()
{
    std::vector<std::string> names;
    // The names double as level names, since FinishesItsLevelWithoutLosingALife compares the
    // file's stem with the level recorded inside it.
    for (const fs::directory_entry& entry : fs::directory_iterator(QUARN_REPLAY_DIR))
        if (entry.path().extension() == ".replay")
            names.push_back(entry.path().stem().string());
    // A directory_iterator gives entries in no particular order; sorting keeps the order of the
    // tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The loader reads "Data/Levels.qrn" below the working folder, as the game does:
// the build folder holds the shipped levels, the test-level folder a "Data" with
// the test levels (9-1 and on) beside them.
class InFolder
{
public:
    // The old folder is saved in the initializer list, before the body changes it, so the
    // destructor can go back even when a test returns early from a failed ASSERT.
    explicit InFolder(const char* folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous); }

private:
    fs::path previous;
};

class InBuildFolder : public InFolder
{
public:
    InBuildFolder() : InFolder(QUARN_REPLAY_BUILD_DIR) {}
};

class InTestLevelFolder : public InFolder
{
public:
    InTestLevelFolder() : InFolder(QUARN_REPLAY_TEST_LEVEL_DIR) {}
};

class ShippedReplay : public ::testing::TestWithParam<std::string>
{
    // As a fixture member it is built before the test body runs and destroyed after it, so the
    // whole playback sees the build folder as its working folder.
    InBuildFolder folder;
};

TEST_P(ShippedReplay, FinishesItsLevelWithoutLosingALife)
{
    // This path is resolved with the build folder as working folder, while ListReplays() runs
    // before any fixture exists. A relative QUARN_REPLAY_DIR would therefore mean two different
    // folders.
    const Replay replay = ReadReplayFile(std::string(QUARN_REPLAY_DIR) + "/" + GetParam() + ".replay");
    EXPECT_EQ(replay.GetLevelName(), GetParam()) << "the file is named after another level than it plays";
    const ReplayOutcome outcome = PlayReplay(replay);
    EXPECT_EQ(outcome.kind, ReplayOutcome::Finished)
        << "level " << GetParam() << ": " << DescribeOutcome(outcome)
        << "\n(see where with: quarn-replay play tests/replays/" << GetParam() << ".replay --trace 40)";
}

// A folder without replays runs no playback tests rather than failing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedReplay);
INSTANTIATE_TEST_SUITE_P(Campaign, ShippedReplay, ::testing::ValuesIn(ListReplays()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold only letters, digits and underscores, so level
                             // "2-3" runs as "Level2_3".
                             std::string name = "Level" + info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Turns a throw into text to search. An action that throws nothing gives an empty string, in which
// no expected message is found, so the check fails as it should. Exceptions not derived from
// std::runtime_error pass through to the test framework.
std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

Replay ReadText(const std::string& text)
{
    std::istringstream in(text);
    return ReadReplay(in);
}

TEST(ReplayFormat, RunsOfEqualFramesShareALineAndReadBackTheSame)
{
    const Replay read = ReadText("level 2-3\nseed 77\n3 right\n1 right jump +jump\n2 right jump\n1 -jump\n"
                                 "1 left +rocket +bomb +mine\n4 -   # nothing held\n1 up down jetpack\nframes 13\n");
    EXPECT_EQ(read.GetLevelName(), "2-3");
    EXPECT_EQ(read.seed, 77u);
    ASSERT_EQ(read.frames.size(), 13u);
    EXPECT_TRUE(read.frames[3].jumpHeld && read.frames[3].flags[GameRules::JumpPressed] && read.frames[3].held.right);
    // A "+jump" belongs to its own frame; the frames after it hold the key without pressing it
    // again.
    EXPECT_FALSE(read.frames[4].flags[GameRules::JumpPressed]);
    EXPECT_TRUE(read.frames[6].flags[GameRules::JumpReleased] && !read.frames[6].jumpHeld);
    EXPECT_TRUE(read.frames[7].flags[GameRules::MinePressed] && read.frames[7].held.left);
    EXPECT_TRUE(read.frames[12].held.up && read.frames[12].held.down && read.frames[12].held.jetpack);

    std::ostringstream written;
    WriteReplay(written, read, "test");
    const std::string text = written.str();
    // Frame 3 differs from its neighbours by the press alone, which is enough to give it a line of
    // its own instead of joining the run.
    EXPECT_NE(text.find("\n3 right\n1 right jump +jump\n2 right jump\n1 -jump\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n4 -\n"), std::string::npos) << text;
    const Replay again = ReadText(text);
    // Comparing the frames after a second read shows that nothing is lost by the grouping,
    // whatever the layout of the text.
    EXPECT_EQ(again.frames, read.frames);
    EXPECT_EQ(again.seed, read.seed);
}

TEST(ReplayFormat, DamagedFilesNameTheLine)
{
    // Each text has one fault, and "says" is a part of the message rather than all of it, so the
    // wording around it may change. Line numbers count from 1 with the "level" line included.
    const struct
    {
        const char* text;
        const char* says;
    } cases[] = {
        {"level 1-1\n2 right hop\nframes 2\n", "line 2: unknown key \"hop\""},
        {"level 1-1\n2 right\nframes 3\n", "line 3: the runs add up to 2 frames"},
        {"level 1-1\n2 right\n", "no closing \"frames\" line"},
        {"2 right\nframes 2\n", "no \"level\" line"},
        {"level one\nframes 0\n", "line 1: expected \"level AREA-LEVEL\""},
        {"level 1-1\n0 right\nframes 0\n", "line 2: expected \"COUNT KEYS...\""},
        {"level 1-1\nframes 0\n5 right\n", "line 3: nothing may follow"},
    };
    // The second ErrorOf call sits in the failure message, so the text is read again only when the
    // check has failed.
    for (const auto& damaged : cases)
        EXPECT_NE(ErrorOf([&] { ReadText(damaged.text); }).find(damaged.says), std::string::npos)
            << damaged.text << " -> " << ErrorOf([&] { ReadText(damaged.text); });
}

// Level 1-1 up its two steps; walking on from there ends in the first acid pit.
const char* const UpTheStepsOf11 = "level 1-1\nright until x>=340\nright+jump 12\nright until on-ground\n"
                                   "right until x>=520\nright+jump 12\n";

// Compiles scripts with the test levels in reach. The log is shared by all compiles in one test
// and is not cleared between them, so a search in it may also find output of an earlier script.
class ReplayScript : public ::testing::Test
{
protected:
    Replay Compile(const std::string& script)
    {
        std::istringstream in(script);
        return CompileReplayScript(in, log);
    }
    std::string CompileError(const std::string& script)
    {
        return ErrorOf([&] { Compile(script); });
    }

    InTestLevelFolder folder;
    std::ostringstream log;
};

// Test level 9-1: the player starts two tiles left of the flag.
TEST_F(ReplayScript, CompilesToFramesThatPlayBackToTheFlag)
{
    // Waiting for the ground first matters because the jump that follows is given as a fixed
    // number of frames.
    const Replay replay = Compile("level 9-1\nseed 5\nwait until on-ground\nright+jump 3\nright until finished\n");
    EXPECT_EQ(replay.GetLevelName(), "9-1");
    EXPECT_EQ(replay.seed, 5u);
    EXPECT_NE(log.str().find("LEVEL FINISHED"), std::string::npos) << log.str();
    const ReplayOutcome outcome = PlayReplay(replay);
    EXPECT_EQ(outcome.kind, ReplayOutcome::Finished) << DescribeOutcome(outcome);
    // The flag is reached on the very last frame: the compiler stops recording once "finished" is
    // met, so no spare frames trail behind.
    EXPECT_EQ(outcome.frame, static_cast<long>(replay.frames.size()));

    // The jump is pressed on its first frame only and released after its last.
    const auto pressed = std::find_if(replay.frames.begin(), replay.frames.end(),
                                      [](const ReplayFrame& frame) { return frame.jumpHeld; });
    // The iterator is used below, so the test must stop here if no frame holds the jump.
    ASSERT_NE(pressed, replay.frames.end());
    EXPECT_TRUE(pressed->flags[GameRules::JumpPressed]);
    EXPECT_FALSE((pressed + 1)->flags[GameRules::JumpPressed]);
    // A jump of 3 frames is held on the frames pressed, pressed + 1 and pressed + 2, which puts
    // the release on pressed + 3.
    EXPECT_TRUE((pressed + 3)->flags[GameRules::JumpReleased] && !(pressed + 3)->jumpHeld);
}

// In 9-1 the flag is two tiles away: a walk of one frame falls short.
TEST_F(ReplayScript, SearchesARangeOfFrameCountsForOneThatFinishes)
{
    // The moves of a script add up frame by frame: this one has 30 + 1 + 1 = 32. For the range
    // 1..5 further down, the longest walk gives 30 + 5 + 1 = 36, the frame its error names.
    EXPECT_NE(CompileError("level 9-1\nwait 30\nright 1\nwait 1\n").find("ended before the level-end flag"),
              std::string::npos);
    // The walk needed is not written down; the compiler tries counts from the range until the rest
    // of the script ends at the flag.
    const Replay replay = Compile("level 9-1\nwait 30\nright 1..40\nwait 1\n");
    EXPECT_EQ(PlayReplay(replay).kind, ReplayOutcome::Finished);
    EXPECT_NE(log.str().find("(searched 1..40, took "), std::string::npos) << log.str();
    // Too small a range fails as the longest walk tried did.
    EXPECT_NE(CompileError("level 9-1\nwait 30\nright 1..5\nwait 1\n")
                  .find("ended before the level-end flag, at frame 36 "),
              std::string::npos);
}

TEST_F(ReplayScript, SaysWhichLineFailedAndWhereThePlayerWas)
{
    const struct
    {
        std::string script;
        const char* says;
    } cases[] = {
        {"level 9-1\nwait 20\n", "the script ended before the level-end flag, at frame 20"},
        {"level 9-1\nleft until x>=5000 within 30\n",
         "script line 2 (left until x>=5000 within 30): not met within 30 frames, stuck at frame 30"},
        {"level 9-1\nright+hop 3\n", "script line 2 (right+hop 3): unknown keys"},
        {"level 9-1\nright until somewhere\n", "script line 2 (right until somewhere): unknown condition"},
        {"level 9-1\nright\n", "script line 2 (right): expected a frame count"},
        {"level 9-1\nright 5..2\n", "script line 2 (right 5..2): expected a frame count above 0, a range"},
        {"level 9-1\nwait 1\nseed 3\n", "script line 3 (seed 3): \"level\" and \"seed\" come before the first move"},
        {std::string(UpTheStepsOf11) + "right 400\n", "script line 7 (right 400): the player died at frame"},
    };
    for (const auto& failing : cases)
        EXPECT_NE(CompileError(failing.script).find(failing.says), std::string::npos)
            << failing.script << " -> " << CompileError(failing.script);
}

TEST(ReplayPlayback, TellsADeathFromRunningOutOfFrames)
{
    InTestLevelFolder folder;
    // Forty idle frames leave the player standing short of the flag, so the replay runs out
    // without a death.
    const ReplayOutcome stuck = PlayReplay(ReadText("level 9-1\n40 -\nframes 40\n"));
    EXPECT_EQ(stuck.kind, ReplayOutcome::Stuck);
    EXPECT_EQ(stuck.frame, 40);
    EXPECT_NE(DescribeOutcome(stuck).find("stuck: the replay ended before the flag, at frame 40"), std::string::npos);

    // The same two jumps as in UpTheStepsOf11, written as frames: each is one press and 11 more
    // held frames, 12 in all, then a release. The counts sum to 546, of which the last 400 just
    // walk right.
    const ReplayOutcome died = PlayReplay(ReadText("level 1-1\n1 -\n83 right\n1 right jump +jump\n11 right jump\n"
                                                   "1 right -jump\n36 right\n1 right jump +jump\n11 right jump\n"
                                                   "1 right -jump\n400 right\nframes 546\n"));
    EXPECT_EQ(died.kind, ReplayOutcome::Died);
    // A death ends the playback early, so the frame must lie below the replay's length.
    EXPECT_LT(died.frame, 546);
    // The blank after the number makes the match exact: without it, frame 14 would also be found
    // in "frame 140".
    EXPECT_NE(DescribeOutcome(died).find("died at frame " + std::to_string(died.frame) + " "), std::string::npos);
}
} // namespace
