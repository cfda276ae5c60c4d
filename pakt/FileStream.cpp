#include "pakt/FileStream.h"

#include "pakt/ChecksumHasher.h"
#include "pakt/Constants.h"
#include "pakt/DescriptorStream.h"
#include "pakt/ElementName.h"
#include "pakt/FileDescriptor.h"
#include "pakt/Operations.h"
#include "pakt/TargetFolder.h"

#include <boost/filesystem/operations.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace pakt::detail
{
namespace
{
using namespace Constants;

constexpr long CountFieldOffset = 12;

void Fail(const std::string& text)
{
    throw std::runtime_error("[PAKT] " + text);
}

// A folder named with trailing separators or a trailing "." is the folder itself.
std::string WithoutTrailingSeparators(std::string text)
{
    // "data/./" shrinks to "data/.", "data/" and then "data", while a lone "/" stays.
    // AddRecursively needs this because the last component becomes the first part of the stored
    // names.
    while (text.size() > 1 && (text.back() == '/' || (text.size() > 2 && text.compare(text.size() - 2, 2, "/.") == 0)))
        text.pop_back();
    return text;
}

bool IsSystemError(const std::ios_base::failure& failure, int error)
{
    return failure.code() == std::error_code(error, std::system_category());
}

// A new archive is made only where nothing is, a link neither.
FileDescriptor CreateExclusively(const std::string& path)
{
    try
    {
        return FileDescriptor::CreateNew(AT_FDCWD, path, "the archive " + path);
    }
    catch (const std::ios_base::failure& failure)
    {
        if (IsSystemError(failure, EEXIST))
            throw std::runtime_error("Archive " + path + " already exists and is not overridden");
        throw;
    }
}

// An archive emptied in place must be the only name of its file: through a
// link it would empty whatever the link leads to.
FileDescriptor OpenToOverwrite(const std::string& path)
{
    FileDescriptor opened;
    try
    {
        opened = FileDescriptor::OpenRegular(path, O_RDWR | O_CREAT | O_NOFOLLOW, "archive");
    }
    catch (const std::ios_base::failure& failure)
    {
        if (IsSystemError(failure, ELOOP))
            Fail("The archive " + path + " is a symbolic link, which is not written through");
        throw;
    }
    struct stat status;
    if (::fstat(opened.Get(), &status) != 0)
        throw std::ios_base::failure("Cannot look at the archive " + path,
                                     std::error_code(errno, std::system_category()));
    if (status.st_nlink > 1)
        Fail("The archive " + path + " has further hard links, which are not written through");
    if (::ftruncate(opened.Get(), 0) != 0)
        throw std::ios_base::failure("Cannot empty the archive " + path,
                                     std::error_code(errno, std::system_category()));
    return opened;
}

// What stands in the target folder on the way to the element's file, that the
// extraction must not write through or cannot replace; empty when nothing does.
std::string ObstacleOnTheWay(const fs::path& whereTo, const std::string& name)
{
    const std::string shown = "[PAKT] Extract: Element " + PrintableName(name);
    const fs::path file = whereTo / name;
    fs::path at = whereTo;
    for (const fs::path& part : fs::path(name))
    {
        at /= part;
        boost::system::error_code missing;
        const fs::file_status status = fs::symlink_status(at, missing);
        if (fs::is_symlink(status))
            return shown + " would be written through the link " + at.generic_string();
        if (at != file && fs::exists(status) && !fs::is_directory(status))
            return shown + " needs the folder " + at.generic_string() + ", which is a file";
        if (at == file && fs::is_directory(status))
            return shown + " would replace the folder " + at.generic_string();
    }
    return std::string();
}

// Two elements of one name, or one whose name is a folder of another's,
// cannot all be extracted.
void CheckExtractable(const std::vector<std::string>& names)
{
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second)
            Fail("Extract: Element " + PrintableName(name) + " is stored twice");
    if (const auto clash = FindFolderClash(names))
        Fail("Extract: Element " + PrintableName(clash->first) + " is also a folder of the element " +
             PrintableName(clash->second));
}

std::stringstream MemoryBuffer(std::int64_t size)
{
    // The buffer has its full length from the start, so ReadIndexEntry can decode the offset field
    // at byte 60 whatever number of bytes gets written into it.
    return std::stringstream(std::string(static_cast<std::size_t>(size), '\0'),
                             std::ios::in | std::ios::out | std::ios::binary);
}
}

std::int64_t FileStream::GetIndexOffset(std::uint64_t entry)
{
    // Entry 0 starts at 32 and entry 63 at 4064, which ends at 4128, where the data begins.
    return HeaderSize + IndexEntrySize * static_cast<std::int64_t>(entry);
}

