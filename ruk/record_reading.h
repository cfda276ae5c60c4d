#pragma once

#include "ruk/formatter.h"
#include "ruk/token_container.h"

#include <fstream>
#include <sstream>
#include <string>

namespace ruk
{
namespace detail
{

// The line reading that the file reader and the memory reader share. The
// memory reader drops one trailing carriage return per line and also takes a
// line that starts with one as blank; the file reader keeps them.
struct line_source
{
    bool dropCarriageReturn;
};

// Reads a title or subtitle line and returns the text between the markers.
template <class Stream>
std::string read_header(Stream& stream, line_source source, const std::string& begin,
                        const std::string& end);

// Reads the next line. True: a data line is in line. False: no data line; either
// a blank line and the subtitle after it were read, or the data has ended.
template <class Stream>
bool read_next_line(Stream& stream, line_source source, const formatter& format,
                    std::string& subtitle, std::string& line);

// Reads the title and the first subtitle of a text being opened; a data line
// before the first subtitle is refused, the title then already read.
template <class Stream>
void read_opening(Stream& stream, line_source source, const formatter& format,
                  std::string& title, std::string& subtitle);

// The next data line of the current section, cut into tokens. False when the
// section or the data ends (the container is then untouched).
template <class Stream>
bool read_data_line(Stream& stream, line_source source, const formatter& format,
                    std::string& subtitle, token_container& tokens);

extern template std::string read_header(std::ifstream&, line_source, const std::string&,
                                        const std::string&);
extern template std::string read_header(std::stringstream&, line_source, const std::string&,
                                        const std::string&);
extern template bool read_next_line(std::ifstream&, line_source, const formatter&, std::string&,
                                    std::string&);
extern template bool read_next_line(std::stringstream&, line_source, const formatter&,
                                    std::string&, std::string&);
extern template void read_opening(std::ifstream&, line_source, const formatter&, std::string&,
                                  std::string&);
extern template void read_opening(std::stringstream&, line_source, const formatter&, std::string&,
                                  std::string&);
extern template bool read_data_line(std::ifstream&, line_source, const formatter&, std::string&,
                                    token_container&);
extern template bool read_data_line(std::stringstream&, line_source, const formatter&,
                                    std::string&, token_container&);

} // namespace detail
} // namespace ruk
