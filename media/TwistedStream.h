#pragma once

#include "pakt/File.h"

#include <SFML/System/InputStream.hpp>
#include <SFML/System/Mutex.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <string>

namespace pakt
{
class Archive;
}

// SFML's input stream over one element of a resource archive: every resource
// is loaded, and every music track streams, through one of these. The element
// deciphers what it reads. SFML calls these operations from inside its C
// decoders and on its music threads, where an exception must not pass, so a
// failure (a missing element, a failed read) is reported as -1 instead.
//
// The elements of one archive share its file stream, which locks nothing. A
// paused music track still refills its buffers on SFML's thread while the next
// track streams, so every stream of an archive may be given that archive's
// lock, held for each access to the archive's file.
class TwistedStream : public sf::InputStream, private sf::NonCopyable
{
public:
    // Holds the element `name` of the archive; invalid when there is none.
    // archiveLock, if given, must outlive the stream.
    TwistedStream(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock = nullptr);
    // Holds no element, only the name.
    explicit TwistedStream(const std::string& name);

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

    bool HasElement() const;
    const std::string& GetFilename() const;

private:
    static pakt::File Fetch(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock);

    sf::Mutex* archiveLock;
    pakt::File file;
    std::string name;
};
