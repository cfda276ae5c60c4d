#pragma once

#include "ruk/swappable.h"
#include "ruk/token_container.h"

#include <cstddef>
#include <string>

namespace ruk
{

namespace detail
{
// One NUL byte: a separator that never occurs in a title or subtitle, so the
// whole text between the markers stays one token.
extern const std::string dummy_separator;
} // namespace detail

// Cuts a line into tokens between a begin and an end marker and joins tokens
// back into a line. Tokens are neither quoted nor escaped.
class tokenizer : public swappable<tokenizer>
{
public:
    tokenizer() = default;
    tokenizer(const std::string& line, const std::string& separator);
    tokenizer(const std::string& line, const std::string& separator, const std::string& begin,
              const std::string& end);

    // A refused line leaves the tokens held so far untouched.
    void tokenize(const std::string& line, const std::string& separator);
    void tokenize(const std::string& line, const std::string& separator, const std::string& begin,
                  const std::string& end);

    std::string to_string(const std::string& separator) const;
    std::string to_string(const std::string& separator, const std::string& begin,
                          const std::string& end) const;

    void swap(tokenizer& other) noexcept;
    void swap_contents(token_container& other) noexcept;
    void set_contents(const token_container& contents);
    token_container get_contents() const;
    void clear();

private:
    void split(const std::string& line, std::size_t start, std::size_t stop,
               const std::string& separator);

    token_container tokens;
};

} // namespace ruk
