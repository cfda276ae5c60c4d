#include "pakt/ElementName.h"

namespace pakt
{
bool IsSafeElementName(const std::string& name)
{
    // The explicit length 2 keeps the zero byte in the search set; a plain literal would end
    // before it.
    if (name.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return false;
    std::string::size_type begin = 0;
    while (true)
    {
        // "a//b" fails on its empty middle part, "a/" on its empty last one.
        const std::string::size_type end = name.find('/', begin);
        const std::string part = name.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        begin = end + 1;
    }
}
}
