/*
 * Opens a record file and leaves the reading of its lines to the shared functions in detail, which
 * fill title and subtitle. The stream throws on failure while open; open turns such failures into
 * io_exception, while an io_exception from read_opening passes through unchanged.
 */
#include "ruk/filereader.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/record_reading.h"

namespace ruk
{

namespace
{
const std::ios_base::iostate FailStates = std::ios_base::failbit | std::ios_base::badbit;
const detail::line_source FromFile{false};
} // namespace

filereader::filereader(const formatter& format)
    : format(format)
{
    stream.exceptions(FailStates);
}

filereader::filereader(const std::string& path, const formatter& format)
    : filereader(format)
{
    open(path);
}

filereader::~filereader()
{
    close();
}

void filereader::open(const std::string& path)
{
    title.clear();
    subtitle.clear();
    try
    {
        // Cleared before the mask is set again below, since setting it on a stream with a fail bit
        // throws at once.
        stream.clear();
        if (stream.is_open())
            stream.close();
        stream.exceptions(FailStates);
        stream.open(path, std::ios_base::in);
        detail::read_opening(stream, FromFile, format, title, subtitle);
    }
    catch (const std::ios_base::failure&)
    {
        throw io_exception(detail::io_errormessage(false) + "Can't open file \"" + path + "\"");
    }
}

void filereader::close()
{
    // With the mask off a failing close cannot throw, which the destructor relies on.
    stream.exceptions(std::ios_base::goodbit);
    if (stream.is_open())
        stream.close();
}

bool filereader::is_open() const
{
    return stream.is_open();
}

const std::string& filereader::get_title() const
{
    detail::ensure_validity(stream);
    return title;
}

const std::string& filereader::get_subtitle() const
{
    detail::ensure_validity(stream);
    return subtitle;
}

bool filereader::eof() const
{
    detail::ensure_validity(stream);
    return stream.eof();
}

bool filereader::readline(token_container& tokens)
{
    return detail::read_data_line(stream, FromFile, format, subtitle, tokens);
}

} // namespace ruk
