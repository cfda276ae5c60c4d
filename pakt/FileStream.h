#pragma once

#include "pakt/Element.h"
#include "pakt/File.h"
#include "pakt/WrappedFstream.h"

#include <boost/filesystem/path.hpp>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pakt::detail
{
// The format work behind an archive handle: header, enciphered index and
// element data of one archive file. Nothing is cached: every lookup reads
// the index again.
class FileStream
{
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    void Create(const std::string& path, const std::string& password, bool overwrite);
    void Open(const std::string& path, const std::string& password);
    void Close();

    // Adds the file, or every file of the folder tree, at base; a folder's
    // files are named by the folder's last component and their path below it.
    void AddRecursively(const boost::filesystem::path& base);
    void AddFile(const boost::filesystem::path& file, const std::string& name);

    Element GetElement(const std::string& query);
    File GetFile(const std::string& name);
    void Extract(const Element& element, const boost::filesystem::path& whereTo);
    void ExtractAll(const boost::filesystem::path& whereTo);

    // The archive side of File::Read: count bytes at the file's read position.
    std::int64_t ReadFromFile(const File& source, char* buffer, std::int64_t length);

    static std::int64_t GetIndexOffset(std::uint64_t entry);

private:
    struct IndexEntry
    {
        std::string name;
        std::int64_t offset;
        bool terminated;
    };
    using Source = std::pair<boost::filesystem::path, std::string>;

    void WriteHeader();
    void WriteEmptyIndex();
    void UpdateHeader(std::uint64_t newCount);
    void ReadHeader();
    void CheckIndex();
    IndexEntry ReadIndexEntry(std::uint64_t entry);
    void WriteIndexEntry(const std::string& name, std::int64_t offset);
    void CollectRecursively(const boost::filesystem::path& base, const boost::filesystem::path& file,
                            std::vector<Source>& sources) const;
    void CheckCanAdd(const std::vector<Source>& sources);
    void CheckNoFolderClash(std::vector<std::string> added);
    void TruncateTo(std::int64_t size);
    void FindElements(const std::string& query, std::vector<std::string>& names, std::vector<std::int64_t>& offsets,
                      std::vector<std::int64_t>& sizes, bool exact);

    WrappedFstream file;
    std::uint64_t count = 0;
    unsigned checksum = 0;
    std::string path;
};
}
