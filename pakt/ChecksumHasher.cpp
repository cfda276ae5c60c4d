/*
 * Feeds numbers and text into one running CRC-32, so both the bytes and the order of the calls
 * decide the result.
 */
#include "pakt/ChecksumHasher.h"

namespace pakt
{
void ChecksumHasher::Combine(unsigned value)
{
    // Shifting fixes the byte order on any machine: 0x01020304 goes in as 04 03 02 01.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    crc.process_bytes(bytes, sizeof bytes);
}

void ChecksumHasher::Combine(const std::string& text)
{
    crc.process_bytes(text.data(), text.size());
}

unsigned ChecksumHasher::GetChecksum() const
{
    return crc.checksum();
}
}
