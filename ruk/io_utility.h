#pragma once

#include <fstream>
#include <istream>
#include <sstream>
#include <string>

namespace ruk
{

// Checks that a stream continues with a fixed text, read character by
// character without skipping white space. A mismatch sets the stream's fail
// state and, when asked to, throws io_exception. The checker keeps its own
// copy of the text, so it may be built from a temporary.
class check_string
{
public:
    check_string(const std::string& expected, bool throwOnMismatch);

    friend std::istream& operator>>(std::istream& stream, check_string checker);

private:
    std::string expected;
    bool throwOnMismatch;
};

// The same check for a single character.
class check_char
{
public:
    check_char(char expected, bool throwOnMismatch);

    friend std::istream& operator>>(std::istream& stream, check_char checker);

private:
    char expected;
    bool throwOnMismatch;
};

std::istream& operator>>(std::istream& stream, check_string checker);
std::istream& operator>>(std::istream& stream, check_char checker);

namespace detail
{

// "(Output) " for the writer, "(Input) " for the readers.
std::string io_errormessage(bool output);

bool is_stream_open(const std::ofstream& stream);
bool is_stream_open(const std::ifstream& stream);
// A memory stream counts as open while its buffer holds any text.
bool is_stream_open(const std::stringstream& stream);

// Throws "No file currently opened" or "Format error" with the stream's prefix.
void ensure_validity(const std::ofstream& stream);
void ensure_validity(const std::ifstream& stream);
void ensure_validity(const std::stringstream& stream);

// Called where a stream failure was caught: tells a closed file from a failed
// stream from anything else, and always throws.
[[noreturn]] void throw_appropriate(const std::ofstream& stream);
[[noreturn]] void throw_appropriate(const std::ifstream& stream);
[[noreturn]] void throw_appropriate(const std::stringstream& stream);

} // namespace detail

} // namespace ruk
