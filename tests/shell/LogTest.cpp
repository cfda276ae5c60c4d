#include "shell/Log.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
std::tm MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// "dd.dd.dddd dd:dd:dd", for a year of four digits.
bool IsTimeStamp(const std::string& text)
{
    const std::string shape = "00.00.0000 00:00:00";
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}
}

TEST(LogTest, TimeStampHasLeadingZerosExceptTheYear)
{
    EXPECT_EQ("07.05.2015 09:03:04", FormatTimeStamp(MakeTime(2015, 5, 7, 9, 3, 4)));
    EXPECT_EQ("31.12.999 23:59:59", FormatTimeStamp(MakeTime(999, 12, 31, 23, 59, 59)));
    EXPECT_EQ("01.01.2026 00:00:00", FormatTimeStamp(MakeTime(2026, 1, 1, 0, 0, 0)));
}

TEST(LogTest, EntryIsEmptyLineTimeStampAndMessage)
{
    EXPECT_EQ("\n07.05.2015 09:03:04\nFirst line\nsecond line\n",
              FormatLogEntry("07.05.2015 09:03:04", "First line\nsecond line"));
}

TEST(LogTest, LogMessageWritesOneEntryWithTheCurrentTimeToTheErrorStream)
{
    shelltest::ErrorCapture capture;
    LogMessage("Application starts.");
    LogMessage("Second");
    const std::string text = capture.Text();
    // Two entries, each an empty line, a time stamp, the message.
    ASSERT_EQ(1 + 19 + 1 + 19 + 1 + 1 + 19 + 1 + 6 + 1, text.size()) << text;
    EXPECT_EQ('\n', text[0]);
    EXPECT_TRUE(IsTimeStamp(text.substr(1, 19))) << text;
    EXPECT_EQ("\nApplication starts.\n\n", text.substr(20, 22));
    EXPECT_TRUE(IsTimeStamp(text.substr(42, 19))) << text;
    EXPECT_EQ("\nSecond\n", text.substr(61));
}

TEST(LogTest, WritesOfSeveralThreadsStayWholeInTheSharedBuffer)
{
    // As the master sets it up: the standard error stream and SFML's error
    // stream, which SFML writes on its music threads, both end in the buffer
    // in front of the log file.
    std::stringbuf file;
    LogBuffer buffer(&file);
    std::streambuf* const saved = std::cerr.rdbuf(&buffer);
    std::ostream sfmlErrors(&buffer);
    const int count = 300;
    std::thread music([&] {
        for (int i = 0; i < count; ++i)
            sfmlErrors << "Failed to read data (Music/" + std::to_string(i) + ".ogg)\n" << std::flush;
    });
    for (int i = 0; i < count; ++i)
        LogMessage("main " + std::to_string(i));
    music.join();
    std::cerr.rdbuf(saved);

    const std::string text = file.str();
    for (int i = 0; i < count; ++i)
    {
        EXPECT_NE(text.find("\nmain " + std::to_string(i) + "\n"), std::string::npos) << i;
        EXPECT_NE(text.find("Failed to read data (Music/" + std::to_string(i) + ".ogg)\n"), std::string::npos) << i;
    }
    // Nothing else and nothing lost: every entry is 1 + 19 + 1 + message + 1 long.
    std::size_t expected = 0;
    for (int i = 0; i < count; ++i)
        expected += 22 + ("main " + std::to_string(i)).size() + ("Failed to read data (Music/" + std::to_string(i) + ".ogg)\n").size();
    EXPECT_EQ(text.size(), expected);
}
