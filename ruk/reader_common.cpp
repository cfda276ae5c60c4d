/*
 * Cuts one data line with the format's separator and sequence markers, then swaps the tokens into
 * the caller's container instead of copying them.
 */
#include "ruk/reader_common.h"

#include "ruk/tokenizer.h"

namespace ruk
{
namespace detail
{

void take_data_line(const std::string& line, const formatter& format, token_container& tokens)
{
    tokenizer cut(line, format.get_property(format_properties::separator),
                  format.get_property(format_properties::sequence_begin),
                  format.get_property(format_properties::sequence_end));
    cut.swap_contents(tokens);
}

} // namespace detail
} // namespace ruk
