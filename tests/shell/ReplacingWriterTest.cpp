// A save is on the disk before it replaces the old file, and the replacement
// is on the disk once the save returns.
#include "shell/ConfigSettings.h"
#include "shell/ProfileManager.h"
#include "shell/ReplacingWriter.h"

#include "ShellTestSupport.h"
#include "ruk/io_exception.h"
#include "support/ErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
struct SyncCall
{
    std::string path;
    // Whether the target already held the new file and the temporary was gone.
    bool replaced;
};

// Set by a test while it watches the syncs of a save.
std::vector<SyncCall>* recorded = nullptr;
std::string watchedTarget;
bool failSyncs = false;

std::string Absolute(const std::string& path)
{
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path)).string();
}

std::string PathOf(int descriptor)
{
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}
}

// Takes the place of the C library's fsync for this test program, so the
// tests see every sync the game asks for; it still syncs.
extern "C" int fsync(int descriptor)
{
    if (recorded)
    {
        const bool replaced = std::filesystem::exists(watchedTarget) &&
                              !std::filesystem::exists(ReplacingWriter::TemporaryPath(watchedTarget));
        recorded->push_back(SyncCall{PathOf(descriptor), replaced});
        if (failSyncs)
        {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace
{
class ReplacingWriterTest : public ::testing::Test
{
protected:
    void Watch(const std::string& target)
    {
        watchedTarget = target;
        recorded = &calls;
    }
    void TearDown() override
    {
        recorded = nullptr;
        failSyncs = false;
    }

    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
    std::vector<SyncCall> calls;
};
}

TEST_F(ReplacingWriterTest, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt)
{
    ProfileManager manager;
    manager.LoadProfiles();
    Watch("Data/Profiles.txt");
    manager.CreateProfile("Anna");
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(Absolute("Data/Profiles.txt.tmp"), calls[0].path);
    EXPECT_FALSE(calls[0].replaced);
    EXPECT_EQ(Absolute("Data"), calls[1].path);
    EXPECT_TRUE(calls[1].replaced);
}

TEST_F(ReplacingWriterTest, ASaveThatCannotReachTheDiskLeavesThePreviousFile)
{
    ProfileManager manager;
    manager.LoadProfiles();
    manager.CreateProfile("Anna");
    const std::string before = shelltest::ReadText("Data/Profiles.txt");
    Watch("Data/Profiles.txt");
    failSyncs = true;
    try
    {
        manager.CreateProfile("Bo");
        FAIL() << "the save should fail";
    }
    catch (const ruk::io_exception& error)
    {
        EXPECT_STREQ("(Output) Can't write file to disk \"Data/Profiles.txt.tmp\": Input/output error", error.what());
    }
    EXPECT_EQ(before, shelltest::ReadText("Data/Profiles.txt"));
    EXPECT_FALSE(shelltest::Exists("Data/Profiles.txt.tmp"));
}

namespace
{
ruk::formatter Format()
{
    return ruk::formatter();
}

// Writes a one-section file to path through the writer and puts it in place.
void Save(const std::string& path, const std::string& line)
{
    ReplacingWriter writer(path, "T", Format());
    writer.PutSubtitle("S");
    ruk::token_container tokens;
    tokens << line;
    writer.WriteLine(tokens);
    writer.Commit();
}

std::string Saved(const std::string& line)
{
    return "..:: T ::..\n\n.: S :.\n{" + line + "}\n";
}

template <class Action>
std::string ErrorOf(Action&& action)
{
    return testsupport::ErrorText<ruk::io_exception>(std::forward<Action>(action));
}

bool IsRegularFile(const std::string& path)
{
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path));
}

class ReplacingWriterNames : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
};

// Each game file that a damaged copy makes the game write anew.
struct SavedFile
{
    const char* file;
    void (*load)();
};

void PrintTo(const SavedFile& c, std::ostream* out)
{
    *out << c.file;
}

class PlantedLink : public ::testing::TestWithParam<SavedFile>
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
};
}

// Someone with write access to Data puts a link where the save writes its
// temporary file and damages the file, so that the game writes at once.
TEST_P(PlantedLink, AtTheTemporaryNameIsRemovedNotWrittenThrough)
{
    const std::string file = GetParam().file;
    shelltest::WriteText("victim.txt", "victim\n");
    shelltest::WriteText(file, "damaged\n");
    std::filesystem::create_symlink("../victim.txt", ReplacingWriter::TemporaryPath(file));
    GetParam().load();
    EXPECT_EQ("victim\n", shelltest::ReadText("victim.txt"));
    EXPECT_TRUE(IsRegularFile(file));
    EXPECT_FALSE(shelltest::Exists(ReplacingWriter::TemporaryPath(file)));
    log.Clear();
    GetParam().load();
    EXPECT_EQ("", log.Text()) << "the new file loads cleanly";
}

INSTANTIATE_TEST_SUITE_P(Saves, PlantedLink,
                         ::testing::Values(SavedFile{"Data/Config.txt", [] { ConfigSettings settings; }},
                                           SavedFile{"Data/Profiles.txt",
                                                     [] { ProfileManager().LoadProfiles(); }},
                                           SavedFile{"Data/Highscore.txt",
                                                     [] { ProfileManager().LoadHighscores(); }}));

