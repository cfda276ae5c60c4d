#include "shell/Log.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <regex>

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
    const std::regex entries("\n\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\nApplication starts\\.\n"
                             "\n\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\nSecond\n");
    EXPECT_TRUE(std::regex_match(capture.Text(), entries)) << capture.Text();
}
