#include "shell/ReplacingWriter.h"

#include "ruk/io_exception.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace
{
// Asks the system to put the file or folder on the disk before going on.
// False when it could not; a folder on a file system that cannot sync
// folders (EINVAL) counts as done.
bool SyncToDisk(const std::string& path, bool folder)
{
    const int descriptor = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0 || (folder && errno == EINVAL);
    ::close(descriptor);
    return synced;
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}
}

ReplacingWriter::ReplacingWriter(const std::string& path, const std::string& title, const ruk::formatter& format)
    : path(path), temporaryPath(TemporaryPath(path)), writer(format), committed(false)
{
    try
    {
        writer.open(temporaryPath, title);
    }
    catch (const ruk::io_exception& error)
    {
        writer.close();
        std::remove(temporaryPath.c_str());
        Rethrow(error);
    }
}

ReplacingWriter::~ReplacingWriter()
{
    if (committed)
        return;
    writer.close();
    std::remove(temporaryPath.c_str());
}

void ReplacingWriter::PutSubtitle(const std::string& name)
{
    try
    {
        writer.put_subtitle(name);
    }
    catch (const ruk::io_exception& error)
    {
        Rethrow(error);
    }
}

void ReplacingWriter::WriteLine(ruk::token_container& tokens)
{
    try
    {
        writer.writeline(tokens);
    }
    catch (const ruk::io_exception& error)
    {
        Rethrow(error);
    }
}

// The file reaches the disk before the rename and the rename after it, so a
// power loss at any point leaves either the old file or the whole new one.
void ReplacingWriter::Commit()
{
    writer.close();
    if (!SyncToDisk(temporaryPath, false))
        throw ruk::io_exception("(Output) Can't write file to disk \"" + path + "\"");
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw ruk::io_exception("(Output) Can't replace file \"" + path + "\"");
    committed = true;
    if (!SyncToDisk(FolderOf(path), true))
        throw ruk::io_exception("(Output) Can't write folder of file to disk \"" + path + "\"");
}

std::string ReplacingWriter::TemporaryPath(const std::string& path)
{
    return path + ".tmp";
}

// The user knows the file by its own name, so the messages carry that one.
void ReplacingWriter::Rethrow(const ruk::io_exception& error) const
{
    std::string message = error.what();
    const std::string quotedTemporary = "\"" + temporaryPath + "\"";
    const std::string::size_type at = message.find(quotedTemporary);
    if (at != std::string::npos)
        message.replace(at, quotedTemporary.size(), "\"" + path + "\"");
    throw ruk::io_exception(message);
}