void FileStream::Create(const std::string& newPath, const std::string& password, bool overwrite)
{
    file.Open(overwrite ? OpenToOverwrite(newPath) : CreateExclusively(newPath));
    path = newPath;
    checksum = ComputeChecksum(password);
    count = 0;
    WriteHeader();
    WriteEmptyIndex();
    file.Flush();
}

void FileStream::Open(const std::string& newPath, const std::string& password)
{
    if (!fs::exists(newPath))
        throw std::runtime_error("Archive " + newPath + " doesn't exist");
    file.Open(FileDescriptor::OpenRegular(newPath, O_RDWR, "archive"));
    path = newPath;
    checksum = ComputeChecksum(password);
    ReadHeader();
    CheckIndex();
}

void FileStream::Close()
{
    file.Close();
}

void FileStream::WriteHeader()
{
    // The four fields take the first 16 bytes; the other 16 stay zero.
    char header[HeaderSize] = {};
    std::memcpy(header, PaktPrefix, 4);
    Operations::EncodeUnsigned(header + 4, Version);
    Operations::EncodeUnsigned(header + 8, checksum);
    Operations::EncodeUnsigned(header + CountFieldOffset, static_cast<std::uint32_t>(count));
    file.SeekP(0);
    file.Write(header, HeaderSize);
}

void FileStream::WriteEmptyIndex()
{
    std::ostringstream filler;
    // Unused entries hold filler, and the count alone tells which entries are real.
    Operations::WriteGarbage(filler, IndexSize);
    file.SeekP(HeaderSize);
    file.Write(filler.str().data(), IndexSize);
}

// Takes the new count as an argument because the member is raised only once the whole add has
// succeeded.
void FileStream::UpdateHeader(std::uint64_t newCount)
{
    char field[4];
    Operations::EncodeUnsigned(field, static_cast<std::uint32_t>(newCount));
    file.SeekP(CountFieldOffset);
    file.Write(field, sizeof field);
}

// The checks of format, version and password come first, in this order; a
// file too short for them reads as zeros and so fails one of them or the
// length check of the index.
void FileStream::ReadHeader()
{
    char header[HeaderFieldsSize] = {};
    const std::int64_t available = std::min<std::int64_t>(file.GetSize(), HeaderFieldsSize);
    file.SeekG(0);
    file.Read(header, available);
    count = Operations::DecodeUnsigned(header + CountFieldOffset);
    if (std::memcmp(header, PaktPrefix, 4) != 0)
        Fail("Wrong archive format");
    if (Operations::DecodeUnsigned(header + 4) != Version)
        Fail("Wrong archive version");
    if (Operations::DecodeUnsigned(header + 8) != checksum)
        Fail("Wrong password");
}

// Every later lookup trusts the index, so it is checked once here: the count
// fits the index, names end inside their field, and the data offsets in use
// lie in the data region in ascending order.
void FileStream::CheckIndex()
{
    const std::int64_t size = file.GetSize();
    if (size < DataStart)
        Fail("Archive is truncated");
    // A larger count would make the loop below read element data as index entries.
    if (count > MaxElements)
        Fail("Damaged index: more than 64 elements");
    std::int64_t previous = DataStart;
    for (std::uint64_t k = 0; k < count; ++k)
    {
        const IndexEntry entry = ReadIndexEntry(k);
        if (!entry.terminated)
            Fail("Damaged index: element name without end");
        // Equal offsets are allowed, as an empty element starts where the next one does; an empty
        // last element starts at the end of the file. A negative offset fails the first
        // comparison.
        if (entry.offset < previous || entry.offset > size)
            Fail("Damaged index: data offset out of range");
        previous = entry.offset;
    }
}

FileStream::IndexEntry FileStream::ReadIndexEntry(std::uint64_t entry)
{
    std::stringstream buffer = MemoryBuffer(IndexEntrySize);
    file.ReadBatch(GetIndexOffset(entry), IndexEntrySize, buffer, 0, MakeIndexCrypter(checksum, entry));
    const std::string bytes = buffer.str();
    const std::size_t end = bytes.find('\0');
    IndexEntry result;
    // Without any zero byte, end is npos: the entry counts as unterminated and the name is cut at
    // 60 bytes. A zero found only in the offset field, at 60 or later, is treated the same way.
    result.terminated = end < static_cast<std::size_t>(IndexNameSize);
    result.name = bytes.substr(0, std::min<std::size_t>(end, IndexNameSize));
    result.offset = static_cast<std::int32_t>(Operations::DecodeUnsigned(bytes.data() + IndexNameSize));
    return result;
}

