#include "ruk/filereader.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/record_reading.h"

#include <utility>

namespace ruk
{

namespace
{
const std::ios_base::iostate FailStates = std::ios_base::failbit | std::ios_base::badbit;
const detail::line_source FromFile{false};
} // namespace

filereader::filereader(const formatter& format, std::size_t sizeLimit)
    : format(format)
    , sizeLimit(sizeLimit)
{
    stream.exceptions(FailStates);
}

filereader::filereader(const std::string& path, const formatter& format, std::size_t sizeLimit)
    : filereader(format, sizeLimit)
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
    close();
    // Its errors name the path and the reason already.
    std::string contents = detail::read_regular_file(path, sizeLimit);
    try
    {
        stream.clear();
        stream.exceptions(FailStates);
        stream.str(std::move(contents));
        detail::read_opening(stream, FromFile, format, title, subtitle);
    }
    catch (const std::ios_base::failure&)
    {
        throw io_exception(detail::io_errormessage(false) + "Can't open file \"" + path + "\"");
    }
}

void filereader::close()
{
    stream.exceptions(std::ios_base::goodbit);
    stream.str(std::string());
}

// An empty file is never opened, so an empty buffer means closed.
bool filereader::is_open() const
{
    return detail::is_stream_open(stream);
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
