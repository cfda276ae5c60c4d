#pragma once

#include <cstddef>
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

// The system's text for an error number (strerror). A refused symbolic link
// at the path's last name is called that rather than a loop of links.
std::string system_reason(int error, const std::string& path);

// "not a regular file (a FIFO)" and the like, for a file of that mode (stat).
std::string not_regular_reason(unsigned mode);

// The whole contents of the regular file at path. It is opened without
// blocking (a FIFO would wait for a writer) and checked on the descriptor
// it is read from, so nothing can be swapped in between. Anything else at
// the path, a file of more than sizeLimit bytes (by its size, and by what
// reading finds, since a file may grow) and a failed read throw io_exception
// with the input prefix and the path. A missing file gives the plain
// "Can't open file" text, as a first start sees it.
std::string read_regular_file(const std::string& path, std::size_t sizeLimit);

// Open, but no more, when no file is open or the last write failed; the
// texts are those of ensure_validity.
void ensure_validity(bool open, bool failed, bool output);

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
