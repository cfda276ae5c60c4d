#include "shell/ReplacingWriter.h"

#include "ruk/io_exception.h"
#include "ruk/io_utility.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{
ruk::io_exception SystemError(const std::string& action, const std::string& path, int error)
{
    return ruk::io_exception(ruk::detail::io_errormessage(true) + action + " \"" + path +
                             "\": " + ruk::detail::system_reason(error, path));
}

// A save cut short by a crash leaves its temporary file, and anyone may have
// put a link there: the name is cleared, never followed. A folder there
// stays, and the save cannot go on.
void ClearName(const std::string& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw SystemError("Can't open file", path, errno);
}

// Asks the system to put the folder on the disk before going on. A file
// system that cannot sync folders (EINVAL) counts as done.
int SyncFolder(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    const int error = ::fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
    ::close(descriptor);
    return error;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}
}

ReplacingWriter::ReplacingWriter(const std::string& path, const std::string& title, const ruk::formatter& format)
    : path(path), temporaryPath(TemporaryPath(path)), writer(format), created(false), committed(false)
{
    ClearName(temporaryPath);
    try
    {
        writer.open(temporaryPath, title, ruk::filewriter::creation::new_only);
        created = true;
    }
    catch (const ruk::io_exception&)
    {
        // The title line may have failed after the file was made.
        created = writer.is_open();
        RemoveTemporary();
        throw;
    }
}

ReplacingWriter::~ReplacingWriter()
{
    if (!committed)
        RemoveTemporary();
}

void ReplacingWriter::PutSubtitle(const std::string& name)
{
    writer.put_subtitle(name);
}

void ReplacingWriter::WriteLine(ruk::token_container& tokens)
{
    writer.writeline(tokens);
}

// The file reaches the disk before the rename and the rename after it, so a
// power loss at any point leaves either the old file or the whole new one.
void ReplacingWriter::Commit()
{
    writer.finish();
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw SystemError("Can't replace file", path, errno);
    committed = true;
    if (const int error = SyncFolder(FolderOf(path)))
        throw SystemError("Can't write folder of file to disk", path, error);
}

std::string ReplacingWriter::TemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

// Only a file this writer made is removed; unlink takes a link itself, never
// what it points to.
void ReplacingWriter::RemoveTemporary()
{
    writer.close();
    if (created)
        ::unlink(temporaryPath.c_str());
    created = false;
}
