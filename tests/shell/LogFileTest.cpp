// The log file is opened without following a link and only as a regular
// file; otherwise the log stays on the standard error stream and says why.
#include "shell/Log.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

namespace
{
// Points the process's standard error at a file of the test for as long as
// it lives.
class StandardErrorCapture
{
public:
    StandardErrorCapture() : saved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        captured = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(captured, STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Text()
    {
        Restore();
        return shelltest::ReadText("stderr.txt");
    }

private:
    void Restore()
    {
        if (saved < 0)
            return;
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(captured);
        saved = -1;
    }

    int saved;
    int captured = -1;
};
}

// A full disk refuses the log's entries, but the reason the start failed is
// not lost with them, and the error stream stays usable.
TEST_F(LogFileTest, WhatTheFileRefusesGoesToTheStandardError)
{
    std::filebuf full;
    full.pubsetbuf(nullptr, 0);
    if (!full.open("/dev/full", std::ios::out | std::ios::app))
        GTEST_SKIP() << "no /dev/full";
    StandardErrorCapture standardError;
    LogBuffer buffer(&full);
    std::ostream errors(&buffer);
    errors << "An error occurred during startup\n" << std::flush;
    errors << "then more\n" << std::flush;
    EXPECT_TRUE(errors.good());
    EXPECT_EQ("An error occurred during startup\nthen more\n", standardError.Text());
}

TEST_F(LogFileTest, TheFileIsWrittenAtOnce)
{
    std::ofstream file = OpenLogFile("Data/Log.txt");
    file << "entry\n";
    EXPECT_EQ("entry\n", shelltest::ReadText("Data/Log.txt")) << "no flush needed";
}
