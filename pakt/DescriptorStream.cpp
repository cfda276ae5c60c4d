#include "pakt/DescriptorStream.h"

#include <cerrno>
#include <system_error>

namespace pakt
{
DescriptorStream::DescriptorStream() : std::iostream(nullptr), buffer(std::make_unique<Buffer>())
{
    rdbuf(buffer.get());
    exceptions(std::ios::failbit | std::ios::badbit);
}

DescriptorStream::DescriptorStream(FileDescriptor file, std::ios::openmode mode) : DescriptorStream()
{
    Open(std::move(file), mode);
}

// The buffer's own destructor closes an open file without a word; a failure
// to write there must have been asked for through Close.
DescriptorStream::~DescriptorStream() = default;

void DescriptorStream::Open(FileDescriptor file, std::ios::openmode mode)
{
    auto opened = std::make_unique<Buffer>(file.Get(), mode | std::ios::binary);
    if (!opened->is_open())
        throw std::ios_base::failure("Cannot open a file stream", std::error_code(errno, std::system_category()));
    // The buffer closes the descriptor from now on.
    file.Release();
    rdbuf(opened.get());
    std::swap(buffer, opened);
}

bool DescriptorStream::IsOpen() const
{
    return buffer->is_open();
}

void DescriptorStream::Close()
{
    if (!buffer->is_open())
        return;
    errno = 0;
    if (buffer->close() == nullptr)
    {
        const int error = errno != 0 ? errno : EIO;
        throw std::ios_base::failure("Cannot finish writing the file", std::error_code(error, std::system_category()));
    }
}
}
