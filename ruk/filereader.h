#pragma once

#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <fstream>
#include <string>

namespace ruk
{

// Reads a record file from disk section by section and line by line.
// Carriage returns are kept, so a file with CR LF line ends is refused.
class filereader : private noncopyable
{
public:
    explicit filereader(const formatter& format);
    filereader(const std::string& path, const formatter& format);
    ~filereader();

    // Reads the title and the first subtitle; a second open behaves exactly
    // like the first open of a fresh reader.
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
    std::ifstream stream;
    std::string title;
    std::string subtitle;
    formatter format;
};

} // namespace ruk
