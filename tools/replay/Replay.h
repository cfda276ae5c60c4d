#pragma once

#include "world/GameRules.h"

#include <iosfwd>
#include <string>
#include <vector>

// What the player does in one logic step: the keys held down and the key
// flags of that step, as the level-play screen hands them to GameRules.
struct ReplayFrame
{
    GameRules::HeldKeys held;
    // The jump key is down (the rules cut a rising jump when it goes up).
    bool jumpHeld = false;
    GameRules::KeyFlags flags{};

    bool operator==(const ReplayFrame& other) const;
    bool operator!=(const ReplayFrame& other) const { return !(*this == other); }
};

// A recorded playthrough of one level: the seed of the random numbers and
// every step from the end of the level intro on.
struct Replay
{
    short area = 1;
    short level = 1;
    unsigned seed = 1;
    std::vector<ReplayFrame> frames;

    // "1-1".
    std::string GetLevelName() const;
};

namespace ReplayDetail
{
// Logic steps per second.
constexpr int FramesPerSecond = 40;
}

// The text form: a header ("level 1-1", "seed 7"), then one line per run of
// equal frames, "COUNT KEYS...", closed by "frames TOTAL". Throws
// std::runtime_error naming the line for anything malformed.
Replay ReadReplay(std::istream& in);
Replay ReadReplayFile(const std::string& path);
void WriteReplay(std::ostream& out, const Replay& replay, const std::string& madeFrom);

// "right jump +jump" for a frame, "-" for one without keys.
std::string DescribeFrame(const ReplayFrame& frame);
// The words of DescribeFrame back into a frame; false for an unknown word.
bool ParseFrameWord(const std::string& word, ReplayFrame& frame);
// "1-1" into area and level; false when it is no level name.
bool ParseLevelName(const std::string& text, short& area, short& level);
