/*
 * Forwards archive work to an owned FileStream and keeps a flag telling whether a file is open.
 * Create and Open build a second handle and swap it in, while adding files checks the flag first.
 */
#include "pakt/Archive.h"

#include "pakt/FileStream.h"

#include <stdexcept>
#include <utility>

namespace pakt
{
Archive::Archive() : stream(std::make_unique<detail::FileStream>()) {}

// Defined here because unique_ptr needs the complete FileStream to delete it, and the header only
// declares that class.
Archive::~Archive() = default;

// The work is done on a fresh handle and swapped in only when it succeeded;
// the old file closes with the temporary.
void Archive::Create(const std::string& path, const std::string& password, bool overwrite)
{
    Archive created;
    created.stream->Create(path, password, overwrite);
    created.open = true;
    Swap(created);
}

void Archive::Open(const std::string& path, const std::string& password)
{
    Archive opened;
    opened.stream->Open(path, password);
    opened.open = true;
    Swap(opened);
}

void Archive::Close()
{
    // Cleared first, so the handle counts as closed even if closing the stream throws.
    open = false;
    stream->Close();
}

// Stream and flag move together, so the flag keeps describing its own stream.
void Archive::Swap(Archive& other)
{
    std::swap(stream, other.stream);
    std::swap(open, other.open);
}

void Archive::RequireOpen() const
{
    if (!open)
        throw std::runtime_error("[PAKT] Add: Archive not opened.");
}

void Archive::Add(const std::string& path)
{
    RequireOpen();
    stream->AddRecursively(path);
}

void Archive::AddFile(const std::string& path, const std::string& name)
{
    RequireOpen();
    stream->AddFile(path, name);
}

Element Archive::GetElement(const std::string& query)
{
    return stream->GetElement(query);
}

File Archive::GetFile(const std::string& name)
{
    return stream->GetFile(name);
}

void Archive::Extract(const std::string& whereTo)
{
    stream->ExtractAll(whereTo);
}
}