// The rename replaces the link at the target, not the file it points to.
TEST_F(ReplacingWriterNames, ALinkAtTheTargetIsReplacedItself)
{
    shelltest::WriteText("victim.txt", "victim\n");
    std::filesystem::create_symlink("../victim.txt", "Data/Profiles.txt");
    Save("Data/Profiles.txt", "new");
    EXPECT_EQ("victim\n", shelltest::ReadText("victim.txt"));
    EXPECT_TRUE(IsRegularFile("Data/Profiles.txt"));
    EXPECT_EQ(Saved("new"), shelltest::ReadText("Data/Profiles.txt"));
}

// What a save cut short by a crash leaves behind does not stop the next one.
TEST_F(ReplacingWriterNames, ALeftoverTemporaryFileIsReplaced)
{
    shelltest::WriteText("Data/Profiles.txt.tmp", "cut sh");
    Save("Data/Profiles.txt", "new");
    EXPECT_EQ(Saved("new"), shelltest::ReadText("Data/Profiles.txt"));
    EXPECT_FALSE(shelltest::Exists("Data/Profiles.txt.tmp"));
}

// The error names the file the save failed on, with the system's reason;
// the old file and the folder stay as they were.
TEST_F(ReplacingWriterNames, AFolderAtTheTemporaryNameStopsTheSaveAndIsNamed)
{
    Save("Data/Profiles.txt", "old");
    std::filesystem::create_directories("Data/Profiles.txt.tmp/inside");
    EXPECT_EQ("(Output) Can't open file \"Data/Profiles.txt.tmp\": Is a directory",
              ErrorOf([] { Save("Data/Profiles.txt", "new"); }));
    EXPECT_EQ(Saved("old"), shelltest::ReadText("Data/Profiles.txt"));
    EXPECT_TRUE(shelltest::Exists("Data/Profiles.txt.tmp/inside"));

    std::filesystem::remove("Data/Profiles.txt.tmp/inside");
    EXPECT_EQ("(Output) Can't open file \"Data/Profiles.txt.tmp\": Is a directory",
              ErrorOf([] { Save("Data/Profiles.txt", "new"); }));
    EXPECT_TRUE(std::filesystem::is_directory("Data/Profiles.txt.tmp")) << "an empty folder stays too";
}

TEST_F(ReplacingWriterNames, AFolderAtTheTargetIsNamedAndTheTemporaryFileGoes)
{
    std::filesystem::create_directories("Data/Highscore.txt/inside");
    EXPECT_EQ("(Output) Can't replace file \"Data/Highscore.txt\": Is a directory",
              ErrorOf([] { Save("Data/Highscore.txt", "new"); }));
    EXPECT_TRUE(shelltest::Exists("Data/Highscore.txt/inside"));
    EXPECT_FALSE(shelltest::Exists("Data/Highscore.txt.tmp"));
}

TEST_F(ReplacingWriterNames, AMissingFolderIsNamedWithTheReason)
{
    EXPECT_EQ("(Output) Can't open file \"Nowhere/Profiles.txt.tmp\": No such file or directory",
              ErrorOf([] { Save("Nowhere/Profiles.txt", "new"); }));
}

namespace
{
// Runs check in a child process that has a mount namespace of its own with
// a tmpfs of one page at folder, a user namespace too when it is not root.
// The child's exit code is check's; 77 when the tmpfs could not be had.
constexpr int NoTmpfs = 77;

bool WriteFile(const std::string& path, const std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    return written;
}

bool MountTinyTmpfs(const std::string& folder)
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (user != 0)
    {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteFile("/proc/self/setgroups", "deny");
        if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
            return false;
    }
    else if (::unshare(CLONE_NEWNS) != 0)
        return false;
    // Nothing mounted here may reach the machine's own mounts.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") == 0;
}

// Fills the file system at folder up to its last byte.
void Fill(const std::string& folder)
{
    const int descriptor = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(512, 'f');
    while (::write(descriptor, block.data(), block.size()) > 0)
    {
    }
    while (::write(descriptor, block.data(), 1) > 0)
    {
    }
    ::close(descriptor);
}

template <class Check>
int RunOnTinyTmpfs(const std::string& folder, Check check)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(MountTinyTmpfs(folder) ? check() : NoTmpfs);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

// A full disk: the save fails with the system's reason and the file it was
// writing, the old file stays whole and nothing is left beside it.
TEST_F(ReplacingWriterNames, AFullDiskIsReportedAndKeepsTheOldFile)
{
    const std::string disk = std::filesystem::absolute("Disk").string();
    std::filesystem::create_directory(disk);
    const std::string target = disk + "/Profiles.txt";
    const int result = RunOnTinyTmpfs(disk, [&] {
        Save(target, "old");
        Fill(disk);
        const std::string error = ErrorOf([&] { Save(target, "new"); });
        if (error != "(Output) Can't write file \"" + target + ".tmp\": No space left on device")
        {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
        if (shelltest::ReadText(target) != Saved("old") || shelltest::Exists(target + ".tmp"))
            return 2;
        return 0;
    });
    if (result == NoTmpfs)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs a user namespace or root); full disk not tried";
    EXPECT_EQ(0, result) << "1: wrong error text, 2: old file changed or temporary file left";
}
