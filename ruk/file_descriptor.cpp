#include "ruk/file_descriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace ruk
{
namespace detail
{

file_descriptor::file_descriptor(int descriptor)
    : descriptor(descriptor < 0 ? -1 : descriptor)
{
}

file_descriptor::~file_descriptor()
{
    close();
}

file_descriptor::file_descriptor(file_descriptor&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1))
{
}

file_descriptor& file_descriptor::operator=(file_descriptor&& other) noexcept
{
    if (this != &other)
    {
        close();
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

bool file_descriptor::valid() const
{
    return descriptor >= 0;
}

int file_descriptor::get() const
{
    return descriptor;
}

int file_descriptor::close()
{
    if (descriptor < 0)
        return 0;
    // Not retried after EINTR: on Linux the descriptor is gone either way.
    const int result = ::close(std::exchange(descriptor, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
}

} // namespace detail
} // namespace ruk
