/*
 * Judges element names as relative paths with '/' between folders, singly and as a set, and
 * renders them printable; no state is kept between calls.
 */
#include "pakt/ElementName.h"

#include <set>

namespace pakt
{
bool IsSafeElementName(const std::string& name)
{
    // The explicit length 2 keeps the null byte in the searched set; a plain literal would end
    // before it.
    if (name.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return false;
    std::string::size_type begin = 0;
    while (true)
    {
        const std::string::size_type end = name.find('/', begin);
        const std::string part = name.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // An empty part also rejects the empty name, a leading or trailing slash and "a//b".
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        begin = end + 1;
    }
}

std::optional<std::pair<std::string, std::string>> FindFolderClash(const std::vector<std::string>& names)
{
    const std::set<std::string> all(names.begin(), names.end());
    for (const std::string& name : names)
        for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1))
        {
            // For "a/b/c" this looks up "a", then "a/b"; a hit would have to be file and folder at
            // once.
            const std::string folder = name.substr(0, slash);
            if (all.count(folder) != 0)
                return std::make_pair(folder, name);
        }
    return std::nullopt;
}

std::string PrintableName(const std::string& name)
{
    static const char Digits[] = "0123456789abcdef";
    std::string shown;
    for (const char c : name)
    {
        // Unsigned, so byte 0xe9 gives the digits 14 and 9, "\xe9"; a negative char would index
        // outside Digits.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            shown += c;
        else
        {
            shown += "\\x";
            shown += Digits[byte >> 4];
            shown += Digits[byte & 0xf];
        }
    }
    return shown;
}
}