void FileStream::WriteIndexEntry(const std::string& name, std::int64_t offset)
{
    // The caller must have limited the name to 59 bytes, so that at least one zero remains behind
    // it as its end. The entry goes into slot count, the first free one, and is ignored by lookups
    // until the count is raised. Its cipher uses the same slot number that ReadIndexEntry will
    // use.
    std::string bytes(IndexEntrySize, '\0');
    name.copy(&bytes[0], name.size());
    Operations::EncodeUnsigned(&bytes[IndexNameSize], static_cast<std::uint32_t>(offset));
    std::istringstream source(bytes, std::ios::in | std::ios::binary);
    file.WriteBatch(GetIndexOffset(count), source, 0, IndexEntrySize, MakeIndexCrypter(checksum, count));
    file.SeekPEnd();
}

void FileStream::AddRecursively(const fs::path& given)
{
    const fs::path base = WithoutTrailingSeparators(given.generic_string());
    if (!fs::exists(base))
        throw std::runtime_error("File " + base.generic_string() + " doesn't exist");
    // The list is complete before the first write, so CheckCanAdd can judge the folder as a whole.
    std::vector<Source> sources;
    CollectRecursively(base, base, sources);
    CheckCanAdd(sources);
    for (const Source& source : sources)
        AddFile(source.first, source.second);
}

void FileStream::CollectRecursively(const fs::path& base, const fs::path& current,
                                    std::vector<Source>& sources) const
{
    if (fs::is_directory(current))
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(current))
            CollectRecursively(base, entry.path(), sources);
        return;
    }
    if (!fs::is_regular_file(current))
        Fail("The file " + current.generic_string() + " is not a regular file");
    // The current folder "." lends no name of its own to its files.
    const fs::path below = Operations::RelativeTo(current, base);
    const fs::path name = base.filename() == "." ? below : base.filename() / below;
    sources.emplace_back(current, name.generic_string());
}

// The limits of the format are checked for a whole folder before anything is
// written, so a refused add leaves the archive as it was.
void FileStream::CheckCanAdd(const std::vector<Source>& sources)
{
    if (count + sources.size() > MaxElements)
        Fail("Index full");
    std::vector<std::string> names;
    for (const Source& source : sources)
        names.push_back(source.second);
    CheckNoFolderClash(names);
    std::int64_t size = file.GetSize();
    for (const Source& source : sources)
    {
        if (!IsSafeElementName(source.second))
            Fail("Add: Unsafe element name " + PrintableName(source.second));
        if (source.second.size() > static_cast<std::size_t>(MaxNameLength))
            Fail("Add: Element name longer than 59 bytes: " + source.second);
        const std::uintmax_t length = fs::file_size(source.first);
        if (length >= static_cast<std::uintmax_t>(MaxArchiveSize - size))
            Fail("Add: Archive would reach 2 GiB");
        size += static_cast<std::int64_t>(length);
        if (size >= MaxArchiveSize)
            Fail("Add: Archive would reach 2 GiB");
    }
}

// Lvl and Lvl/x.txt cannot both be extracted, so an add that would store such
// a pair, with the elements stored or among themselves, is refused.
void FileStream::CheckNoFolderClash(std::vector<std::string> added)
{
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> sizes;
    FindElements("", added, offsets, sizes, false);
    if (const auto clash = FindFolderClash(added))
        Fail("Add: Element " + PrintableName(clash->first) + " is also a folder of the element " +
             PrintableName(clash->second));
}

void FileStream::AddFile(const fs::path& source, const std::string& name)
{
    if (count >= MaxElements)
        Fail("Index full");
    if (!IsSafeElementName(name))
        Fail("Add: Unsafe element name " + PrintableName(name));
    if (name.size() > static_cast<std::size_t>(MaxNameLength))
        Fail("Add: Element name longer than 59 bytes: " + name);
    CheckNoFolderClash({name});
    if (!fs::exists(source))
        throw std::runtime_error("File " + source.generic_string() + " doesn't exist");

    DescriptorStream input(FileDescriptor::OpenRegular(source.string(), O_RDONLY, "file"), std::ios::in);
    const std::int64_t length = Operations::EndOfInputStream(input);
    const std::int64_t offset = file.GetSize();
    if (length < 0 || length >= MaxArchiveSize - offset)
        Fail("Add: Archive would reach 2 GiB");

    try
    {
        WriteIndexEntry(name, offset);
        file.WriteBatch(offset, input, 0, length, Crypter(name, checksum));
        UpdateHeader(count + 1);
        file.Flush();
    }
    catch (...)
    {
        TruncateTo(offset);
        throw;
    }
    ++count;
}

