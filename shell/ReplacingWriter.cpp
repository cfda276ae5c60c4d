#include "shell/ReplacingWriter.h"

#include "ruk/io_exception.h"

#include <cstdio>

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

void ReplacingWriter::Commit()
{
    writer.close();
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        throw ruk::io_exception("(Output) Can't replace file \"" + path + "\"");
    committed = true;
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
