#include "shell/Log.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <cctype>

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
