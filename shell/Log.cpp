#include "shell/Log.h"

#include <cstdio>
#include <iostream>

std::string FormatTimeStamp(const std::tm& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%d %02d:%02d:%02d", time.tm_mday, time.tm_mon + 1,
                  time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string GetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatTimeStamp(local);
}

std::string FormatLogEntry(const std::string& timeStamp, const std::string& message)
{
    return "\n" + timeStamp + "\n" + message + "\n";
}

void LogMessage(const std::string& message)
{
    std::cerr << FormatLogEntry(GetCurrentTime(), message) << std::flush;
}
