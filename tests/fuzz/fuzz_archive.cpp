// Opens arbitrary bytes as an archive, as a damaged or hostile archive file
// would reach the game, then reads every element in pieces and extracts the
// archive. Any outcome but success or a thrown error is a fault; so is a read
// that returns more bytes than asked for or than the element holds.
#include "pakt/Archive.h"

#include <boost/filesystem.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// A folder of this process for the input file and the extracted tree,
// removed when the fuzzer exits.
struct WorkFolderOwner
{
    WorkFolderOwner() : path(fs::temp_directory_path() / ("fuzz_archive-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
    }
    ~WorkFolderOwner()
    {
        boost::system::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& WorkFolder()
{
    static const WorkFolderOwner owner;
    return owner.path;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadElement(pakt::Archive& archive, const std::string& name)
{
    pakt::File file = archive.GetFile(name);
    if (!file.Exists())
        return;
    const long size = file.GetSize();
    Check(size >= 0);
    std::vector<char> buffer(97);
    long total = 0;
    for (long got; (got = file.Read(buffer.data(), buffer.size())) > 0;)
    {
        Check(got <= static_cast<long>(buffer.size()));
        total += got;
    }
    Check(total == size);
    file.Seek(size / 2);
    Check(file.Read(buffer.data(), buffer.size()) <= size - size / 2);
    file.Seek(-3);
    Check(file.Read(buffer.data(), buffer.size()) == 0);
}

void Exercise(const std::string& path, const std::string& password)
{
    pakt::Archive archive;
    archive.Open(path, password);
    const pakt::Element all = archive.GetElement("");
    for (const std::string& name : all.GetNames())
        ReadElement(archive, name);

    const fs::path target = WorkFolder() / "out";
    try
    {
        archive.Extract(target.string());
    }
    catch (...)
    {
        fs::remove_all(target);
        throw;
    }
    fs::remove_all(target);
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = (WorkFolder() / "input.qrn").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The empty password stores the index in the clear; the other enciphers it.
    for (const char* password : {"", "fuzz"})
    {
        try
        {
            Exercise(path, password);
        }
        catch (const std::exception&)
        {
            // Refusing a damaged archive is the expected outcome.
        }
    }
    return 0;
}
