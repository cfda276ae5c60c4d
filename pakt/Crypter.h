#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace pakt::detail
{
// Passes each output of a full-range 32-bit engine through unchanged; the
// keystream of the archive format depends on exactly that.
inline std::uniform_int_distribution<std::uint32_t> distribution(0, UINT32_MAX);

// The keystream cipher of archives: the little-endian bytes of the outputs of
// an MT19937 seeded with the CRC-32 of a text and a key. Key 0 disables it.
// Enciphering and deciphering are the same operation.
class Crypter
{
public:
    Crypter(const std::string& text, unsigned long key);
    Crypter(Crypter&&) = default;
    Crypter& operator=(Crypter&&) = default;
    Crypter(const Crypter&) = delete;
    Crypter& operator=(const Crypter&) = delete;

    // XORs count bytes in place with the next keystream bytes; a partial last
    // group of four takes the lowest bytes of one more output.
    void XorRange(char* data, unsigned long count);
    unsigned NextValue();

private:
    bool enabled;
    std::mt19937 generator;
};

// The cipher of index entry number entry of an archive with password checksum checksum.
Crypter MakeIndexCrypter(unsigned checksum, unsigned long entry);
}
