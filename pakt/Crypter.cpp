/*
 * Turns a text and a key into a stream of 32-bit outputs and XORs them over data in place. The
 * outputs are used up in order, so a second pass restores the data only with a freshly built
 * Crypter.
 */
#include "pakt/Crypter.h"

#include "pakt/ChecksumHasher.h"

namespace pakt::detail
{
namespace
{
// Seven characters, shared by reader and writer.
const std::string IndexLabel = "qrnindx";

void XorWord(char* data, unsigned long count, std::uint32_t value)
{
    for (unsigned long i = 0; i < count; ++i)
        data[i] = static_cast<char>(static_cast<unsigned char>(data[i]) ^ static_cast<unsigned char>(value >> (8 * i)));
}
}

Crypter::Crypter(const std::string& text, unsigned long key) : enabled(key != 0)
{
    if (!enabled)
        return;
    ChecksumHasher hasher;
    hasher.Combine(text);
    hasher.Combine(static_cast<unsigned>(key));
    generator.seed(hasher.GetChecksum());
}

void Crypter::XorRange(char* data, unsigned long count)
{
    if (!enabled)
        return;
    // For 10 bytes this takes two whole outputs and the low two bytes of a third. The rest of that
    // third is dropped, so splitting a range anywhere but at a multiple of four changes the
    // result.
    const unsigned long groups = count / 4;
    for (unsigned long g = 0; g < groups; ++g)
        XorWord(data + 4 * g, 4, NextValue());
    const unsigned long tail = count % 4;
    if (tail != 0)
        XorWord(data + 4 * groups, tail, NextValue());
}

unsigned Crypter::NextValue()
{
    return distribution(generator);
}

Crypter MakeIndexCrypter(unsigned checksum, unsigned long entry)
{
    // The entry number is part of the seed text, so an entry can be deciphered without reading
    // those before it.
    return Crypter(IndexLabel + std::to_string(entry), checksum);
}
}
