// The log file is opened without following a link and only as a regular
// file; otherwise the log stays on the standard error stream and says why.
#include "shell/Log.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
class LogFileTest : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
};
}

TEST_F(LogFileTest, AppendsToTheFileAndMakesItWhenMissing)
{
    {
        std::ofstream file = OpenLogFile("Data/Log.txt");
        ASSERT_TRUE(file.is_open());
        file << "first\n";
    }
    {
        std::ofstream file = OpenLogFile("Data/Log.txt");
        file << "second\n";
    }
    EXPECT_EQ("first\nsecond\n", shelltest::ReadText("Data/Log.txt"));
    EXPECT_EQ("", log.Text());
}

// Someone with write access to Data points the log at another file.
TEST_F(LogFileTest, ALinkAtTheNameIsNotFollowed)
{
    shelltest::WriteText("victim.txt", "victim\n");
    std::filesystem::create_symlink("../victim.txt", "Data/Log.txt");
    {
        std::ofstream file = OpenLogFile("Data/Log.txt");
        EXPECT_FALSE(file.is_open());
        file << "entry\n";
    }
    EXPECT_EQ("victim\n", shelltest::ReadText("victim.txt"));
    EXPECT_NE(std::string::npos, log.Text().find("\nCan't open log file \"Data/Log.txt\": a symbolic link, which is "
                                                 "not followed.\nEntries go to the standard error stream.\n"))
        << log.Text();
}

// Without a reader a FIFO would keep the start waiting; with one, it is no file.
TEST_F(LogFileTest, AFifoIsRefusedWithoutWaiting)
{
    ASSERT_EQ(0, ::mkfifo("Data/Log.txt", 0600));
    EXPECT_FALSE(OpenLogFile("Data/Log.txt").is_open());
    EXPECT_NE(std::string::npos,
              log.Text().find("\nCan't open log file \"Data/Log.txt\": not a regular file (a FIFO).\n"))
        << log.Text();
}

TEST_F(LogFileTest, AFolderIsRefused)
{
    std::filesystem::create_directory("Data/Log.txt");
    EXPECT_FALSE(OpenLogFile("Data/Log.txt").is_open());
    EXPECT_NE(std::string::npos, log.Text().find("\nCan't open log file \"Data/Log.txt\": Is a directory.\n"))
        << log.Text();
}
