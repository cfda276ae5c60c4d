/*
 * Converts recorded playthroughs between memory and a line-based text form. The two word tables
 * give the spelling of keys and key flags for both directions, apart from "jump" and "-", which
 * are spelled out in the code. ReadReplay builds one frame per line through ParseFrameWord and
 * stores it COUNT times; WriteReplay goes the other way, folding equal neighbours into one line
 * through DescribeFrame. The closing total is checked against the frames collected, so a cut or
 * miscounted file is refused with a std::runtime_error instead of playing short.
 */
#include "tools/replay/Replay.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace
{
struct HeldWord
{
    const char* word;
    bool GameRules::HeldKeys::*key;
};

// The order here is the order in which DescribeFrame writes the words. SameHeld walks this table
// too, so a key without an entry would be neither written nor compared, and WriteReplay would
// merge frames that differ only in it.
const HeldWord HeldWords[] = {{"left", &GameRules::HeldKeys::left},
                              {"right", &GameRules::HeldKeys::right},
                              {"up", &GameRules::HeldKeys::up},
                              {"down", &GameRules::HeldKeys::down},
                              {"jetpack", &GameRules::HeldKeys::jetpack}};

struct FlagWord
{
    const char* word;
    GameRules::KeyFlag flag;
};

// The sign keeps a flag apart from the held word: "jump" is the key being down, "+jump" the step
// in which it went down.
const FlagWord FlagWords[] = {{"+jump", GameRules::JumpPressed},
                              {"-jump", GameRules::JumpReleased},
                              {"+rocket", GameRules::RocketPressed},
                              {"+bomb", GameRules::RollingBombPressed},
                              {"+mine", GameRules::MinePressed}};

[[noreturn]] void Fail(int line, const std::string& what)
{
    throw std::runtime_error("replay line " + std::to_string(line) + ": " + what);
}

bool SameHeld(const GameRules::HeldKeys& a, const GameRules::HeldKeys& b)
{
    for (const HeldWord& held : HeldWords)
        if (a.*held.key != b.*held.key)
            return false;
    return true;
}
} // namespace

bool ReplayFrame::operator==(const ReplayFrame& other) const
{
    return SameHeld(held, other.held) && jumpHeld == other.jumpHeld && flags == other.flags;
}

std::string Replay::GetLevelName() const
{
    return std::to_string(area) + "-" + std::to_string(level);
}

std::string DescribeFrame(const ReplayFrame& frame)
{
    std::string text;
    auto add = [&text](const char* word) { text += (text.empty() ? "" : " ") + std::string(word); };
    for (const HeldWord& held : HeldWords)
        if (frame.held.*held.key)
            add(held.word);
    if (frame.jumpHeld)
        add("jump");
    for (const FlagWord& flag : FlagWords)
        if (frame.flags[flag.flag])
            add(flag.word);
    return text.empty() ? "-" : text;
}

// Adds to the frame and clears nothing, so the words of a line build up one frame and a repeated
// word changes nothing.
bool ParseFrameWord(const std::string& word, ReplayFrame& frame)
{
    if (word == "-")
        return true;
    if (word == "jump")
    {
        frame.jumpHeld = true;
        return true;
    }
    for (const HeldWord& held : HeldWords)
        if (word == held.word)
        {
            frame.held.*held.key = true;
            return true;
        }
    for (const FlagWord& flag : FlagWords)
        if (word == flag.word)
        {
            frame.flags[flag.flag] = true;
            return true;
        }
    return false;
}

bool ParseLevelName(const std::string& text, short& area, short& level)
{
    std::istringstream in(text);
    int a = 0;
    int l = 0;
    char dash = 0;
    char rest = 0;
    // Reading one more character must fail, which refuses "1-1x". The second minus of "1--2" goes
    // into the second number and fails the range test. Both results are written only after this,
    // so a refused name leaves them as they were.
    if (!(in >> a >> dash >> l) || dash != '-' || (in >> rest) || a < 0 || a > 99 || l < 0 || l > 99)
        return false;
    area = static_cast<short>(a);
    level = static_cast<short>(l);
    return true;
}

Replay ReadReplay(std::istream& in)
{
    Replay replay;
    bool hasLevel = false;
    bool closed = false;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
    {
        // Without a '#' find gives npos and substr keeps the whole line.
        std::istringstream words(text.substr(0, text.find('#')));
        std::string first;
        if (!(words >> first))
            continue;
        if (closed)
            Fail(line, "nothing may follow the \"frames\" line");
        if (first == "level")
        {
            std::string name;
            if (!(words >> name) || !ParseLevelName(name, replay.area, replay.level))
                Fail(line, "expected \"level AREA-LEVEL\"");
            hasLevel = true;
        }
        else if (first == "seed")
        {
            if (!(words >> replay.seed))
                Fail(line, "expected \"seed NUMBER\"");
        }
        else if (first == "frames")
        {
            std::size_t total = 0;
            if (!(words >> total) || total != replay.frames.size())
                Fail(line, "the runs add up to " + std::to_string(replay.frames.size()) + " frames, not \"" + text +
                               "\"");
            closed = true;
        }
        else
        {
            std::size_t count = 0;
            std::istringstream number(first);
            // A negative count wraps to a huge unsigned value and so fails the upper limit as
            // well.
            if (!(number >> count) || count == 0 || count > 1000000)
                Fail(line, "expected \"COUNT KEYS...\", got \"" + text + "\"");
            ReplayFrame frame;
            std::string word;
            while (words >> word)
                if (!ParseFrameWord(word, frame))
                    Fail(line, "unknown key \"" + word + "\"");
            replay.frames.insert(replay.frames.end(), count, frame);
        }
    }
    if (!hasLevel)
        Fail(0, "no \"level\" line");
    if (!closed)
        Fail(0, "no closing \"frames\" line (file cut short?)");
    return replay;
}

Replay ReadReplayFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    try
    {
        return ReadReplay(in);
    }
    catch (const std::runtime_error& error)
    {
        throw std::runtime_error(path + ": " + error.what());
    }
}

void WriteReplay(std::ostream& out, const Replay& replay, const std::string& madeFrom)
{
    out << "# Quarn II replay of level " << replay.GetLevelName() << ", made by quarn-replay from " << madeFrom
        << ".\n# Edit the script and make it again rather than this file.\n"
        << "# Each line: frames, held keys, key flags (+jump pressed, -jump released, +rocket, +bomb, +mine).\n"
        << "level " << replay.GetLevelName() << "\nseed " << replay.seed << "\n";
    for (std::size_t i = 0; i < replay.frames.size();)
    {
        // Three "right" frames and one empty one: run grows to 3, "3 right" is written, i moves to
        // 3, and the last frame gives "1 -". The bound is tested first so that the comparison
        // stays inside the vector.
        std::size_t run = 1;
        while (i + run < replay.frames.size() && replay.frames[i + run] == replay.frames[i])
            ++run;
        out << run << ' ' << DescribeFrame(replay.frames[i]) << '\n';
        i += run;
    }
    out << "frames " << replay.frames.size() << '\n';
}
