#pragma once

#include "pakt/Crypter.h"
#include "pakt/DescriptorStream.h"
#include "pakt/FileDescriptor.h"

#include <cstdint>
#include <iosfwd>

namespace pakt::detail
{
// The one raw-byte file stream of an archive, opened for reading and writing.
// It remembers where it stands, so a seek to the present position costs
// nothing; its failures are std::ios_base::failure.
class WrappedFstream
{
public:
    WrappedFstream() = default;
    ~WrappedFstream();
    WrappedFstream(const WrappedFstream&) = delete;
    WrappedFstream& operator=(const WrappedFstream&) = delete;

    // Takes over a file opened for reading and writing.
    void Open(FileDescriptor opened);
    // Writes what is pending and closes the file; a failure throws.
    void Close();

    void SeekG(std::int64_t position);
    void SeekP(std::int64_t position);
    void SeekPEnd();
    std::int64_t TellG() const { return readPosition; }
    std::int64_t TellP() const { return writePosition; }
    // The file's length; the position stays where it was.
    std::int64_t GetSize();

    std::int64_t Read(char* data, std::int64_t count);
    void Write(const char* data, std::int64_t count);
    void Flush();

    // Batch copies between this file and another stream through a cipher that
    // the batch consumes. They return the bytes moved.
    std::int64_t ReadBatch(std::int64_t sourcePosition, std::int64_t count, std::ostream& target,
                           std::int64_t targetPosition, Crypter cipher);
    std::int64_t WriteBatch(std::int64_t targetPosition, std::istream& source, std::int64_t sourcePosition,
                            std::int64_t count, Crypter cipher);

private:
    // A file stream needs a real seek between a read and a write, so the
    // direction of the last transfer is remembered along with the position.
    enum class Direction { None, Reading, Writing };

    void Remember(std::int64_t position, Direction direction);
    void Forget();
    template <typename Operation> auto Guarded(Operation operation);

    DescriptorStream stream;
    std::int64_t readPosition = 0;
    std::int64_t writePosition = 0;
    Direction lastTransfer = Direction::None;
};
}
