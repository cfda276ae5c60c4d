#pragma once

#include <ctime>
#include <string>

// Entries of the game's log. The master points the standard error stream into
// "Data/Log.txt" for as long as it lives, so every entry lands there; without
// it, entries reach the process's standard error.

// Local time as day.month.year hour:minute:second, as 07.05.2015 09:03:04.
std::string GetCurrentTime();
std::string FormatTimeStamp(const std::tm& time);
// One entry: a line break (leaving an empty line after the previous entry),
// the time stamp, a line break, the message and a last line break.
std::string FormatLogEntry(const std::string& timeStamp, const std::string& message);
// Writes one entry with the current time to the standard error stream and flushes it.
void LogMessage(const std::string& message);
