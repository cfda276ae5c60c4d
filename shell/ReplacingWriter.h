#pragma once

#include "ruk/filewriter.h"
#include "ruk/formatter.h"
#include "ruk/noncopyable.h"
#include "ruk/token_container.h"

#include <string>

// Writes a record file beside its target and puts it in place only once it is
// complete and on the disk, so a save that fails half-way (a full disk, a
// missing folder, a power loss) leaves the previous file as it was. The file
// beside the target is made new, for this writer alone: a link or a leftover
// at its name is removed first, never written through, and the rename
// replaces a link at the target, not what it points to. Errors are the
// record writer's ruk::io_exception; each names the file it failed on, the
// temporary one or the target, and the system's reason.
class ReplacingWriter : private ruk::noncopyable
{
public:
    ReplacingWriter(const std::string& path, const std::string& title, const ruk::formatter& format);
    // Removes the temporary file unless Commit succeeded.
    ~ReplacingWriter();

    void PutSubtitle(const std::string& name);
    void WriteLine(ruk::token_container& tokens);
    // Syncs the file to the disk, closes it, renames it over the target and
    // syncs the folder, so the rename itself survives a power loss.
    void Commit();

    static std::string TemporaryPath(const std::string& path);

private:
    void RemoveTemporary();

    std::string path;
    std::string temporaryPath;
    ruk::filewriter writer;
    // Whether this writer made the temporary file, which it may then remove.
    bool created;
    bool committed;
};
