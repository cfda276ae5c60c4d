/*
 * Compares stream input with expected characters and turns stream states into io_exception texts.
 * The overloads for each stream type add the direction and pass on to EnsureValidity or
 * ThrowAppropriate, so the order of tests is decided in one place. Reaching the end of data alone
 * is no error here, since only fail() is asked.
 */
#include "ruk/io_utility.h"

#include "ruk/io_exception.h"

namespace ruk
{

namespace
{

[[noreturn]] void ThrowNoMatch()
{
    throw io_exception("check_string - no match");
}

void EnsureValidity(bool open, bool failed, bool output)
{
    // Asked first, so a closed stream that has also failed is reported as closed.
    if (!open)
        throw io_exception(detail::io_errormessage(output) + "No file currently opened");
    if (failed)
        throw io_exception(detail::io_errormessage(output) + "Format error");
}

template <class Stream>
[[noreturn]] void ThrowAppropriate(const Stream& stream, bool output)
{
    // Throws by itself for a closed or failed stream; the general text remains for one that is
    // open and has no fail bit.
    detail::ensure_validity(stream);
    throw io_exception(detail::io_errormessage(output) + "General error");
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
    EnsureValidity(is_stream_open(stream), stream.fail(), true);
}

void ensure_validity(const std::ifstream& stream)
{
    EnsureValidity(is_stream_open(stream), stream.fail(), false);
}

void ensure_validity(const std::stringstream& stream)
{
    EnsureValidity(is_stream_open(stream), stream.fail(), false);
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
