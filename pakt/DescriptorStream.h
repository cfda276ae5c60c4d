#pragma once

#include "pakt/FileDescriptor.h"

#include <ext/stdio_filebuf.h>
#include <iostream>
#include <memory>

namespace pakt
{
// A raw-byte file stream over a file opened as a FileDescriptor, which it owns.
// Like the library's other file streams it throws std::ios_base::failure on
// failbit and badbit; before Open and after Close every transfer fails.
class DescriptorStream : public std::iostream
{
public:
    DescriptorStream();
    DescriptorStream(FileDescriptor file, std::ios::openmode mode);
    ~DescriptorStream() override;

    // Takes the file over; a file open before is closed without a check.
    void Open(FileDescriptor file, std::ios::openmode mode);
    bool IsOpen() const;
    // Writes what is pending and closes the file; when that fails, the
    // system's reason comes as std::ios_base::failure.
    void Close();

private:
    using Buffer = __gnu_cxx::stdio_filebuf<char>;
    std::unique_ptr<Buffer> buffer;
};
}
