/*
 * Keeps the tokens of a line as a first-in, first-out queue: text is appended at the back without
 * stream formatting and taken from the front, while iterating or asking for the size consumes
 * nothing.
 */
#include "ruk/token_container.h"

#include <utility>

namespace ruk
{

token_container& token_container::operator<<(const std::string& token)
{
    tokens.push_back(token);
    return *this;
}

token_container& token_container::operator<<(const char* token)
{
    tokens.emplace_back(token);
    return *this;
}

token_container& token_container::operator>>(std::string& token)
{
    // front and pop_front are undefined on an empty deque, so the check must precede both; after
    // the throw the caller's string still holds its old text.
    if (tokens.empty())
        throw io_exception("Kein Token zum Lesen.");
    token = std::move(tokens.front());
    tokens.pop_front();
    return *this;
}

void token_container::clear()
{
    tokens.clear();
}

std::size_t token_container::size() const
{
    return tokens.size();
}

bool token_container::empty() const
{
    return tokens.empty();
}

void token_container::swap(token_container& other) noexcept
{
    tokens.swap(other.tokens);
}

token_container::iterator token_container::begin()
{
    return tokens.begin();
}

token_container::iterator token_container::end()
{
    return tokens.end();
}

token_container::const_iterator token_container::begin() const
{
    return tokens.begin();
}

token_container::const_iterator token_container::end() const
{
    return tokens.end();
}

} // namespace ruk
