#include "media/TwistedStream.h"

#include "pakt/Archive.h"

#include <SFML/System/Err.hpp>
#include <SFML/System/Lock.hpp>
#include <algorithm>
#include <exception>
#include <optional>

TwistedStream::TwistedStream(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock)
    : archiveLock(archiveLock), file(Fetch(name, archive, archiveLock)), name(name)
{
}

TwistedStream::TwistedStream(const std::string& name) : archiveLock(nullptr), name(name)
{
}

pakt::File TwistedStream::Fetch(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock)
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
        sf::err() << error.what() << " (" << name << ")" << std::endl;
        return pakt::File();
    }
}

sf::Int64 TwistedStream::read(void* data, sf::Int64 size)
{
    if (!HasElement())
        return -1;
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
        // Music threads cannot hand the error on; the decoder sees a failed
        // read and the log keeps the reason.
        sf::err() << error.what() << " (" << name << ")" << std::endl;
        return -1;
    }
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

const std::string& TwistedStream::GetFilename() const
{
    return name;
}
