#pragma once

#include <boost/crc.hpp>
#include <string>

namespace pakt
{
// The standard CRC-32 (the one of zlib and Ethernet), fed piece by piece.
// Archives use it for password checksums and cipher seeds; the game for the
// running checksum of its record files.
class ChecksumHasher
{
public:
    ChecksumHasher() = default;

    // Feeds the four bytes of the value, least significant first.
    void Combine(unsigned value);
    // Feeds the bytes of the text, without a terminator.
    void Combine(const std::string& text);

    // The CRC-32 of everything fed so far; feeding may go on afterwards.
    unsigned GetChecksum() const;

private:
    boost::crc_32_type crc;
};

template <typename T> unsigned ComputeChecksum(const T& value)
{
    ChecksumHasher hasher;
    hasher.Combine(value);
    return hasher.GetChecksum();
}
}
