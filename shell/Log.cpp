#include "shell/Log.h"

#include "ruk/file_descriptor.h"
#include "ruk/io_utility.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace LogDetail
{
namespace detail
{
// Recursive: LogMessage holds it while its write passes the LogBuffer.
std::recursive_mutex& GetLogLock()
{
    static std::recursive_mutex lock;
    return lock;
}
}
}

using LogDetail::detail::GetLogLock;

namespace
{
// The last place left for an entry that the log file refuses (a full disk):
// the process's standard error, written past every stream buffer.
void WriteToStandardError(const char* text, std::streamsize count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(STDERR_FILENO, text, static_cast<std::size_t>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        count -= written;
    }
}
}

std::string FormatTimeStamp(const std::tm& time)
{
    char text[64];
    // tm counts months from 0 and years from 1900, so month 4 and year 115 print as 05 and 2015.
    std::snprintf(text, sizeof text, "%02d.%02d.%d %02d:%02d:%02d", time.tm_mday, time.tm_mon + 1,
                  time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string GetCurrentTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where plain localtime would share one between threads.
    localtime_r(&now, &local);
    return FormatTimeStamp(local);
}

std::string FormatLogEntry(const std::string& timeStamp, const std::string& message)
{
    return "\n" + timeStamp + "\n" + message + "\n";
}

void LogMessage(const std::string& message)
{
    const std::string entry = FormatLogEntry(GetCurrentTime(), message);
    // The stream's own state (its width, its error flags) is shared too.
    std::lock_guard<std::recursive_mutex> lock(GetLogLock());
    std::cerr << entry << std::flush;
}

std::ofstream OpenLogFile(const std::string& path)
{
    std::ofstream file;
    // O_NONBLOCK: a FIFO without a reader is refused at once instead of waiting.
    ruk::detail::file_descriptor opened(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    struct stat info;
    std::string reason;
    if (!opened.valid())
        reason = ruk::detail::system_reason(errno, path);
    else if (::fstat(opened.get(), &info) != 0)
        reason = ruk::detail::system_reason(errno, path);
    else if (!S_ISREG(info.st_mode))
        reason = ruk::detail::not_regular_reason(info.st_mode);
    else
    {
        // Unbuffered, so a write the disk refuses is known at once and the
        // entry can go elsewhere (LogBuffer).
        file.rdbuf()->pubsetbuf(nullptr, 0);
        // The stream takes the file the descriptor holds, whatever the name
        // meanwhile points to: the system's own link to an open descriptor.
        file.open("/proc/self/fd/" + std::to_string(opened.get()), std::ios::out | std::ios::app);
        if (!file.is_open())
            reason = "no access to the open file through /proc";
    }
    if (!reason.empty())
        LogMessage("Can't open log file \"" + path + "\": " + reason + ".\nEntries go to the standard error stream.");
    return file;
}

LogBuffer& LogBuffer::GetShared()
{
    // Never destroyed: a thread may still write while the process ends.
    static LogBuffer* const shared = new LogBuffer();
    return *shared;
}

LogBuffer::LogBuffer(std::streambuf* target) : target(target)
{
}

void LogBuffer::SetTarget(std::streambuf* newTarget)
{
    std::lock_guard<std::recursive_mutex> lock(GetLogLock());
    // Flushes the old target before letting go of it, so it must still exist at this point.
    if (target)
        target->pubsync();
    target = newTarget;
}

LogBuffer::int_type LogBuffer::overflow(int_type character)
{
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    const char_type text = traits_type::to_char_type(character);
    xsputn(&text, 1);
    return character;
}

// Never fails: a failed write would silence the error stream for good.
std::streamsize LogBuffer::xsputn(const char_type* text, std::streamsize count)
{
    std::lock_guard<std::recursive_mutex> lock(GetLogLock());
    if (!target)
        return count;
    const std::streamsize written = std::max<std::streamsize>(target->sputn(text, count), 0);
    if (written < count)
        WriteToStandardError(text + written, count - written);
    return count;
}

int LogBuffer::sync()
{
    std::lock_guard<std::recursive_mutex> lock(GetLogLock());
    if (target)
        target->pubsync();
    return 0;
}
