#pragma once

#include "pakt/Element.h"

#include <cstdint>
#include <vector>

namespace pakt
{
// One element of an open archive, read like a small file: it keeps its own
// read position and deciphers what it reads. Reads never leave the element.
// Every operation on an invalid file (a failed lookup) throws std::runtime_error.
// It shares its archive's stream, so it must not outlive the archive handle.
class File : public Element
{
public:
    // An invalid file.
    File() = default;
    // The moved-from file becomes invalid.
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() override = default;

    // Reads up to count bytes from the read position; returns the bytes read,
    // 0 at or past the end or before the start.
    long Read(char* buffer, unsigned long count);
    void Seek(long position);
    long Tell() const;
    long GetSize() const;

    std::int64_t GetOffset() const;

private:
    friend class detail::FileStream;

    File(detail::FileStream* owner, const std::string& name, std::int64_t offset, std::int64_t size,
         std::vector<char> keystream);
    void RequireValid() const;
    void Invalidate();

    std::int64_t position = 0;
    // Empty when the archive is stored in the clear.
    std::vector<char> keystream;
};
}
