#include "ruk/filewriter.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"
#include "ruk/tokenizer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruk
{

namespace
{

io_exception OutputError(const std::string& text)
{
    return io_exception(detail::io_errormessage(true) + text);
}

io_exception SystemError(const std::string& action, const std::string& path, int error)
{
    return OutputError(action + " \"" + path + "\": " + detail::system_reason(error, path));
}

// O_NONBLOCK: a FIFO without a reader is refused at once instead of waiting.
int OpenFlags(filewriter::creation mode)
{
    const int common = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    return mode == filewriter::creation::new_only ? common | O_EXCL : common | O_TRUNC | O_NONBLOCK;
}

// A FIFO can stall the program, or end it (SIGPIPE) once its reader goes;
// the reason for refusing the file, empty when it is fine.
std::string RefusalOf(const detail::file_descriptor& file)
{
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return std::strerror(errno);
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return detail::not_regular_reason(info.st_mode);
    return std::string();
}

// The system's error number, or 0 once the whole text is written.
int WriteAll(int descriptor, const std::string& text)
{
    std::string::size_type done = 0;
    while (done < text.size())
    {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        done += static_cast<std::string::size_type>(written);
    }
    return 0;
}

bool HasLineBreak(const std::string& token)
{
    return token.find_first_of("\n\r") != std::string::npos;
}

} // namespace

filewriter::filewriter(const formatter& format)
    : failed(false)
    , format(format)
    , subtitleWritten(false)
{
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

void filewriter::open(const std::string& newPath, const std::string& title, creation mode)
{
    if (title.empty())
        throw OutputError("Title must not be empty");
    if (HasLineBreak(title))
        throw OutputError("Title must not contain a line break");
    // Refused while a file is open: the writer then stays failed until close.
    if (file.valid())
    {
        failed = true;
        throw OutputError("Can't open file \"" + newPath + "\": another file is still open");
    }
    detail::file_descriptor opened(::open(newPath.c_str(), OpenFlags(mode), 0666));
    if (!opened.valid())
        throw SystemError("Can't open file", newPath, errno);
    const std::string refusal = RefusalOf(opened);
    if (!refusal.empty())
        throw OutputError("Can't open file \"" + newPath + "\": " + refusal);
    file = std::move(opened);
    path = newPath;
    failed = false;
    subtitleWritten = false;
    write_text(format.get_property(format_properties::title_begin) + title +
               format.get_property(format_properties::title_end) + "\n");
}

void filewriter::close()
{
    file.close();
}

void filewriter::finish()
{
    detail::ensure_validity(file.valid(), failed, true);
    // A file system that cannot sync (EINVAL) has nothing more to put on the disk.
    if (::fsync(file.get()) != 0 && errno != EINVAL)
    {
        const int error = errno;
        file.close();
        throw SystemError("Can't write file to disk", path, error);
    }
    if (const int error = file.close())
        throw SystemError("Can't close file", path, error);
}

bool filewriter::is_open() const
{
    return file.valid();
}

void filewriter::put_subtitle(const std::string& name)
{
    if (name.empty())
        throw OutputError("Subtitle must not be empty");
    if (HasLineBreak(name))
        throw OutputError("Subtitle must not contain a line break");
    detail::ensure_validity(file.valid(), failed, true);
    write_text("\n" + format.get_property(format_properties::subtitle_begin) + name +
               format.get_property(format_properties::subtitle_end) + "\n");
    subtitleWritten = true;
}

void filewriter::writeline(token_container& tokens)
{
    detail::ensure_validity(file.valid(), failed, true);
    if (!subtitleWritten)
        throw io_exception("Subtitle must be set before writing data");
    tokenizer line;
    line.swap_contents(tokens);
    check_readable(line.get_contents());
    write_text(line.to_string(format.get_property(format_properties::separator),
                              format.get_property(format_properties::sequence_begin),
                              format.get_property(format_properties::sequence_end)) +
               "\n");
}

// The writer stays open but failed: later writes report a format error.
void filewriter::write_text(const std::string& text)
{
    if (const int error = WriteAll(file.get(), text))
    {
        failed = true;
        throw SystemError("Can't write file", path, error);
    }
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
