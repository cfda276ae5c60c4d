// quarn-replay: makes a level's replay from its script and plays replays back.
//
//   quarn-replay make SCRIPT [--output REPLAY] [--trace N] [--data BUILD]
//   quarn-replay play REPLAY [--trace N] [--data BUILD]
//
// Both run the real rules over the shipped level in BUILD/Data/Levels.qrn.
#include "tools/replay/ReplayRun.h"
#include "tools/replay/ReplayScript.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace
{
namespace fs = boost::filesystem;

// The same text serves every argument error: main prints it after the reason and leaves with
// status 2.
const char* const Usage = "usage: quarn-replay make SCRIPT [--output REPLAY] [--trace N] [--data BUILD]\n"
                          "       quarn-replay play REPLAY [--trace N] [--data BUILD]\n"
                          "make compiles a script (tests/replays/1-1.script) into its replay (1-1.replay beside it\n"
                          "unless --output); play plays a replay back. --trace N prints the player every N frames;\n"
                          "BUILD is the build folder whose Data/Levels.qrn is played (default: this tool's build).\n";

// Paths given on the command line are made absolute during parsing, because main changes the
// working folder before Make or Play opens them.
struct Options
{
    std::string command;
    fs::path input;
    fs::path output;
    long trace = 0;
    fs::path data = QUARN_REPLAY_BUILD_DIR;
};

Options ReadOptions(int argc, char** argv)
{
    // The program name, command and input file make three, so argv[1] and argv[2] exist below.
    if (argc < 3)
        throw std::invalid_argument("missing arguments");
    Options options;
    options.command = argv[1];
    options.input = fs::absolute(argv[2]);
    // Options come as name and value pairs: the loop steps over the name and ++i inside takes the
    // value, so a name at the very end is refused.
    for (int i = 3; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            throw std::invalid_argument(option + " needs a value");
        const std::string value = argv[++i];
        // std::stol throws for text that is no number or does not fit a long; main catches that
        // like any other bad argument.
        if (option == "--output")
            options.output = fs::absolute(value);
        else if (option == "--trace")
            options.trace = std::stol(value);
        else if (option == "--data")
            options.data = fs::absolute(value);
        else
            throw std::invalid_argument("unknown option " + option);
    }
    if (options.command != "make" && options.command != "play")
        throw std::invalid_argument("unknown command " + options.command);
    // replace_extension changes the path it is called on, so it works on a copy and the input path
    // stays as given.
    if (options.output.empty())
        options.output = fs::path(options.input).replace_extension(".replay");
    return options;
}

int Make(const Options& options)
{
    const Replay replay = CompileReplayScriptFile(options.input.string(), std::cout, options.trace);
    std::ofstream out(options.output.string());
    WriteReplay(out, replay, options.input.filename().string());
    // Closing flushes the buffer, so the one test below catches a failed open, a failed write and
    // a failed flush alike.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + options.output.string());
    // Played back once more from the written file, as the tests play it.
    const ReplayOutcome outcome = PlayReplay(ReadReplayFile(options.output.string()));
    std::printf("wrote %s: %zu frames (%.2f s); played back: %s\n", options.output.string().c_str(),
                replay.frames.size(), static_cast<double>(replay.frames.size()) / ReplayDetail::FramesPerSecond,
                DescribeOutcome(outcome).c_str());
    // The status follows the playback of the written file, so a script that compiled still gives 1
    // if its replay does not finish.
    return outcome.kind == ReplayOutcome::Finished ? 0 : 1;
}

int Play(const Options& options)
{
    const Replay replay = ReadReplayFile(options.input.string());
    const ReplayOutcome outcome = PlayReplay(replay, options.trace);
    std::printf("level %s, %zu frames: %s\n", replay.GetLevelName().c_str(), replay.frames.size(),
                DescribeOutcome(outcome).c_str());
    return outcome.kind == ReplayOutcome::Finished ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    try
    {
        options = ReadOptions(argc, argv);
    }
    catch (const std::exception& error)
    {
        std::cerr << "quarn-replay: " << error.what() << "\n" << Usage;
        return 2;
    }
    try
    {
        // The loader reads "Data/Levels.qrn" below the working folder, as the game does.
        fs::current_path(options.data);
        // ReadOptions let through just two commands, so whatever is not make is play.
        return options.command == "make" ? Make(options) : Play(options);
    }
    catch (const std::exception& error)
    {
        // Brings out the log lines already written before the error that ended them.
        std::cout.flush();
        std::cerr << "quarn-replay: " << error.what() << '\n';
        return 1;
    }
}
