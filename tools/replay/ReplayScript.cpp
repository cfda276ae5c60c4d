/*
 * Turns a movement script into a replay by actually playing it. ParseProgram reads the whole text
 * into a header and a list of commands; SearchAndRun plays that list with one choice of frame
 * counts after another until a run reaches the level end. Each try is an Execution with a
 * ReplayRun of its own, which works out the key flags, steps the game and records the frames it
 * fed in. Level, seed and counts decide the course of a run, which is why a silent success can be
 * played again for the log and yield the same replay.
 */
#include "tools/replay/ReplayScript.h"

#include "tools/replay/ReplayRun.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{
using Condition = std::function<bool(const ReplayRun&)>;

// A line waits this long for its condition unless it says "within N".
constexpr long DefaultWithin = 400;
// Runs of the whole script that a search over frame counts may take.
constexpr long MaxSearchRuns = 3000;

// What a line asks for, not yet as frame flags: a press or release depends on the frame before, so
// Execution::Step works the flags out. ParseKeys fills only the held keys of held and leaves its
// jumpHeld and flags alone.
struct ScriptKeys
{
    ReplayFrame held;
    bool jump = false;
    bool rocket = false;
    bool bomb = false;
    bool mine = false;
};

// One of three kinds. A counted line has count above 0 and no conditions, an "until" line has
// conditions and counts of 0, and a trace line has trace at or above 0. With equal count and
// countMax the search has nothing to vary, which covers the last two kinds and plain counts.
struct Command
{
    int line;
    std::string text;
    ScriptKeys keys;
    long count = 0;
    // Above count for a range "A..B" of frame counts to search.
    long countMax = 0;
    std::vector<Condition> until;
    long within = DefaultWithin;
    // At or above 0 for a "trace N" line.
    long trace = -1;
};

[[noreturn]] void Fail(int line, const std::string& text, const std::string& what)
{
    throw std::runtime_error("script line " + std::to_string(line) + " (" + text + "): " + what);
}

bool ParseKeys(const std::string& word, ScriptKeys& keys)
{
    if (word == "wait" || word == "none" || word == "-")
        return true;
    std::istringstream parts(word);
    std::string key;
    while (std::getline(parts, key, '+'))
    {
        // "jump" is taken here before ParseFrameWord could set jumpHeld in the stored frame. A
        // piece starting with a minus is refused below, as "-jump" would otherwise set a release
        // flag that Step has to derive.
        if (key == "jump")
            keys.jump = true;
        else if (key == "rocket")
            keys.rocket = true;
        else if (key == "bomb")
            keys.bomb = true;
        else if (key == "mine")
            keys.mine = true;
        else if (key.empty() || key[0] == '+' || key[0] == '-' || !ParseFrameWord(key, keys.held))
            return false;
    }
    return true;
}

// The name must be one that ParseCondition lists; "vy" has no test of its own and ends at the last
// return as the vertical speed.
float PlayerValue(const ReplayRun& run, const std::string& name)
{
    const Player& player = run.GetPlayer();
    if (name == "x")
        return player.GetMidX();
    if (name == "y")
        return player.GetMidY();
    if (name == "col")
        return static_cast<float>(run.GetPlayerColumn());
    if (name == "row")
        return static_cast<float>(run.GetPlayerRow());
    if (name == "vx")
        return player.GetVelocity().x;
    if (name.compare(0, 5, "enemy") == 0 || name.compare(0, 4, "lift") == 0 || name.compare(0, 4, "item") == 0 ||
        name.compare(0, 4, "shot") == 0)
    {
        // Far away when there is none, so "enemy-dx<=N" waits and "enemy-dx>=N" holds.
        sf::Vector2f offset;
        // The first letter is enough to tell the four kinds apart, and the last one picks the
        // axis: "lift-dy" asks for the nearest lift and returns offset.y.
        const bool found = name[0] == 'e'   ? run.GetNearestEnemyOffset(offset)
                           : name[0] == 'l' ? run.GetNearestLiftOffset(offset)
                           : name[0] == 'i' ? run.GetNearestItemOffset(offset)
                                            : run.GetNearestShotOffset(offset);
        if (!found)
            return 1e9f;
        return name.back() == 'x' ? offset.x : offset.y;
    }
    return player.GetVelocity().y;
}

