/*
 * Writes a record file line by line and refuses texts with line breaks and tokens that would split
 * differently when read back. The order of calls is open, put_subtitle, then writeline;
 * subtitleWritten enforces the last step, and further put_subtitle calls start new sections.
 * Stream failures are caught where they arise and leave as io_exception.
 */
#include "ruk/filewriter.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/tokenizer.h"

#include <algorithm>

namespace ruk
{

namespace
{

const std::ios_base::iostate FailStates = std::ios_base::failbit | std::ios_base::badbit;

io_exception OutputError(const std::string& text)
{
    return io_exception(detail::io_errormessage(true) + text);
}

bool HasLineBreak(const std::string& token)
{
    return token.find_first_of("\n\r") != std::string::npos;
}

} // namespace

filewriter::filewriter(const formatter& format)
    : format(format)
    , subtitleWritten(false)
{
    stream.exceptions(FailStates);
}

filewriter::filewriter(const std::string& path, const std::string& title, const formatter& format)
    : filewriter(format)
{
    open(path, title);
}

filewriter::~filewriter()
{
    close();
}

void filewriter::open(const std::string& path, const std::string& title)
{
    // Tested before the file is touched, because opening truncates: a bad title leaves an existing
    // file as it was.
    if (title.empty())
        throw OutputError("Title must not be empty");
    if (HasLineBreak(title))
        throw OutputError("Title must not contain a line break");
    try
    {
        stream.clear();
        stream.exceptions(FailStates);
        // Refused while a file is open: the stream then stays failed until close.
        stream.open(path, std::ios_base::out | std::ios_base::trunc);
        stream.clear();
        // A new file has no section yet, so data lines are refused again until put_subtitle.
        subtitleWritten = false;
    }
    catch (const std::ios_base::failure&)
    {
        throw OutputError("Can't open file \"" + path + "\"");
    }
    try
    {
        stream << format.get_property(format_properties::title_begin) << title
               << format.get_property(format_properties::title_end);
        write_line_end();
    }
    catch (const std::ios_base::failure&)
    {
        detail::throw_appropriate(stream);
    }
}

void filewriter::close()
{
    // Lets close and the destructor finish without an exception; open sets the mask again.
    stream.exceptions(std::ios_base::goodbit);
    if (stream.is_open())
        stream.close();
}

bool filewriter::is_open() const
{
    return stream.is_open();
}

void filewriter::put_subtitle(const std::string& name)
{
    if (name.empty())
        throw OutputError("Subtitle must not be empty");
    if (HasLineBreak(name))
        throw OutputError("Subtitle must not contain a line break");
    detail::ensure_validity(stream);
    try
    {
        // The empty line ends the section before it, and readers take the line after it for a
        // subtitle. With the default markers, the name A adds an empty line and then ".: A :.".
        write_line_end();
        stream << format.get_property(format_properties::subtitle_begin) << name
               << format.get_property(format_properties::subtitle_end);
        write_line_end();
    }
    catch (const std::ios_base::failure&)
    {
        detail::throw_appropriate(stream);
    }
    subtitleWritten = true;
}

void filewriter::writeline(token_container& tokens)
{
    detail::ensure_validity(stream);
    if (!subtitleWritten)
        throw io_exception("Subtitle must be set before writing data");
    tokenizer line;
    // Taken over before the check, so that a line refused there leaves the caller's container
    // empty too.
    line.swap_contents(tokens);
    check_readable(line.get_contents());
    try
    {
        stream << line.to_string(format.get_property(format_properties::separator),
                                 format.get_property(format_properties::sequence_begin),
                                 format.get_property(format_properties::sequence_end));
        write_line_end();
    }
    catch (const std::ios_base::failure&)
    {
        detail::throw_appropriate(stream);
    }
}

void filewriter::write_line_end()
{
    stream.put('\n');
    // Flushing here makes a write error throw inside the caller's try block, while the mask is
    // still on.
    stream.flush();
}

// Tokens are stored without escaping, so a line whose tokens would come back
// split differently, or not at all, is a save error rather than a silently
// corrupted file.
void filewriter::check_readable(const token_container& tokens) const
{
    const std::string& separator = format.get_property(format_properties::separator);
    // A single empty token also joins to an empty line, which a reader would take for the end of
    // the section.
    if (tokens.empty() || (tokens.size() == 1 && tokens.begin()->empty()))
        throw OutputError("Data line must not be empty");
    for (const std::string& token : tokens)
    {
        if (HasLineBreak(token))
            throw OutputError("Token must not contain a line break");
        if (token.find(separator) != std::string::npos)
            throw OutputError("Token must not contain the separator");
    }
    // A token ending in the separator's first characters can still make the
    // joined line split elsewhere.
    tokenizer joined;
    // With separator "::" the tokens "a:" and "b" join to "a:::b", which splits from the left into
    // "a" and ":b". The count still fits, so the contents are compared as well; the count comes
    // first because std::equal reads as many tokens as back holds.
    joined.set_contents(tokens);
    const tokenizer reread(joined.to_string(separator), separator);
    const token_container back = reread.get_contents();
    if (back.size() != tokens.size() || !std::equal(back.begin(), back.end(), tokens.begin()))
        throw OutputError("Tokens run into the separator");
}

} // namespace ruk
