#pragma once

#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <sstream>
#include <string>

namespace ruk
{

// Reads record files held in memory. Each open appends its text to one
// buffer and reads on from the current position; one trailing carriage return
// per line is dropped.
class memoryreader : private noncopyable
{
public:
    explicit memoryreader(const formatter& format);
    ~memoryreader();

    void open(const char* data, unsigned long count);
    // The buffer, the read position, title and subtitle stay.
    void close();
    bool is_open() const;

    const std::string& get_title() const;
    const std::string& get_subtitle() const;
    bool eof() const;

    bool readline(token_container& tokens);

    // Skips the unread text, so the next open starts at the text it appends.
    void ignore_rest();

private:
    std::stringstream stream;
    std::string title;
    std::string subtitle;
    formatter format;
    bool opened;
};

} // namespace ruk
