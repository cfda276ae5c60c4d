#pragma once

#include "ruk/filewriter.h"
#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <string>

// Writes a record file beside its target and puts it in place only once it is
// complete and on the disk, so a save that fails half-way (a full disk, a
// missing folder, a power loss) leaves the previous file as it was. Errors are
// the record writer's ruk::io_exception and name the target file, not the
// temporary one.
class ReplacingWriter : private ruk::noncopyable
{
public:
    ReplacingWriter(const std::string& path, const std::string& title, const ruk::formatter& format);
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingWriter();

    void PutSubtitle(const std::string& name);
    void WriteLine(ruk::token_container& tokens);
    // Closes the file, syncs it to the disk, renames it over the target and
    // syncs the folder, so the rename itself survives a power loss.
    void Commit();

    static std::string TemporaryPath(const std::string& path);

private:
    [[noreturn]] void Rethrow(const ruk::io_exception& error) const;

    std::string path;
    std::string temporaryPath;
    ruk::filewriter writer;
    bool committed;
};
