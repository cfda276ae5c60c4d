/*
 * Cuts a line into tokens and joins tokens back into a line. Both tokenize overloads end in split,
 * which works on one stretch of the line; the overload with markers checks them first and narrows
 * the stretch to what lies between. Joining leaves the tokens in place, so they can be written out
 * repeatedly until another call replaces, swaps or clears them.
 */
#include "ruk/tokenizer.h"

#include "ruk/io_exception.h"

namespace ruk
{

namespace detail
{
// The count constructor is needed here: a plain "\0" literal would convert to an empty string,
// which split refuses.
const std::string dummy_separator(1, '\0');
} // namespace detail

tokenizer::tokenizer(const std::string& line, const std::string& separator)
{
    tokenize(line, separator);
}

tokenizer::tokenizer(const std::string& line, const std::string& separator,
                     const std::string& begin, const std::string& end)
{
    tokenize(line, separator, begin, end);
}

void tokenizer::tokenize(const std::string& line, const std::string& separator)
{
    split(line, 0, line.size(), separator);
}

void tokenizer::tokenize(const std::string& line, const std::string& separator,
                         const std::string& begin, const std::string& end)
{
    // At least one character must stand between the markers: with "[" and "]" the line "[]" is
    // refused (2 < 3) and "[a]" passes. This also keeps the unsigned subtraction line.size() -
    // end.size() below from wrapping.
    if (line.size() < begin.size() + end.size() + 1)
        throw io_exception(
            "tokenizer::tokenize - too few characters in string for begin/end of sequence");
    if (line.compare(0, begin.size(), begin) != 0 ||
        line.compare(line.size() - end.size(), end.size(), end) != 0)
        throw io_exception("tokenizer::tokenize - mismatch begin/end of sequence");
    split(line, begin.size(), line.size() - end.size(), separator);
}

void tokenizer::split(const std::string& line, std::size_t start, std::size_t stop,
                      const std::string& separator)
{
    if (separator.empty())
        throw io_exception("tokenizer::tokenize - empty separator is invalid");
    // Clearing has to wait until every refusal is behind, or a bad call would lose the old tokens.
    tokens.clear();
    // A separator counts only when it lies wholly inside the stretch; one that
    // runs into the end marker belongs to the last token.
    for (std::size_t found = line.find(separator, start);
         found != std::string::npos && found + separator.size() <= stop;
         found = line.find(separator, start))
    {
        tokens << line.substr(start, found - start);
        start = found + separator.size();
    }
    // The rest is added even when it is empty: "a,,b," cut at "," gives "a", "", "b" and "".
    tokens << line.substr(start, stop - start);
}

std::string tokenizer::to_string(const std::string& separator) const
{
    return to_string(separator, std::string(), std::string());
}

std::string tokenizer::to_string(const std::string& separator, const std::string& begin,
                                 const std::string& end) const
{
    std::string line;
    line.reserve(begin.size() + end.size() + tokens.size() * separator.size() * 2);
    line += begin;
    bool first = true;
    for (const std::string& token : tokens)
    {
        if (!first)
            line += separator;
        line += token;
        first = false;
    }
    line += end;
    return line;
}

void tokenizer::swap(tokenizer& other) noexcept
{
    tokens.swap(other.tokens);
}

void tokenizer::swap_contents(token_container& other) noexcept
{
    tokens.swap(other);
}

void tokenizer::set_contents(const token_container& contents)
{
    tokens = contents;
}

token_container tokenizer::get_contents() const
{
    return tokens;
}

void tokenizer::clear()
{
    tokens.clear();
}

} // namespace ruk
