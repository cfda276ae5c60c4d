/*
 * Reads the line structure shared by both readers: a title line, then sections made of an empty
 * line, a subtitle line and data lines. read_opening takes the title and the first subtitle, after
 * which read_data_line delivers one line per call. Both rely on read_next_line, which returns
 * false at a section change or at the end of data; there a stream failure at the end becomes that
 * false, and others are thrown as io_exception.
 */
#include "ruk/record_reading.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/reader_common.h"
#include "ruk/tokenizer.h"

namespace ruk
{
namespace detail
{

namespace
{

// Thrown where a read could not take a single character, also when the
// stream's exception mask has been cleared by close.
void read_raw_line(std::istream& stream, line_source source, std::string& line)
{
    std::getline(stream, line);
    // getline sets no failbit if it took a character, the newline included: a last line "abc"
    // without newline is delivered with eofbit alone, and an empty line counts as read.
    if (stream.fail())
        throw std::ios_base::failure("no character could be read");
    if (source.dropCarriageReturn && !line.empty() && line.back() == '\r')
        line.pop_back();
}

bool is_blank(const std::string& line, line_source source)
{
    // One carriage return is already gone here, so a line of two still counts as blank.
    return line.empty() || (source.dropCarriageReturn && line.front() == '\r');
}

} // namespace

template <class Stream>
std::string read_header(Stream& stream, line_source source, const std::string& begin,
                        const std::string& end)
{
    std::string line;
    read_raw_line(stream, source, line);
    // The end mark after a successful read shows that the line had no newline, so a header cut
    // short at the end is refused.
    if (stream.eof())
        throw io_exception("Reached end-of-file too early -- is there a newline at the end?");
    // Joining again keeps a stray NUL byte in the text instead of cutting there.
    return tokenizer(line, dummy_separator, begin, end).to_string(dummy_separator);
}

template <class Stream>
bool read_next_line(Stream& stream, line_source source, const formatter& format,
                    std::string& subtitle, std::string& line)
{
    bool streamFailed = false;
    try
    {
        // Once the end was reached, another call throws instead of returning false again.
        if (stream.eof())
            throw io_exception("Read past end-of-file");
        read_raw_line(stream, source, line);
        if (is_blank(line, source))
        {
            // If the blank line was the last one, this read fails at the end of data; the handler
            // below then returns false and subtitle keeps its old text.
            subtitle = read_header(stream, source,
                                   format.get_property(format_properties::subtitle_begin),
                                   format.get_property(format_properties::subtitle_end));
            return false;
        }
        if (subtitle.empty())
            throw io_exception("Subtitle must precede other data");
        return true;
    }
    catch (const std::ios_base::failure&)
    {
        // Checked only here: for the memory reader the check copies the buffer.
        if (stream.eof() && is_stream_open(stream))
        {
            // Drops failbit but keeps eofbit, so ensure_validity still passes and the getters work
            // at the end.
            stream.clear(std::ios_base::eofbit);
            return false;
        }
        streamFailed = true;
    }
    catch (const io_exception& error)
    {
        throw io_exception(io_errormessage(false) + error.what());
    }
    // Reported outside the handlers so that the text gets no second prefix.
    if (streamFailed)
        throw_appropriate(stream);
    return false;
}

template <class Stream>
void read_opening(Stream& stream, line_source source, const formatter& format,
                  std::string& title, std::string& subtitle)
{
    // A failure on empty input is not caught here; the readers' open turns it into their own
    // message.
    title = read_header(stream, source, format.get_property(format_properties::title_begin),
                        format.get_property(format_properties::title_end));
    // False also comes back at the end of data, so a text with just a title line opens with an
    // empty subtitle.
    std::string line;
    // With no subtitle yet, a data line here is refused inside.
    if (read_next_line(stream, source, format, subtitle, line))
        throw io_exception("(Input) Subtitle must precede other data");
}

template <class Stream>
bool read_data_line(Stream& stream, line_source source, const formatter& format,
                    std::string& subtitle, token_container& tokens)
{
    try
    {
        std::string line;
        if (!read_next_line(stream, source, format, subtitle, line))
            return false;
        take_data_line(line, format, tokens);
        return true;
    }
    catch (const io_exception& error)
    {
        throw io_exception(io_errormessage(false) + error.what());
    }
}

// The template bodies stand only in this source file, so each stream type a reader uses must be
// instantiated below.
template std::string read_header(std::ifstream&, line_source, const std::string&,
                                 const std::string&);
template std::string read_header(std::stringstream&, line_source, const std::string&,
                                 const std::string&);
template bool read_next_line(std::ifstream&, line_source, const formatter&, std::string&,
                             std::string&);
template bool read_next_line(std::stringstream&, line_source, const formatter&, std::string&,
                             std::string&);
template void read_opening(std::ifstream&, line_source, const formatter&, std::string&,
                           std::string&);
template void read_opening(std::stringstream&, line_source, const formatter&, std::string&,
                           std::string&);
template bool read_data_line(std::ifstream&, line_source, const formatter&, std::string&,
                             token_container&);
template bool read_data_line(std::stringstream&, line_source, const formatter&, std::string&,
                             token_container&);

} // namespace detail
} // namespace ruk