// "12", or "4..16" for every count from 4 to 16.
bool ParseCount(const std::string& word, long& count, long& countMax)
{
    std::istringstream number(word);
    char rest = 0;
    if (!(number >> count) || count <= 0)
        return false;
    countMax = count;
    if (!(number >> rest))
        return true;
    // For "4..16" count took 4 and rest the first dot; get takes the second, countMax becomes 16
    // and nothing may follow. "16..4" is refused because the end lies below the start.
    return rest == '.' && number.get() == '.' && (number >> countMax) && countMax >= count && !(number >> rest);
}

// "x>=1200", "row<=10", "on-ground", "finished", ...
bool ParseCondition(const std::string& word, Condition& condition)
{
    for (const char* name : {"x", "y", "col", "row", "vx", "vy", "enemy-dx", "enemy-dy", "lift-dx", "lift-dy",
                             "item-dx", "item-dy", "shot-dx", "shot-dy"})
        for (const char* comparison : {">=", "<="})
        {
            const std::string prefix = std::string(name) + comparison;
            if (word.compare(0, prefix.size(), prefix) != 0)
                continue;
            std::istringstream number(word.substr(prefix.size()));
            float limit = 0.f;
            char rest = 0;
            if (!(number >> limit) || (number >> rest))
                return false;
            // The condition is kept in the command and called after this function has returned, so
            // the name, direction and limit are captured by value.
            const std::string value = name;
            const bool atLeast = comparison[0] == '>';
            condition = [value, atLeast, limit](const ReplayRun& run) {
                const float v = PlayerValue(run, value);
                return atLeast ? v >= limit : v <= limit;
            };
            return true;
        }
    if (word == "finished")
        condition = [](const ReplayRun& run) { return run.IsFinished(); };
    else if (word == "on-ground")
        condition = [](const ReplayRun& run) { return IsStanding(run.GetPlayer()); };
    else if (word == "in-air")
        condition = [](const ReplayRun& run) { return IsInAir(run.GetPlayer()); };
    else if (word == "falling")
        condition = [](const ReplayRun& run) {
            return IsInAir(run.GetPlayer()) && run.GetPlayer().GetVelocity().y > 0.f;
        };
    else if (word == "on-lift")
        // A lift's passenger is "on" it in the frame it carried him and "was on" it between.
        condition = [](const ReplayRun& run) { return StandsOnLift(run.GetPlayer()); };
    else if (word == "climbing" || word == "near-rope-in-air" || word == "near-rope-standing")
        condition = [word](const ReplayRun& run) { return word == GetSituationName(run.GetPlayer().GetSituation()); };
    else
        return false;
    return true;
}

Command ParseCommand(int line, const std::string& text, std::istringstream& words, const std::string& first)
{
    Command command{line, text, {}, 0, 0, {}, DefaultWithin, -1};
    if (!ParseKeys(first, command.keys))
        Fail(line, text,
             "unknown keys \"" + first + "\" (left right up down jetpack jump rocket bomb mine, joined by +)");
    std::string word;
    if (!(words >> word))
        Fail(line, text, "expected a frame count or \"until CONDITION\"");
    if (word != "until")
    {
        if (!ParseCount(word, command.count, command.countMax))
            Fail(line, text, "expected a frame count above 0, a range \"A..B\" or \"until CONDITION\"");
        if (words >> word)
            Fail(line, text, "unexpected \"" + word + "\"");
        return command;
    }
    // "within" may stand anywhere among the conditions and limits the line as a whole; given
    // twice, the last one counts.
    while (words >> word)
    {
        if (word == "within")
        {
            if (!(words >> command.within) || command.within <= 0)
                Fail(line, text, "expected \"within FRAMES\"");
            continue;
        }
        Condition condition;
        if (!ParseCondition(word, condition))
            Fail(line, text,
                 "unknown condition \"" + word +
                     "\" (x>=N x<=N y>= y<= col>= col<= row>= row<= vx>= vy<= enemy-dx>= lift-dy<= ..., "
                     "on-ground in-air falling on-lift climbing finished)");
        command.until.push_back(condition);
    }
    if (command.until.empty())
        Fail(line, text, "\"until\" needs a condition");
    return command;
}

// A parsed script: the replay's header and its commands.
struct Program
{
    Replay header;
    std::vector<Command> commands;
};

// "trace N" lines are kept as commands, so that they act from where they stand.
bool IsTrace(const Command& command)
{
    return command.trace >= 0;
}

