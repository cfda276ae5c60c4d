#include "pakt/Operations.h"

#include <istream>
#include <ostream>
#include <vector>

namespace fs = boost::filesystem;

namespace pakt::detail::Operations
{
namespace
{
// Filler is enciphered twice with fixed pairs; nobody reads it back.
const std::string FirstFillerWord = "ember";
const std::string SecondFillerWord = "quartz";
constexpr unsigned long FirstFillerKey = 37;
constexpr unsigned long SecondFillerKey = 82;

fs::path WithoutRoot(const fs::path& p)
{
    return p.relative_path();
}
}

fs::path RelativeTo(fs::path p, fs::path base)
{
    if (p.has_root_path())
    {
        // Paths with different roots have nothing in common, so p comes back unchanged, also when
        // base is relative. Equal roots are stripped from both, and the second call compares the
        // rest.
        if (base.root_path() != p.root_path())
            return p;
        return RelativeTo(WithoutRoot(p), WithoutRoot(base));
    }
    if (base.has_root_path())
        throw "cannot uncomplete a path relative path from a rooted base";

    // The common front is skipped, each part left in base becomes ".." and the rest of p follows:
    // "a/b/c" relative to "a/d" gives "../b/c".
    auto pIt = p.begin();
    auto baseIt = base.begin();
    while (pIt != p.end() && baseIt != base.end() && *pIt == *baseIt)
    {
        ++pIt;
        ++baseIt;
    }
    fs::path result;
    for (; baseIt != base.end(); ++baseIt)
        result /= "..";
    for (; pIt != p.end(); ++pIt)
        result /= *pIt;
    return result;
}

std::int64_t EndOfInputStream(std::istream& stream)
{
    const std::istream::pos_type here = stream.tellg();
    stream.seekg(0, std::ios::end);
    const std::int64_t end = stream.tellg();
    // Going back lets the caller continue where it was.
    stream.seekg(here);
    return end;
}

std::int64_t EndOfOutputStream(std::ostream& stream)
{
    const std::ostream::pos_type here = stream.tellp();
    stream.seekp(0, std::ios::end);
    const std::int64_t end = stream.tellp();
    stream.seekp(here);
    return end;
}

std::int64_t Copy(std::istream& source, std::int64_t sourcePosition, std::int64_t count, std::ostream& target,
                  std::int64_t targetPosition, Crypter cipher)
{
    std::vector<char> buffer(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    source.seekg(sourcePosition);
    // The whole unit is held in memory. If the source throws on failbit, a short read ends here
    // with nothing written; otherwise only the bytes that arrived are passed on.
    source.read(buffer.data(), buffer.size());
    const std::int64_t moved = source.gcount();
    cipher.XorRange(buffer.data(), buffer.size());
    target.seekp(targetPosition);
    target.write(buffer.data(), moved);
    return moved;
}

void WriteZeros(std::ostream& stream, std::int64_t count)
{
    const std::vector<char> zeros(static_cast<std::size_t>(count), 0);
    stream.write(zeros.data(), count);
}

void WriteGarbage(std::ostream& stream, std::int64_t count)
{
    std::vector<char> filler(static_cast<std::size_t>(count), 0);
    // Both passes start from fixed seeds, so equal counts give equal filler.
    Crypter(FirstFillerWord, FirstFillerKey).XorRange(filler.data(), filler.size());
    Crypter(SecondFillerWord, SecondFillerKey).XorRange(filler.data(), filler.size());
    stream.write(filler.data(), count);
}

std::uint32_t DecodeUnsigned(const char* bytes)
{
    std::uint32_t value = 0;
    // Starts with the highest byte: 01 02 00 00 gives 513. The cast to unsigned char stops a byte
    // from 0x80 up from being sign-extended over the higher bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

void EncodeUnsigned(char* bytes, std::uint32_t value)
{
    // The cast keeps the lowest eight bits of each shift, so 513 becomes 01 02 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (8 * i));
}
}