// Drops whatever a failed add left behind the previous end of the archive.
// The stream is reopened, so no buffered byte of the failed add can land later.
void FileStream::TruncateTo(std::int64_t size)
{
    try
    {
        file.Close();
    }
    catch (const std::exception&)
    {
        // The pending bytes are the ones being dropped.
    }
    fs::resize_file(path, static_cast<std::uintmax_t>(size));
    file.Open(FileDescriptor::OpenRegular(path, O_RDWR, "archive"));
}

void FileStream::FindElements(const std::string& query, std::vector<std::string>& names,
                              std::vector<std::int64_t>& offsets, std::vector<std::int64_t>& sizes, bool exact)
{
    bool previousMatched = false;
    for (std::uint64_t k = 0; k < count; ++k)
    {
        // An entry stores no size, so a match gets its size one step later, from the next entry,
        // matching or not. With offsets 4128 and 4228 in a file of 4300 bytes, the sizes are 100
        // and 72; the last one comes from the file's end after the loop.
        const IndexEntry entry = ReadIndexEntry(k);
        if (previousMatched)
            sizes.push_back(std::max<std::int64_t>(0, entry.offset - offsets.back()));
        // Without exact, the query is a plain prefix and knows no folder borders: "data/a" finds
        // "data/a/x" and also "data/ab". A name shorter than the query never matches.
        previousMatched = exact ? entry.name == query : entry.name.compare(0, query.size(), query) == 0;
        if (previousMatched)
        {
            names.push_back(entry.name);
            offsets.push_back(entry.offset);
        }
    }
    if (previousMatched)
        sizes.push_back(std::max<std::int64_t>(0, file.GetSize() - offsets.back()));
}

Element FileStream::GetElement(const std::string& query)
{
    Element element(this, query);
    FindElements(query, element.names, element.offsets, element.sizes, false);
    // No match gives an invalid element, but in an archive without elements the result is valid
    // and lists nothing.
    if (element.names.empty() && count > 0)
        return Element();
    return element;
}

File FileStream::GetFile(const std::string& name)
{
    std::vector<std::string> names;
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> sizes;
    FindElements(name, names, offsets, sizes, true);
    // Adding doesn't compare names, so one name can occur twice; such a name gives an invalid
    // file, just like an unknown one.
    if (names.size() != 1)
        return File();
    std::vector<char> keystream;
    if (checksum != 0)
    {
        // The keystream is made for the whole element at once, at the cost of as much memory as
        // its size, because the cipher can only run forward while File may seek.
        keystream.assign(static_cast<std::size_t>(sizes.front()), 0);
        Crypter(name, checksum).XorRange(keystream.data(), keystream.size());
    }
    return File(this, name, offsets.front(), sizes.front(), std::move(keystream));
}

void FileStream::Extract(const Element& element, const fs::path& whereTo)
{
    if (!element.Exists())
        Fail("Extract: Element is invalid");
    if (fs::exists(whereTo) && !fs::is_directory(whereTo))
        Fail("Extract: whereTo must be a directory");
    // Everything is checked before the first file is written.
    for (const std::string& name : element.GetNames())
        if (!IsSafeElementName(name))
            Fail("Extract: Unsafe element name " + PrintableName(name));
    CheckExtractable(element.GetNames());
    for (const std::string& name : element.GetNames())
    {
        const std::string obstacle = ObstacleOnTheWay(whereTo, name);
        if (!obstacle.empty())
            throw std::runtime_error(obstacle);
    }
    if (element.GetNames().empty())
        return;

    TargetFolder target(whereTo);
    for (std::size_t i = 0; i < element.GetNames().size(); ++i)
    {
        const std::string& name = element.GetNames()[i];
        target.Write(name, [&](std::ostream& output) {
            file.ReadBatch(element.GetOffsets()[i], element.GetSizes()[i], output, 0, Crypter(name, checksum));
        });
    }
}

void FileStream::ExtractAll(const fs::path& whereTo)
{
    Extract(GetElement(""), whereTo);
}

std::int64_t FileStream::ReadFromFile(const File& source, char* buffer, std::int64_t length)
{
    // Files share the stream and may be read in turns, so each read seeks first: offset 4128 and
    // position 10 give 4138. File::Read has already limited the length to the element.
    file.SeekG(source.GetOffset() + source.Tell());
    return file.Read(buffer, length);
}
}
