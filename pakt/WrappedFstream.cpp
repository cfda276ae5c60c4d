#include "pakt/WrappedFstream.h"

#include "pakt/Operations.h"

namespace pakt::detail
{
namespace
{
constexpr std::int64_t Unknown = -1;
}

WrappedFstream::~WrappedFstream()
{
    try
    {
        Close();
    }
    catch (const std::exception&)
    {
        // A destructor must not throw; the file is closed either way.
    }
}

void WrappedFstream::Open(FileDescriptor opened)
{
    if (stream.IsOpen())
        Close();
    stream.Open(std::move(opened), std::ios::in | std::ios::out);
    Remember(0, Direction::None);
}

void WrappedFstream::Close()
{
    Forget();
    stream.Close();
}

void WrappedFstream::Remember(std::int64_t position, Direction direction)
{
    // A file buffer has one joint position for reading and writing, so the two fields move
    // together.
    readPosition = position;
    writePosition = position;
    lastTransfer = direction;
}

void WrappedFstream::Forget()
{
    Remember(Unknown, Direction::None);
}

// After a failure nobody knows where the stream stands, so the next seek is
// always carried out.
template <typename Operation> auto WrappedFstream::Guarded(Operation operation)
{
    try
    {
        return operation();
    }
    catch (...)
    {
        Forget();
        throw;
    }
}

void WrappedFstream::SeekG(std::int64_t position)
{
    // Writing 10 bytes at 100 leaves both positions at 110 with direction Writing: SeekP(110) then
    // returns at once, but SeekG(110) still seeks, as a read after a write requires.
    if (position == readPosition && lastTransfer != Direction::Writing)
        return;
    Guarded([&] {
        stream.seekg(position);
        Remember(position, Direction::None);
    });
}

void WrappedFstream::SeekP(std::int64_t position)
{
    if (position == writePosition && lastTransfer != Direction::Reading)
        return;
    Guarded([&] {
        stream.seekp(position);
        Remember(position, Direction::None);
    });
}

void WrappedFstream::SeekPEnd()
{
    Guarded([&] {
        stream.seekp(0, std::ios::end);
        // The end has no number known in advance, so the stream is asked for it.
        Remember(stream.tellp(), Direction::None);
    });
}

std::int64_t WrappedFstream::GetSize()
{
    return Guarded([&] {
        const std::int64_t size = Operations::EndOfOutputStream(stream);
        // The seek back left the stream where it stood, and no transfer is pending.
        lastTransfer = Direction::None;
        return size;
    });
}

std::int64_t WrappedFstream::Read(char* data, std::int64_t count)
{
    return Guarded([&] {
        stream.read(data, count);
        const std::int64_t got = stream.gcount();
        Remember(readPosition + got, Direction::Reading);
        return got;
    });
}

void WrappedFstream::Write(const char* data, std::int64_t count)
{
    Guarded([&] {
        stream.write(data, count);
        Remember(writePosition + count, Direction::Writing);
    });
}

void WrappedFstream::Flush()
{
    // The direction stays as it was, so SeekG after a flushed write still seeks.
    Guarded([&] { stream.flush(); });
}

std::int64_t WrappedFstream::ReadBatch(std::int64_t sourcePosition, std::int64_t count, std::ostream& target,
                                       std::int64_t targetPosition, Crypter cipher)
{
    return Guarded([&] {
        const std::int64_t moved =
            Operations::Copy(stream, sourcePosition, count, target, targetPosition, std::move(cipher));
        // Counted from the passed position, not from readPosition: 25 bytes moved from 40 leave
        // both positions at 65.
        Remember(sourcePosition + moved, Direction::Reading);
        return moved;
    });
}

std::int64_t WrappedFstream::WriteBatch(std::int64_t targetPosition, std::istream& source,
                                        std::int64_t sourcePosition, std::int64_t count, Crypter cipher)
{
    return Guarded([&] {
        const std::int64_t moved =
            Operations::Copy(source, sourcePosition, count, stream, targetPosition, std::move(cipher));
        Remember(targetPosition + moved, Direction::Writing);
        return moved;
    });
}
}
