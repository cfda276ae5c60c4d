#include "pakt/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <ios>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pakt
{
namespace
{
std::error_code LastError()
{
    return std::error_code(errno, std::system_category());
}

std::string AccessText(int access)
{
    return (access & O_ACCMODE) == O_RDWR ? " for reading and writing" : " for reading";
}
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : descriptor(other.Release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other)
    {
        FileDescriptor old(Release());
        descriptor = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

int FileDescriptor::Release()
{
    const int released = descriptor;
    descriptor = -1;
    return released;
}

// O_NONBLOCK lets the open of a FIFO return at once; the check on the open
// descriptor then refuses it, and what is checked is what gets read.
FileDescriptor FileDescriptor::OpenRegular(const std::string& path, int access, const std::string& what)
{
    FileDescriptor file(::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        throw std::ios_base::failure("Cannot open the " + what + " " + path + AccessText(access), LastError());
    struct stat status;
    if (::fstat(file.Get(), &status) != 0)
        throw std::ios_base::failure("Cannot look at the " + what + " " + path, LastError());
    if (!S_ISREG(status.st_mode))
        throw std::runtime_error("[PAKT] The " + what + " " + path + " is not a regular file");
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags == -1 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw std::ios_base::failure("Cannot open the " + what + " " + path + AccessText(access), LastError());
    return file;
}

FileDescriptor FileDescriptor::CreateNew(int folder, const std::string& name, const std::string& description)
{
    FileDescriptor file(
        ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        throw std::ios_base::failure("Cannot create " + description, LastError());
    return file;
}
}
