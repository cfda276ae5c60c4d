#include "pakt/TargetFolder.h"

#include "pakt/DescriptorStream.h"

#include <boost/filesystem/operations.hpp>
#include <cerrno>
#include <fcntl.h>
#include <ios>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace pakt::detail
{
namespace
{
boost::system::error_code LastError()
{
    return boost::system::error_code(errno, boost::system::system_category());
}

FileDescriptor OpenFolder(int parent, const std::string& name, const fs::path& shown)
{
    FileDescriptor entered(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!entered.IsOpen())
        throw fs::filesystem_error("Cannot enter the folder without following a link", shown, LastError());
    return entered;
}
}

TargetFolder::TargetFolder(const fs::path& folder) : root(folder)
{
    fs::create_directories(root);
    this->folder = FileDescriptor(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!this->folder.IsOpen())
        throw fs::filesystem_error("Cannot open the folder", root, LastError());
}

FileDescriptor TargetFolder::EnterFolders(const std::string& name) const
{
    FileDescriptor current = OpenFolder(folder.Get(), ".", root);
    fs::path shown = root;
    std::string::size_type begin = 0;
    for (std::string::size_type slash; (slash = name.find('/', begin)) != std::string::npos; begin = slash + 1)
    {
        const std::string part = name.substr(begin, slash - begin);
        shown /= part;
        if (::mkdirat(current.Get(), part.c_str(), 0777) != 0 && errno != EEXIST)
            throw fs::filesystem_error("Cannot make the folder", shown, LastError());
        current = OpenFolder(current.Get(), part, shown);
    }
    return current;
}

void TargetFolder::Write(const std::string& name, const std::function<void(std::ostream&)>& fill)
{
    const FileDescriptor parent = EnterFolders(name);
    const std::string::size_type slash = name.rfind('/');
    const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string temporary = "." + leaf + "." + fs::unique_path("%%%%%%%%%%%%").string() + ".partial";
    const fs::path shown = root / name;

    DescriptorStream output(FileDescriptor::CreateNew(parent.Get(), temporary, "the file " + (shown.parent_path() / temporary).string()),
                            std::ios::out);
    try
    {
        fill(output);
        output.Close();
        if (::renameat(parent.Get(), temporary.c_str(), parent.Get(), leaf.c_str()) != 0)
            throw fs::filesystem_error("Cannot put the extracted file in place", shown, LastError());
    }
    catch (...)
    {
        ::unlinkat(parent.Get(), temporary.c_str(), 0);
        throw;
    }
}
}
