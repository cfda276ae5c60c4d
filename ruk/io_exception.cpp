#include "ruk/io_exception.h"

namespace ruk
{

io_exception::io_exception(const std::string& message)
    : std::runtime_error(message)
{
}

// Defined out of line so the type's vtable lives in one place.
io_exception::~io_exception() = default;

} // namespace ruk
