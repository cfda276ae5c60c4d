// A save is on the disk before it replaces the old file, and the replacement
// is on the disk once the save returns.
#include "shell/ProfileManager.h"
#include "shell/ReplacingWriter.h"

#include "ShellTestSupport.h"
#include "ruk/io_exception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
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
        EXPECT_STREQ("(Output) Can't write file to disk \"Data/Profiles.txt\"", error.what());
    }
    EXPECT_EQ(before, shelltest::ReadText("Data/Profiles.txt"));
    EXPECT_FALSE(shelltest::Exists("Data/Profiles.txt.tmp"));
}
