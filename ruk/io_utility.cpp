#include "ruk/io_utility.h"

#include "ruk/file_descriptor.h"
#include "ruk/io_exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruk
{

namespace
{

[[noreturn]] void ThrowNoMatch()
{
    throw io_exception("check_string - no match");
}

template <class Stream>
[[noreturn]] void ThrowAppropriate(const Stream& stream, bool output)
{
    // Throws by itself for a closed or failed stream; the general text remains for one that is
    // open and has no fail bit.
    detail::ensure_validity(stream);
    throw io_exception(detail::io_errormessage(output) + "General error");
}

[[noreturn]] void ThrowInput(const std::string& action, const std::string& path, const std::string& reason)
{
    std::string message = detail::io_errormessage(false) + action + " file \"" + path + "\"";
    if (!reason.empty())
        message += ": " + reason;
    throw io_exception(message);
}

std::string FileKind(unsigned mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "of an unknown kind";
}

void EnsureRegular(const std::string& path, const struct stat& info, std::size_t sizeLimit)
{
    if (!S_ISREG(info.st_mode))
        ThrowInput("Can't open", path, detail::not_regular_reason(info.st_mode));
    if (static_cast<unsigned long long>(info.st_size) > sizeLimit)
        ThrowInput("Can't open", path, "larger than " + std::to_string(sizeLimit) + " bytes");
}

// Reads up to one byte past the limit, so a file that grew is still caught.
std::string ReadBounded(const std::string& path, int descriptor, std::size_t expected, std::size_t sizeLimit)
{
    std::string contents;
    contents.reserve(std::min(expected, sizeLimit) + 1);
    char chunk[8192];
    while (contents.size() <= sizeLimit)
    {
        const std::size_t wanted = std::min(sizeof chunk, sizeLimit + 1 - contents.size());
        const ssize_t got = ::read(descriptor, chunk, wanted);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowInput("Can't read", path, detail::system_reason(errno, path));
        if (got == 0)
            return contents;
        contents.append(chunk, static_cast<std::size_t>(got));
    }
    ThrowInput("Can't open", path, "larger than " + std::to_string(sizeLimit) + " bytes");
}

} // namespace

check_string::check_string(const std::string& expected, bool throwOnMismatch)
    : expected(expected)
    , throwOnMismatch(throwOnMismatch)
{
}

check_char::check_char(char expected, bool throwOnMismatch)
    : expected(expected)
    , throwOnMismatch(throwOnMismatch)
{
}

std::istream& operator>>(std::istream& stream, check_string checker)
{
    for (char wanted : checker.expected)
    {
        char got = 0;
        // The differing character is consumed too: checking for "ab" against "ax" takes both a and
        // x. An empty text matches without reading.
        if (!stream.get(got) || got != wanted)
        {
            stream.setstate(std::ios_base::failbit);
            if (checker.throwOnMismatch)
                ThrowNoMatch();
            break;
        }
    }
    return stream;
}

std::istream& operator>>(std::istream& stream, check_char checker)
{
    char got = 0;
    if (!stream.get(got) || got != checker.expected)
    {
        stream.setstate(std::ios_base::failbit);
        if (checker.throwOnMismatch)
            ThrowNoMatch();
    }
    return stream;
}

namespace detail
{

std::string io_errormessage(bool output)
{
    return output ? "(Output) " : "(Input) ";
}

// Opened without following links and without waiting, a link gives ELOOP
// and a FIFO without a reader ENXIO: the system's texts for those mislead.
std::string system_reason(int error, const std::string& path)
{
    struct stat info;
    if ((error == ELOOP || error == ENXIO) && ::lstat(path.c_str(), &info) == 0)
    {
        if (S_ISLNK(info.st_mode))
            return "a symbolic link, which is not followed";
        if (!S_ISREG(info.st_mode))
            return not_regular_reason(info.st_mode);
    }
    return std::strerror(error);
}

std::string not_regular_reason(unsigned mode)
{
    return "not a regular file (" + FileKind(mode) + ")";
}

std::string read_regular_file(const std::string& path, std::size_t sizeLimit)
{
    // Looked at first, so that a device at the path is not even opened.
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        EnsureRegular(path, info, sizeLimit);
    file_descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        ThrowInput("Can't open", path, errno == ENOENT ? std::string() : system_reason(errno, path));
    // The descriptor decides: the path may name something else by now.
    if (::fstat(file.get(), &info) != 0)
        ThrowInput("Can't open", path, system_reason(errno, path));
    EnsureRegular(path, info, sizeLimit);
    return ReadBounded(path, file.get(), static_cast<std::size_t>(info.st_size), sizeLimit);
}

void ensure_validity(bool open, bool failed, bool output)
{
    if (!open)
        throw io_exception(io_errormessage(output) + "No file currently opened");
    if (failed)
        throw io_exception(io_errormessage(output) + "Format error");
}

bool is_stream_open(const std::ofstream& stream)
{
    return stream.is_open();
}

bool is_stream_open(const std::ifstream& stream)
{
    return stream.is_open();
}

bool is_stream_open(const std::stringstream& stream)
{
    // str() returns the whole buffer, including text already read, so a stream read to its end
    // still counts as open.
    return !stream.str().empty();
}

void ensure_validity(const std::ofstream& stream)
{
    ensure_validity(is_stream_open(stream), stream.fail(), true);
}

void ensure_validity(const std::ifstream& stream)
{
    ensure_validity(is_stream_open(stream), stream.fail(), false);
}

void ensure_validity(const std::stringstream& stream)
{
    ensure_validity(is_stream_open(stream), stream.fail(), false);
}

void throw_appropriate(const std::ofstream& stream)
{
    ThrowAppropriate(stream, true);
}

void throw_appropriate(const std::ifstream& stream)
{
    ThrowAppropriate(stream, false);
}

void throw_appropriate(const std::stringstream& stream)
{
    ThrowAppropriate(stream, false);
}

} // namespace detail

} // namespace ruk
