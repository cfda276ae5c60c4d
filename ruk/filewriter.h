#pragma once

#include "ruk/file_descriptor.h"
#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <string>

namespace ruk
{

// Writes one record file: the title line on open, then per section an empty
// line and the subtitle line, then the section's data lines. Every line goes
// to the system at once, so a file cut short keeps all lines written before.
// A failure of the system names the file and the system's reason.
class filewriter : private noncopyable
{
public:
    // What open does with an existing file of the name.
    enum class creation
    {
        replace,  // truncates it; a FIFO or socket there is refused
        new_only  // refuses it: the file is made new, for this writer alone
    };

    explicit filewriter(const formatter& format);
    filewriter(const std::string& path, const std::string& title, const formatter& format);
    ~filewriter();

    // Never follows a symbolic link at the name; never waits for a reader.
    void open(const std::string& path, const std::string& title,
              creation mode = creation::replace);
    void close();
    // Puts what was written on the disk and closes the file; the writer is
    // closed afterwards, whether that succeeded or not.
    void finish();
    bool is_open() const;

    void put_subtitle(const std::string& name);
    // Empties the container, whether the line could be written or not. A line
    // that could not be read back as the same tokens is refused.
    void writeline(token_container& tokens);

private:
    void write_text(const std::string& text);
    void check_readable(const token_container& tokens) const;

    detail::file_descriptor file;
    std::string path;
    // Set by a failed write or a refused second open, until close.
    bool failed;
    formatter format;
    bool subtitleWritten;
};

} // namespace ruk
