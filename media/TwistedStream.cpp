#include "media/TwistedStream.h"

#include "pakt/Archive.h"

#include <SFML/System/Lock.hpp>
#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>

TwistedStream::TwistedStream(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock,
                             Reporter reporter)
    : archiveLock(archiveLock), reporter(std::move(reporter)), name(name), file(Fetch(archive))
{
}

TwistedStream::TwistedStream(const std::string& name) : archiveLock(nullptr), name(name)
{
}

pakt::File TwistedStream::Fetch(pakt::Archive& archive)
{
    // The lookup reads the archive's index from its file.
    std::optional<sf::Lock> lock;
    if (archiveLock)
        lock.emplace(*archiveLock);
    try
    {
        return archive.GetFile(name);
    }
    catch (const std::exception& error)
    {
        // An archive file that became unreadable: the stream holds no element,
        // and its loader reports the resource as not loadable.
        Fail(error.what());
        return pakt::File();
    }
}

sf::Int64 TwistedStream::read(void* data, sf::Int64 size)
{
    if (!HasElement())
        return -1;
    // A failed stream ends its data: the picture decoder takes -1 for a
    // count of bytes and asks again for ever. The position moves to the end
    // too, since the FLAC decoder asks the end of file apart and spins on 0
    // short of it.
    if (HasFailed())
        return EndOfData();
    const sf::Int64 left = getSize() - tell();
    const sf::Int64 count = std::min(size, left);
    if (count <= 0)
        return 0;
    std::optional<sf::Lock> lock;
    if (archiveLock)
        lock.emplace(*archiveLock);
    try
    {
        return file.Read(static_cast<char*>(data), static_cast<unsigned long>(count));
    }
    catch (const std::exception& error)
    {
        // Music threads cannot hand the error on; the decoder sees the end
        // of the data, the log keeps the reason and HasFailed tells the rest.
        Fail(error.what());
        return EndOfData();
    }
}

sf::Int64 TwistedStream::EndOfData()
{
    file.Seek(file.GetSize());
    return 0;
}

void TwistedStream::Fail(const std::string& reason)
{
    if (failed.exchange(true))
        return;
    const std::string report = reason + " (" + name + ")";
    if (reporter)
        reporter(report);
    else
        std::cerr << report << std::endl;
}

sf::Int64 TwistedStream::seek(sf::Int64 position)
{
    if (!HasElement())
        return -1;
    file.Seek(static_cast<long>(position));
    return tell();
}

sf::Int64 TwistedStream::tell()
{
    return HasElement() ? file.Tell() : -1;
}

sf::Int64 TwistedStream::getSize()
{
    return HasElement() ? file.GetSize() : -1;
}

bool TwistedStream::HasElement() const
{
    return file.Exists();
}

bool TwistedStream::HasFailed() const
{
    return failed;
}

const std::string& TwistedStream::GetFilename() const
{
    return name;
}
