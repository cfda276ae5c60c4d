#pragma once

#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <cstddef>
#include <sstream>
#include <string>

namespace ruk
{

// Reads a record file from disk section by section and line by line.
// Carriage returns are kept, so a file with CR LF line ends is refused.
// Only a regular file of at most the size limit is read; it is read whole
// on open, so the reader never waits on a FIFO or takes in an endless device.
class filereader : private noncopyable
{
public:
    // Far above any record file a program of this library writes by hand or
    // by machine: settings, profiles, score tables.
    static constexpr std::size_t default_size_limit = 64 * 1024;

    explicit filereader(const formatter& format, std::size_t sizeLimit = default_size_limit);
    filereader(const std::string& path, const formatter& format,
               std::size_t sizeLimit = default_size_limit);
    ~filereader();

    // Reads the title and the first subtitle; a second open behaves exactly
    // like the first open of a fresh reader. Anything but a regular file, and
    // a file larger than the limit, cannot be opened.
    void open(const std::string& path);
    void close();
    bool is_open() const;

    const std::string& get_title() const;
    const std::string& get_subtitle() const;
    bool eof() const;

    // True with the next data line of the current section; false when the
    // section or the data ends (the container is then untouched).
    bool readline(token_container& tokens);

private:
    // The file's contents while it is open; empty once closed.
    std::stringstream stream;
    std::string title;
    std::string subtitle;
    formatter format;
    std::size_t sizeLimit;
};

} // namespace ruk
