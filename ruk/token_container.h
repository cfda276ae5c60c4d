#pragma once

#include "ruk/io_exception.h"
#include "ruk/swappable.h"

#include <cstddef>
#include <deque>
#include <sstream>
#include <string>

namespace ruk
{

// One data line of a record file: an ordered queue of text tokens. Values go in
// with << and come out with >>, converted by the standard stream formatting of
// their type.
class token_container : public swappable<token_container>
{
public:
    using storage_type = std::deque<std::string>;
    using iterator = storage_type::iterator;
    using const_iterator = storage_type::const_iterator;

    token_container() = default;

    token_container& operator<<(const std::string& token);
    token_container& operator<<(const char* token);
    template <class T>
    token_container& operator<<(const T& value);

    // Reading text takes the front token as it is.
    token_container& operator>>(std::string& token);
    // Typed reading is lenient: leading blanks are skipped and text after a
    // valid prefix is ignored. A token that does not parse stays in front.
    template <class T>
    token_container& operator>>(T& value);

    void clear();
    std::size_t size() const;
    bool empty() const;
    void swap(token_container& other) noexcept;

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

private:
    storage_type tokens;
};

template <class T>
token_container& token_container::operator<<(const T& value)
{
    std::ostringstream stream(std::ios_base::out);
    stream << value;
    if (stream.fail())
        throw io_exception("token_container::operator>> - error writing token");
    tokens.push_back(stream.str());
    return *this;
}

template <class T>
token_container& token_container::operator>>(T& value)
{
    if (tokens.empty())
        throw io_exception("token_container::operator>> - no elements in object");
    std::istringstream stream(tokens.front(), std::ios_base::in);
    stream >> value;
    if (stream.fail())
        throw io_exception("token_container::operator>> - parse error");
    tokens.pop_front();
    return *this;
}

} // namespace ruk
