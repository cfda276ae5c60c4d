// The game's record files replaced by things that are no files of its own:
// a FIFO, a folder, a link to an endless device, a sparse gigabyte. Each load
// goes on at once with its fallback for a damaged file and says why.
#include "shell/ConfigSettings.h"
#include "shell/ProfileManager.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Loader
{
    const char* file;
    // Where the damaged file is kept; empty when the loader drops it.
    const char* errorFile;
    const char* entry;    // the log entry's start
    const char* created;  // and its last line
    void (*load)();
};

struct Damage
{
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
};

const Loader Loaders[] = {
    {"Data/Config.txt", "", "Failed to load configuration: ", "Default file has been created.",
     [] { ConfigSettings settings; }},
    {"Data/Profiles.txt", "Data/Profiles_error.txt", "Failed to load profiles: ", "Empty file has been created.",
     [] { ProfileManager().LoadProfiles(); }},
    {"Data/Highscore.txt", "Data/Highscore_error.txt", "Failed to load highscores: ",
     "Empty file has been created.", [] { ProfileManager().LoadHighscores(); }},
};

const Damage Damages[] = {
    {"Fifo", [](const std::string& path) { ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)); },
     "not a regular file (a FIFO)"},
    // Empty: the configuration's loader removes the damaged file, and a full
    // folder stays in the way of its new one.
    {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
     "not a regular file (a directory)"},
    {"LinkToDevZero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     "not a regular file (a character device)"},
    {"SparseGigabyte",
     [](const std::string& path) {
         shelltest::WriteText(path, "");
         ASSERT_EQ(0, ::truncate(path.c_str(), 1L << 30));
     },
     "larger than 65536 bytes"},
};

using Case = std::tuple<Loader, Damage>;

class SpecialRecordFile : public ::testing::TestWithParam<Case>
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
};

long PeakMemoryKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool IsRegularFile(const std::string& path)
{
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
}
}

TEST_P(SpecialRecordFile, FallsBackAtOnceAndSaysWhy)
{
    const Loader& loader = std::get<0>(GetParam());
    const Damage& damage = std::get<1>(GetParam());
    damage.make(loader.file);
    const std::filesystem::file_type kind = std::filesystem::symlink_status(loader.file).type();

    const long before = PeakMemoryKiB();
    ASSERT_NO_THROW(loader.load());
    EXPECT_LT(PeakMemoryKiB() - before, 16 * 1024) << "the file was read, not refused";
    ASSERT_EQ(1, shelltest::CountEntries(log.Text())) << log.Text();
    EXPECT_EQ(std::string("\n") + loader.entry + "(Input) Can't open file \"" + loader.file + "\": " + damage.reason +
                  ".\n" + loader.created + "\n",
              log.Text().substr(log.Text().find('\n', 1)));

    // The new file is a plain one that loads cleanly; the damaged one is kept
    // under the error name, moved as it is, where the loader keeps one.
    EXPECT_TRUE(IsRegularFile(loader.file));
    if (*loader.errorFile)
    {
        EXPECT_EQ(kind, std::filesystem::symlink_status(loader.errorFile).type());
    }
    log.Clear();
    loader.load();
    EXPECT_EQ("", log.Text());
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialRecordFile,
                         ::testing::Combine(::testing::ValuesIn(Loaders), ::testing::ValuesIn(Damages)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const std::string file = std::get<0>(info.param).file;
                             return file.substr(5, file.size() - 9) + std::get<1>(info.param).name;
                         });
