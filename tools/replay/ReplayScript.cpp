#include "tools/replay/ReplayScript.h"

#include "tools/replay/ReplayRun.h"

#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{
using Condition = std::function<bool(const ReplayRun&)>;

// A line waits this long for its condition unless it says "within N".
constexpr long DefaultWithin = 400;
constexpr float TilePixels = 36.f;

struct ScriptKeys
{
    ReplayFrame held;
    bool jump = false;
    bool rocket = false;
    bool bomb = false;
    bool mine = false;
};

struct Command
{
    int line;
    std::string text;
    ScriptKeys keys;
    long count = 0;
    std::vector<Condition> until;
    long within = DefaultWithin;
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

float PlayerValue(const ReplayRun& run, const std::string& name)
{
    const Player& player = run.GetPlayer();
    if (name == "x")
        return player.GetMidX();
    if (name == "y")
        return player.GetMidY();
    if (name == "col")
        return static_cast<float>(static_cast<int>(player.GetMidX() / TilePixels));
    if (name == "row")
        return static_cast<float>(static_cast<int>(player.GetMidY() / TilePixels));
    if (name == "vx")
        return player.GetVelocity().x;
    if (name == "enemy-dx" || name == "enemy-dy")
    {
        // Far away when no enemy lives, so "enemy-dx<=N" waits and "enemy-dx>=N" holds.
        const Enemy* enemy = run.GetNearestEnemy();
        if (!enemy)
            return 1e9f;
        return name == "enemy-dx" ? enemy->GetMidX() - player.GetMidX() : enemy->GetMidY() - player.GetMidY();
    }
    return player.GetVelocity().y;
}

// "x>=1200", "row<=10", "on-ground", "finished", ...
bool ParseCondition(const std::string& word, Condition& condition)
{
    for (const char* name : {"x", "y", "col", "row", "vx", "vy", "enemy-dx", "enemy-dy"})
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
        condition = [](const ReplayRun& run) { return IsInAir(run.GetPlayer()) && run.GetPlayer().GetVelocity().y > 0.f; };
    else if (word == "on-lift" || word == "climbing" || word == "near-rope-in-air" || word == "near-rope-standing")
        condition = [word](const ReplayRun& run) { return word == GetSituationName(run.GetPlayer().GetSituation()); };
    else
        return false;
    return true;
}

Command ParseCommand(int line, const std::string& text, std::istringstream& words, const std::string& first)
{
    Command command{line, text, {}, 0, {}, DefaultWithin};
    if (!ParseKeys(first, command.keys))
        Fail(line, text, "unknown keys \"" + first + "\" (left right up down jetpack jump rocket bomb mine, joined by +)");
    std::string word;
    if (!(words >> word))
        Fail(line, text, "expected a frame count or \"until CONDITION\"");
    if (word != "until")
    {
        std::istringstream number(word);
        if (!(number >> command.count) || command.count <= 0)
            Fail(line, text, "expected a frame count above 0 or \"until CONDITION\"");
        if (words >> word)
            Fail(line, text, "unexpected \"" + word + "\"");
        return command;
    }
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
                     "\" (x>=N x<=N y>= y<= col>= col<= row>= row<= vx>= vy<= enemy-dx>= enemy-dy<= ..., on-ground in-air falling on-lift "
                     "climbing finished)");
        command.until.push_back(condition);
    }
    if (command.until.empty())
        Fail(line, text, "\"until\" needs a condition");
    return command;
}

class Compiler
{
public:
    Compiler(std::ostream& log, long traceEvery) : log(log), traceEvery(traceEvery) {}

    Replay Compile(std::istream& script)
    {
        std::string text;
        bool started = false;
        for (int line = 1; std::getline(script, text); ++line)
        {
            const std::string code = text.substr(0, text.find('#'));
            std::istringstream words(code);
            std::string first;
            if (!(words >> first))
                continue;
            if (first == "level" || first == "seed" || first == "trace")
            {
                ReadSetting(line, code, first, words, started);
                continue;
            }
            if (!run)
            {
                run.reset(new ReplayRun(replay.area, replay.level, replay.seed));
                started = true;
            }
            if (run->IsFinished())
            {
                log << "line " << line << " and after are not needed: the level is finished\n";
                break;
            }
            Run(ParseCommand(line, code, words, first));
        }
        if (!run || !run->IsFinished())
            throw std::runtime_error("the script ended before the level-end flag" +
                                     (run ? ", at " + run->Describe() : std::string()));
        return replay;
    }

private:
    void ReadSetting(int line, const std::string& text, const std::string& first, std::istringstream& words,
                     bool started)
    {
        std::string value;
        if (!(words >> value))
            Fail(line, text, "expected a value");
        if (first == "trace")
        {
            std::istringstream number(value);
            if (!(number >> traceEvery) || traceEvery < 0)
                Fail(line, text, "expected \"trace FRAMES\"");
            return;
        }
        if (started)
            Fail(line, text, "\"level\" and \"seed\" come before the first move");
        if (first == "level" && !ParseLevelName(value, replay.area, replay.level))
            Fail(line, text, "expected \"level AREA-LEVEL\"");
        if (first == "seed")
        {
            std::istringstream number(value);
            if (!(number >> replay.seed))
                Fail(line, text, "expected \"seed NUMBER\"");
        }
    }

    void Run(const Command& command)
    {
        const long start = run->GetFrame();
        const long limit = command.until.empty() ? command.count : command.within;
        for (long i = 0; i < limit; ++i)
        {
            Step(command, i == 0);
            if (run->HasDied())
                Fail(command.line, command.text, "the player died at " + run->Describe());
            if (run->IsFinished() || (!command.until.empty() && AllHold(command.until)))
            {
                Report(command, start);
                return;
            }
        }
        if (!command.until.empty())
            Fail(command.line, command.text,
                 "not met within " + std::to_string(command.within) + " frames, stuck at " + run->Describe());
        Report(command, start);
    }

    void Step(const Command& command, bool first)
    {
        ReplayFrame frame = command.keys.held;
        frame.jumpHeld = command.keys.jump;
        frame.flags[GameRules::JumpPressed] = frame.jumpHeld && !jumpHeld;
        frame.flags[GameRules::JumpReleased] = !frame.jumpHeld && jumpHeld;
        frame.flags[GameRules::RocketPressed] = first && command.keys.rocket;
        frame.flags[GameRules::RollingBombPressed] = first && command.keys.bomb;
        frame.flags[GameRules::MinePressed] = first && command.keys.mine;
        jumpHeld = frame.jumpHeld;
        run->Step(frame);
        replay.frames.push_back(frame);
        if (traceEvery > 0 && run->GetFrame() % traceEvery == 0)
            log << "  " << run->Describe() << '\n';
    }

    bool AllHold(const std::vector<Condition>& conditions) const
    {
        for (const Condition& condition : conditions)
            if (!condition(*run))
                return false;
        return true;
    }

    void Report(const Command& command, long start)
    {
        log << "line " << command.line << ": " << (run->GetFrame() - start) << " frames -> " << run->Describe()
            << (run->IsFinished() ? "  LEVEL FINISHED" : "") << '\n';
    }

    std::ostream& log;
    long traceEvery;
    Replay replay;
    std::unique_ptr<ReplayRun> run;
    bool jumpHeld = false;
};
} // namespace

Replay CompileReplayScript(std::istream& script, std::ostream& log, long traceEvery)
{
    return Compiler(log, traceEvery).Compile(script);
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
