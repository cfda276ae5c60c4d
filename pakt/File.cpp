/*
 * Gives one element a read position of its own on top of the archive's shared stream. Read limits
 * the request to the element, lets the owner fetch the raw bytes, deciphers them with the prepared
 * keystream and then moves the position.
 */
#include "pakt/File.h"

#include "pakt/FileStream.h"

#include <algorithm>
#include <ios>
#include <stdexcept>

namespace pakt
{
File::File(detail::FileStream* owner, const std::string& name, std::int64_t offset, std::int64_t size,
           std::vector<char> keystream)
    : Element(owner, name), keystream(std::move(keystream))
{
    names.push_back(name);
    offsets.push_back(offset);
    sizes.push_back(size);
}

File::File(File&& other) noexcept
    : Element(other), position(other.position), keystream(std::move(other.keystream))
{
    // The base part was copied, not moved, so the source still holds its owner and lists until
    // they are cleared here.
    other.Invalidate();
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other)
    {
        Element::operator=(other);
        position = other.position;
        keystream = std::move(other.keystream);
        other.Invalidate();
    }
    return *this;
}

void File::Invalidate()
{
    owner = nullptr;
    query.clear();
    names.clear();
    offsets.clear();
    sizes.clear();
    keystream.clear();
    position = 0;
}

void File::RequireValid() const
{
    if (!owner)
        throw std::runtime_error("[PAKT] File is invalid");
}

long File::Read(char* buffer, unsigned long count)
{
    RequireValid();
    const std::int64_t size = sizes.front();
    if (position < 0 || position >= size)
        return 0;
    // With size 100, position 90 and count 50 this gives min(50, 10) = 10 bytes.
    const std::int64_t wanted = std::min<std::int64_t>(static_cast<std::int64_t>(std::min<unsigned long>(count, size)),
                                                       size - position);
    std::int64_t got = 0;
    try
    {
        // The owner asks Tell() where to read, so position must still be the old one here.
        got = owner->ReadFromFile(*this, buffer, wanted);
    }
    catch (const std::ios_base::failure& failure)
    {
        throw std::runtime_error(std::string("Failed to read data: ") + failure.what());
    }
    if (!keystream.empty())
    {
        // The keystream covers the element from its first byte, so the position indexes it
        // directly, even after a Seek.
        const char* key = keystream.data() + position;
        for (std::int64_t i = 0; i < got; ++i)
            buffer[i] = static_cast<char>(buffer[i] ^ key[i]);
    }
    position += got;
    return static_cast<long>(got);
}

void File::Seek(long newPosition)
{
    RequireValid();
    position = newPosition;
}

long File::Tell() const
{
    RequireValid();
    return static_cast<long>(position);
}

long File::GetSize() const
{
    RequireValid();
    return static_cast<long>(sizes.front());
}

std::int64_t File::GetOffset() const
{
    RequireValid();
    return offsets.front();
}
}
