/*
 * Feeds record texts from memory through one growing string stream to the same reading functions
 * as the file reader. open appends at the write position while reading goes on from the separate
 * read position, so unread text of an earlier open comes first unless ignore_rest skips it. close
 * only drops the exception mask and the opened flag.
 */
#include "ruk/memoryreader.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/record_reading.h"

#include <ios>
#include <limits>

namespace ruk
{

namespace
{
const std::ios_base::iostate FailStates = std::ios_base::failbit | std::ios_base::badbit;
const detail::line_source FromMemory{true};
} // namespace

memoryreader::memoryreader(const formatter& format)
    : stream(std::ios_base::in | std::ios_base::out)
    , format(format)
    , opened(false)
{
    stream.exceptions(FailStates);
}

memoryreader::~memoryreader()
{
    close();
}

void memoryreader::open(const char* data, unsigned long count)
{
    title.clear();
    subtitle.clear();
    try
    {
        // Removes the end mark left by earlier text, which would block reading. It also has to
        // precede the mask, because setting one over a fail bit throws.
        stream.clear();
        stream.exceptions(FailStates);
        // A null pointer with count 0 passes and appends nothing.
        if ((data == nullptr && count > 0) ||
            count > static_cast<unsigned long>(std::numeric_limits<std::streamsize>::max()))
            throw std::ios_base::failure("no text to append");
        stream.write(data, static_cast<std::streamsize>(count));
        detail::read_opening(stream, FromMemory, format, title, subtitle);
        // Set last, so a failed open does not mark a closed reader as open.
        opened = true;
    }
    catch (const std::ios_base::failure&)
    {
        throw io_exception(detail::io_errormessage(false) +
                           "memoryreader: Can't open file in memory");
    }
}

void memoryreader::close()
{
    stream.exceptions(std::ios_base::goodbit);
    opened = false;
}

bool memoryreader::is_open() const
{
    return opened;
}

const std::string& memoryreader::get_title() const
{
    detail::ensure_validity(stream);
    return title;
}

const std::string& memoryreader::get_subtitle() const
{
    detail::ensure_validity(stream);
    return subtitle;
}

bool memoryreader::eof() const
{
    detail::ensure_validity(stream);
    return stream.eof();
}

bool memoryreader::readline(token_container& tokens)
{
    return detail::read_data_line(stream, FromMemory, format, subtitle, tokens);
}

void memoryreader::ignore_rest()
{
    // Done with the mask off, so skipping never throws.
    const std::ios_base::iostate mask = stream.exceptions();
    stream.exceptions(std::ios_base::goodbit);
    stream.clear();
    stream.seekg(0, std::ios_base::end);
    // With 20 characters in the buffer, the next open's text is read from position 20. Until then
    // eof() is true and readline throws.
    stream.clear(std::ios_base::eofbit);
    stream.exceptions(mask);
}

} // namespace ruk