Program ParseProgram(std::istream& script)
{
    Program program;
    std::string text;
    for (int line = 1; std::getline(script, text); ++line)
    {
        const std::string code = text.substr(0, text.find('#'));
        std::istringstream words(code);
        std::string first;
        if (!(words >> first))
            continue;
        if (first != "level" && first != "seed" && first != "trace")
        {
            program.commands.push_back(ParseCommand(line, code, words, first));
            continue;
        }
        std::string value;
        if (!(words >> value))
            Fail(line, code, "expected a value");
        std::istringstream number(value);
        if (first == "trace")
        {
            // A value of 0 is valid and turns the tracing off from this line on.
            Command trace{line, code, {}, 0, 0, {}, DefaultWithin, 0};
            if (!(number >> trace.trace) || trace.trace < 0)
                Fail(line, code, "expected \"trace FRAMES\"");
            program.commands.push_back(trace);
            continue;
        }
        // A run has a single header, used before its first step, so it is closed once a move
        // stands in the list. Trace lines are not moves and may come earlier.
        for (const Command& command : program.commands)
            if (!IsTrace(command))
                Fail(line, code, "\"level\" and \"seed\" come before the first move");
        if (first == "level" && !ParseLevelName(value, program.header.area, program.header.level))
            Fail(line, code, "expected \"level AREA-LEVEL\"");
        if (first == "seed" && !(number >> program.header.seed))
            Fail(line, code, "expected \"seed NUMBER\"");
    }
    return program;
}

// How one run of the script with chosen frame counts went.
struct Attempt
{
    bool finished = false;
    // The command that failed; the number of commands when the script ran out before the flag.
    std::size_t failedAt = 0;
    std::string error;
    Replay replay;
};

// Runs a program once with the given frame count of every command.
class Execution
{
public:
    // Keeps references to the program and the counts, so both must outlive the object.
    Execution(const Program& program, const std::vector<long>& counts, std::ostream* log, long traceEvery)
        : program(program), counts(counts), log(log), traceEvery(traceEvery)
    {
        attempt.replay = program.header;
    }

    // Good for one call per object: the recorded frames, the jump state and a changed trace
    // interval are not reset. The game lives in this call, and run points at a valid object only
    // until the return.
    Attempt Run()
    {
        ReplayRun game(program.header.area, program.header.level, program.header.seed);
        run = &game;
        for (std::size_t i = 0; i < program.commands.size(); ++i)
        {
            const Command& command = program.commands[i];
            if (IsTrace(command))
            {
                traceEvery = command.trace;
                continue;
            }
            if (run->IsFinished())
            {
                if (log)
                    *log << "line " << command.line << " and after are not needed: the level is finished\n";
                break;
            }
            try
            {
                RunCommand(command, counts[i]);
            }
            catch (const std::runtime_error& error)
            {
                // The position in the list, not the script line; SearchAndRun uses it to decide
                // which counts are worth changing. The frames recorded so far stay in the attempt.
                attempt.failedAt = i;
                attempt.error = error.what();
                return attempt;
            }
        }
        attempt.finished = run->IsFinished();
        if (!attempt.finished)
        {
            attempt.failedAt = program.commands.size();
            attempt.error = "the script ended before the level-end flag, at " + run->Describe();
        }
        return attempt;
    }

private:
    void RunCommand(const Command& command, long count)
    {
        const long start = run->GetFrame();
        const long limit = command.until.empty() ? count : command.within;
        // The conditions are tested after a step, so an "until" line takes at least one frame even
        // if they hold at its start.
        for (long i = 0; i < limit; ++i)
        {
            Step(command, i == 0);
            if (run->HasDied())
                Fail(command.line, command.text, "the player died at " + run->Describe());
            // Reaching the level end stops a counted line early too: with 60 frames asked and the
            // flag touched in the 12th, 12 are recorded.
            if (run->IsFinished() || (!command.until.empty() && AllHold(command.until)))
            {
                Report(command, start, count);
                return;
            }
        }
        if (!command.until.empty())
            Fail(command.line, command.text,
                 "not met within " + std::to_string(command.within) + " frames, stuck at " + run->Describe());
        Report(command, start, count);
    }

