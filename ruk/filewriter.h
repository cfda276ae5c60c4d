#pragma once

#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <fstream>
#include <string>

namespace ruk
{

// Writes one record file: the title line on open, then per section an empty
// line and the subtitle line, then the section's data lines. Every line is
// flushed at once, so a file cut short keeps all lines written before.
class filewriter : private noncopyable
{
public:
    explicit filewriter(const formatter& format);
    filewriter(const std::string& path, const std::string& title, const formatter& format);
    ~filewriter();

    // Replaces any existing file of that name.
    void open(const std::string& path, const std::string& title);
    void close();
    bool is_open() const;

    void put_subtitle(const std::string& name);
    // Empties the container, whether the line could be written or not. A line
    // that could not be read back as the same tokens is refused.
    void writeline(token_container& tokens);

private:
    void write_line_end();
    void check_readable(const token_container& tokens) const;

    std::ofstream stream;
    formatter format;
    bool subtitleWritten;
};

} // namespace ruk
