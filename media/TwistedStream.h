#pragma once

#include "pakt/File.h"

#include <SFML/System/InputStream.hpp>
#include <SFML/System/Mutex.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <atomic>
#include <functional>
#include <string>

namespace pakt
{
class Archive;
}

// SFML's input stream over one element of a resource archive: every resource
// is loaded, and every music track streams, through one of these. The element
// deciphers what it reads. SFML calls these operations from inside its C
// decoders and on its music threads, where an exception must not pass, so a
// missing element answers every operation with -1 instead.
//
// A read that fails leaves the stream failed for good: it and every later
// read return 0 at the end of the data, without touching the archive again, and
// the reason is reported once. The decoders then stop with an error of their
// own (the picture decoder would take -1 for a count and loop). A looping track
// otherwise asks again at every refill of its buffers; its owner asks
// HasFailed to tell a failure from the end of a track.
//
// The elements of one archive share its file stream, which locks nothing. A
// paused music track still refills its buffers on SFML's thread while the next
// track streams, so every stream of an archive may be given that archive's
// lock, held for each access to the archive's file.
class TwistedStream : public sf::InputStream, private sf::NonCopyable
{
public:
    // Receives the one report of a failing stream, on the thread that failed.
    using Reporter = std::function<void(const std::string& report)>;

    // Holds the element `name` of the archive; invalid when there is none.
    // archiveLock, if given, must outlive the stream. Without a reporter the
    // report goes to the standard error stream.
    TwistedStream(const std::string& name, pakt::Archive& archive, sf::Mutex* archiveLock = nullptr,
                  Reporter reporter = Reporter());
    // Holds no element, only the name.
    explicit TwistedStream(const std::string& name);

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

    bool HasElement() const;
    // Whether a read has failed; may be asked from any thread.
    bool HasFailed() const;
    const std::string& GetFilename() const;

private:
    pakt::File Fetch(pakt::Archive& archive);
    void Fail(const std::string& reason);
    sf::Int64 EndOfData();

    sf::Mutex* archiveLock;
    Reporter reporter;
    std::string name;
    pakt::File file;
    std::atomic<bool> failed{false};
};