    void Step(const Command& command, bool first)
    {
        ReplayFrame frame = command.keys.held;
        frame.jumpHeld = command.keys.jump;
        // Jump flags mark changes against the previous frame, across lines too. "right+jump 3"
        // followed by "right+jump 2" gives at most one press in five frames, and "right 4" after
        // it has the release in its first frame.
        frame.flags[GameRules::JumpPressed] = frame.jumpHeld && !jumpHeld;
        frame.flags[GameRules::JumpReleased] = !frame.jumpHeld && jumpHeld;
        // Weapon flags are set in the first frame of a line only, so a second press needs a second
        // line.
        frame.flags[GameRules::RocketPressed] = first && command.keys.rocket;
        frame.flags[GameRules::RollingBombPressed] = first && command.keys.bomb;
        frame.flags[GameRules::MinePressed] = first && command.keys.mine;
        // Must follow both jump flags, which compare with the old value.
        jumpHeld = frame.jumpHeld;
        run->Step(frame);
        attempt.replay.frames.push_back(frame);
        if (log && traceEvery > 0 && run->GetFrame() % traceEvery == 0)
            *log << "  " << run->Describe() << '\n';
    }

    bool AllHold(const std::vector<Condition>& conditions) const
    {
        for (const Condition& condition : conditions)
            if (!condition(*run))
                return false;
        return true;
    }

    void Report(const Command& command, long start, long count)
    {
        if (!log)
            return;
        *log << "line " << command.line << ": " << (run->GetFrame() - start) << " frames";
        if (command.countMax > command.count)
            *log << " (searched " << command.count << ".." << command.countMax << ", took " << count << ")";
        *log << " -> " << run->Describe() << (run->IsFinished() ? "  LEVEL FINISHED" : "") << '\n';
    }

    const Program& program;
    const std::vector<long>& counts;
    std::ostream* log;
    long traceEvery;
    ReplayRun* run = nullptr;
    Attempt attempt;
    bool jumpHeld = false;
};

// Tries the frame counts of the lines with a range like nested loops, the
// last line innermost; a failure only moves on the ranged lines at or before
// the line that failed, as later ones cannot have caused it. The run that
// succeeded, or else the one that got furthest, is played once more with the log.
Replay SearchAndRun(const Program& program, std::ostream& log, long traceEvery)
{
    std::vector<long> counts;
    for (const Command& command : program.commands)
        counts.push_back(command.count);
    std::vector<long> furthestCounts = counts;
    std::size_t furthest = 0;
    std::string failure;
    for (long tries = 0; tries < MaxSearchRuns; ++tries)
    {
        const Attempt attempt = Execution(program, counts, nullptr, traceEvery).Run();
        if (attempt.finished)
            return Execution(program, counts, &log, traceEvery).Run().replay;
        // At equal progress the later try wins, so the error and the counts kept belong to the
        // same, most recent run.
        if (attempt.failedAt >= furthest)
        {
            furthest = attempt.failedAt;
            furthestCounts = counts;
            failure = attempt.error;
        }
        // One past the failed command, so its own count can move too. With 4..6 on command 0, 2..3
        // on command 2 and counts 4 and 2, a failure at command 2 moves it to 3; the next one
        // finds 3 used up and goes back to command 0, giving 5 and 2. A failure at command 1 moves
        // command 0 at once. When the script merely ran out, the clamp to the size starts the walk
        // at the last command.
        std::size_t i = std::min(attempt.failedAt + 1, counts.size());
        while (i > 0 && counts[i - 1] >= program.commands[i - 1].countMax)
            --i;
        if (i == 0)
            break;
        ++counts[i - 1];
        for (std::size_t later = i; later < counts.size(); ++later)
            counts[later] = program.commands[later].count;
    }
    // Reached when the counts or the tries ran out. This run is only for the log; its result is
    // dropped, and the failure saved with the same counts is thrown.
    Execution(program, furthestCounts, &log, traceEvery).Run();
    throw std::runtime_error(failure);
}
} // namespace

Replay CompileReplayScript(std::istream& script, std::ostream& log, long traceEvery)
{
    return SearchAndRun(ParseProgram(script), log, traceEvery);
}

Replay CompileReplayScriptFile(const std::string& path, std::ostream& log, long traceEvery)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    try
    {
        return CompileReplayScript(in, log, traceEvery);
    }
    catch (const std::runtime_error& error)
    {
        throw std::runtime_error(path + ": " + error.what());
    }
}
