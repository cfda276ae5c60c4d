#pragma once

#include <string>

namespace pakt
{
// An open file of the system, closed with its owner. Files are opened this way
// so that what stands at a name is known before anything is read or written
// there: a FIFO or a device is never waited for, a link never written through.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // Opens the file at path with the access flags (O_RDONLY or O_RDWR, maybe
    // O_CREAT or O_NOFOLLOW) only when it is a regular file; without
    // O_NOFOLLOW a link to one is followed. Without waiting
    // for a FIFO's other end. Anything else is a std::runtime_error
    // "[PAKT] The <what> <path> is not a regular file"; a failed open is a
    // std::ios_base::failure "Cannot open the <what> <path> for ...: <reason>".
    static FileDescriptor OpenRegular(const std::string& path, int access, const std::string& what);

    // Creates a new file for reading and writing at name in the open folder
    // (AT_FDCWD: the working folder). Fails when anything is there already, a
    // link to nowhere too, as a std::ios_base::failure
    // "Cannot create <description>: <reason>".
    static FileDescriptor CreateNew(int folder, const std::string& name, const std::string& description);

    int Get() const { return descriptor; }
    bool IsOpen() const { return descriptor >= 0; }
    // Hands the file over; this object no longer closes it.
    int Release();

private:
    int descriptor = -1;
};
}
