#pragma once

#include "pakt/Crypter.h"

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

// Stream and path helpers of the archive library.
namespace pakt::detail::Operations
{
// p expressed relative to base. Throws a plain character string when p is
// relative and base is rooted.
boost::filesystem::path RelativeTo(boost::filesystem::path p, boost::filesystem::path base);

// Stream lengths, found by seeking to the end and back.
std::int64_t EndOfInputStream(std::istream& stream);
std::int64_t EndOfOutputStream(std::ostream& stream);

// Moves count bytes from source into target through the cipher, which runs
// over the whole unit so its keystream starts at the unit's first byte.
// Returns the bytes moved.
std::int64_t Copy(std::istream& source, std::int64_t sourcePosition, std::int64_t count, std::ostream& target,
                  std::int64_t targetPosition, Crypter cipher);

// Writes count zero bytes, or count bytes of filler that cannot be told from
// enciphered data, at the stream's write position.
void WriteZeros(std::ostream& stream, std::int64_t count);
void WriteGarbage(std::ostream& stream, std::int64_t count);

// Little-endian numbers in byte buffers.
std::uint32_t DecodeUnsigned(const char* bytes);
void EncodeUnsigned(char* bytes, std::uint32_t value);
}
