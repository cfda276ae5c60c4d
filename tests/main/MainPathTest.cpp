// The shipped game started as a player starts it, in a folder of its own with
// a copy of the game's data, one file of it damaged. A start that cannot go
// on ends the program through main with status 0 and no window, and its log
// says why; a damaged level archive instead shows the error screen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a shell command line; its exit status, or -1.
int Shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The texts in this order in the log, each after the one before.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& texts)
{
    std::size_t at = 0;
    for (const std::string& text : texts)
    {
        const std::size_t found = log.find(text, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" missing (in order) from the log:\n" << log;
        at = found + text.size();
    }
    return ::testing::AssertionSuccess();
}

const std::string Separator = "\n" + std::string(49, '-') + "\n";

enum class Damage
{
    Missing,
    Garbage,
    CutShort
};

struct DamagedArchive
{
    const char* archive;
    Damage damage;
    const char* reason;
};

void PrintTo(const DamagedArchive& c, std::ostream* out)
{
    const char* damage =
        c.damage == Damage::Missing ? "missing" : c.damage == Damage::Garbage ? "garbage" : "cut short";
    *out << c.archive << " " << damage;
}

class GameStart : public ::testing::Test
{
protected:
    GameStart() : folder(fs::temp_directory_path() / ("quarn-main-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        for (const auto& entry : fs::directory_iterator(QUARN_GAME_DATA_DIR))
            if (entry.path().extension() == ".qrn")
                fs::copy_file(entry.path(), folder / "Data" / entry.path().filename());
    }
    ~GameStart() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void Spoil(const std::string& archive, Damage damage)
    {
        const fs::path file = folder / "Data" / archive;
        switch (damage)
        {
        case Damage::Missing: fs::remove(file); break;
        case Damage::Garbage: WriteFile(file, std::string(4096, '\x5a')); break;
        case Damage::CutShort: WriteFile(file, ReadFile(file).substr(0, 64)); break;
        }
    }

    // The game in its folder, to its end (a minute at most, or it counts as hung).
    int RunGame()
    {
        return Shell("cd '" + folder.string() + "' && " + Environment + "timeout 60 '" QUARN_GAME_EXECUTABLE
                     "' >game-output.txt 2>&1");
    }

    // Silent sound; in the sanitizer build no leak report at the exit, where
    // the libraries loaded for sound and graphics keep memory of their own.
    static constexpr const char* Environment =
        "ALSOFT_DRIVERS=null ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";

    std::string Log() { return ReadFile(folder / "Data" / "Log.txt"); }

    fs::path folder;
};

class DamagedResources : public GameStart, public ::testing::WithParamInterface<DamagedArchive>
{
};

TEST_P(DamagedResources, EndTheStartThroughMainWithTheReasonInTheLog)
{
    const DamagedArchive c = GetParam();
    WriteFile(folder / "Data" / "Log.txt", "an earlier run's entry\n");
    Spoil(c.archive, c.damage);

    EXPECT_EQ(0, RunGame()) << ReadFile(folder / "game-output.txt");

    const std::string log = Log();
    EXPECT_TRUE(InOrder(log, {"an earlier run's entry\n", Separator, "Application starts.\n",
                              "An error occurred during startup\nError description: Failed to load resources: ",
                              c.reason, "\n", "Application ends.\n"}));
    // Nothing was built past the archives: no profiles were read, no screen entered.
    EXPECT_EQ(std::string::npos, log.find("EXCEPTION")) << log;
    EXPECT_EQ(std::string::npos, log.find("Encountered problem")) << log;
    EXPECT_FALSE(fs::exists(folder / "Data" / "Profiles.txt"));
    // The log ends with the master's last entry, written as the program ended.
    const std::string end = "Application ends.\n";
    EXPECT_EQ(end, log.substr(log.size() - std::min(log.size(), end.size()))) << log;
}

INSTANTIATE_TEST_SUITE_P(Archives, DamagedResources,
                         ::testing::Values(DamagedArchive{"Resources1.qrn", Damage::Missing, "doesn't exist"},
                                           DamagedArchive{"Resources2.qrn", Damage::Garbage, "Wrong archive format"},
                                           DamagedArchive{"Resources3.qrn", Damage::CutShort, "Archive is truncated"},
                                           DamagedArchive{"Resources2.qrn", Damage::Missing, "doesn't exist"}));

// The level archive is read only once the menus start: the window opens and
// the error screen says what failed, and the program waits there.
TEST_F(GameStart, ADamagedLevelArchiveShowsTheErrorScreen)
{
    Spoil("Levels.qrn", Damage::Garbage);
    const std::string pidFile = (folder / "game.pid").string();
    ASSERT_EQ(0, Shell("cd '" + folder.string() + "' && (" + Environment + "exec '" QUARN_GAME_EXECUTABLE
                     "' >game-output.txt 2>&1 & echo $! >'" + pidFile + "')"));
    const std::string pid = ReadFile(pidFile).substr(0, ReadFile(pidFile).find('\n'));
    ASSERT_FALSE(pid.empty());

    // Waits (a minute at most) for the window and the log entry of the failed start.
    const bool window =
        Shell("timeout 60 xdotool search --sync --onlyvisible --name '^Quarn II$' >/dev/null 2>&1") == 0;
    std::string log;
    for (int i = 0; i < 600 && log.find("Error description") == std::string::npos &&
                    log.find("Encountered problem") == std::string::npos;
         ++i)
    {
        ::usleep(100000);
        log = Log();
    }
    const bool running = Shell("kill -0 " + pid) == 0;
    Shell("kill " + pid + "; while kill -0 " + pid + " 2>/dev/null; do sleep 0.1; done");

    EXPECT_TRUE(window) << "the game's window opens";
    EXPECT_TRUE(running) << "the game waits on its error screen";
    EXPECT_TRUE(InOrder(log, {Separator, "Application starts.\n", "Failed to load level 0-1"}));
    EXPECT_EQ(std::string::npos, log.find("during startup")) << log;
}
}
