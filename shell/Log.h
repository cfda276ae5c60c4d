#pragma once

#include <ctime>
#include <fstream>
#include <streambuf>
#include <string>

// Entries of the game's log. The master points the standard error stream and
// SFML's error stream into "Data/Log.txt" for as long as it lives, through the
// one LogBuffer, so every entry lands there; without it, entries reach the
// process's standard error. Any thread may log: SFML writes its error stream
// on its music threads too.

// Local time as day.month.year hour:minute:second, as 07.05.2015 09:03:04.
std::string GetCurrentTime();
std::string FormatTimeStamp(const std::tm& time);
// One entry: a line break (leaving an empty line after the previous entry),
// the time stamp, a line break, the message and a last line break.
std::string FormatLogEntry(const std::string& timeStamp, const std::string& message);
// Writes one entry with the current time to the standard error stream and
// flushes it, whole, under the log's lock.
void LogMessage(const std::string& message);

// The log file at path, opened for appending and made when missing. A
// symbolic link at the name is not followed and only a regular file is
// taken, so the log never writes into another file or a device. When it
// cannot be opened, the stream stays closed and an entry on the standard
// error stream says why. The stream is unbuffered: every entry reaches the
// file at once, or is known to have failed.
std::ofstream OpenLogFile(const std::string& path);

// The stream buffer in front of the log file: it keeps nothing itself and
// passes every write and flush on to its target under the log's lock, the
// lock LogMessage holds, so writes of several threads never interleave inside
// the file's buffer. What the target refuses goes to the process's standard
// error instead, so a full disk does not swallow the reason a start failed.
class LogBuffer : public std::streambuf
{
public:
    // The one buffer that both error streams are pointed at.
    static LogBuffer& GetShared();

    explicit LogBuffer(std::streambuf* target = nullptr);
    // Writes going nowhere are dropped.
    void SetTarget(std::streambuf* target);

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char_type* text, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* target;
};
