#pragma once

#include <cstdint>

// Byte layout of an archive file: a 32-byte header, an index of 64 entries of
// 64 bytes each, then the element data back to back.
namespace pakt::detail::Constants
{
inline constexpr char PaktPrefix[] = "pakt";
inline constexpr std::uint32_t Version = 3;
inline constexpr long HeaderSize = 32;
inline constexpr long IndexEntrySize = 64;
inline constexpr long IndexNameSize = 60;
inline constexpr long IndexAddressSize = 4;
inline constexpr long IndexSize = 4096;

// Derived limits of the format.
inline constexpr unsigned long MaxElements = IndexSize / IndexEntrySize;
inline constexpr long MaxNameLength = IndexNameSize - 1;
inline constexpr long DataStart = HeaderSize + IndexSize;
// Data offsets are signed 32-bit numbers, so the whole archive stays below this.
inline constexpr std::int64_t MaxArchiveSize = std::int64_t(1) << 31;
// Header fields that a reader looks at: magic, version, checksum, count.
inline constexpr long HeaderFieldsSize = 16;
}
