#pragma once

#include "ruk/formatter.h"
#include "ruk/token_container.h"

#include <string>

namespace ruk
{
namespace detail
{

// Cuts a data line into the caller's container, discarding its old contents.
void take_data_line(const std::string& line, const formatter& format, token_container& tokens);

} // namespace detail
} // namespace ruk
