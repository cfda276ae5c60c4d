#include "tools/pakt-tool/Packer.h"

#include "pakt/Archive.h"
#include "pakt/DescriptorStream.h"
#include "pakt/ElementName.h"
#include "pakt/FileDescriptor.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ios>
#include <stdexcept>
#include <system_error>

namespace fs = boost::filesystem;

namespace
{
// Names are relative to the folder and use forward slashes: for the folder data, the file
// data/maps/a.txt becomes maps/a.txt. Directories add no entry of their own, so an empty one
// leaves no trace in the archive.
void CollectFolder(const fs::path& folder, std::vector<PackEntry>& entries)
{
    for (fs::recursive_directory_iterator it(folder), end; it != end; ++it)
    {
        if (fs::is_directory(it->path()))
            continue;
        if (!fs::is_regular_file(it->path()))
            throw std::runtime_error("Not a regular file: " + it->path().generic_string());
        entries.emplace_back(it->path().string(), it->path().lexically_relative(folder).generic_string());
    }
}

void CollectManifest(const std::string& manifest, std::vector<PackEntry>& entries)
{
    pakt::DescriptorStream in;
    try
    {
        in.Open(pakt::FileDescriptor::OpenRegular(manifest, O_RDONLY, "manifest"), std::ios::in);
    }
    catch (const std::ios_base::failure& failure)
    {
        throw std::runtime_error("Cannot read the manifest " + manifest + ": " + failure.code().message());
    }
    // The end of the manifest ends the loop; only a failing read throws.
    in.exceptions(std::ios::badbit);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = "Manifest " + manifest + " line " + std::to_string(number);
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            throw std::runtime_error(where + " is not NAME<tab>PATH: " + line);
        const std::string name = line.substr(0, tab);
        const std::string path = line.substr(tab + 1);
        if (!pakt::IsSafeElementName(name))
            throw std::runtime_error(where + ": unsafe element name " + pakt::PrintableName(name));
        if (!fs::is_regular_file(path))
            throw std::runtime_error(where + ": " + path + " is not a regular file");
        entries.emplace_back(path, name);
    }
}

// The system's reason of a stream failure: the library's opens carry it, the
// transfers of a stream leave it in errno.
std::string ReasonOf(const std::ios_base::failure& failure)
{
    if (failure.code().category() == std::system_category())
        return failure.code().message();
    return errno != 0 ? std::strerror(errno) : failure.what();
}

// Runs one step of a command. The file streams fail without naming a file,
// so such a failure comes out as what was being done, with the system's reason.
template <typename Step>
void Doing(const std::string& what, Step step)
{
    errno = 0;
    try
    {
        step();
    }
    catch (const std::ios_base::failure& failure)
    {
        throw std::runtime_error(what + ": " + ReasonOf(failure));
    }
}

// A name for the archive under construction that nothing else uses; it is
// created exclusively, so nothing planted there is written through.
std::string PartialName(const std::string& archive)
{
    return archive + ".partial-" + fs::unique_path("%%%%%%%%%%%%").string();
}

void Create(const PackerOptions& options)
{
    if (!options.force && fs::exists(options.archive))
        throw std::runtime_error("Archive " + options.archive + " already exists and is not overridden");
    const std::vector<PackEntry> entries = CollectPackEntries(options);

    // Built beside the target and moved into place only when whole, so a
    // failed run never leaves an archive that looks up to date. The rename
    // replaces whatever stands at the archive's name without following it.
    const std::string partial = PartialName(options.archive);
    pakt::Archive archive;
    Doing("Cannot create the archive " + options.archive, [&] { archive.Create(partial, options.password, false); });
    try
    {
        for (const PackEntry& entry : entries)
            Doing("Cannot add " + entry.first + " to the archive " + options.archive,
                  [&] { archive.AddFile(entry.first, entry.second); });
        Doing("Cannot write the archive " + options.archive, [&] { archive.Close(); });
        fs::rename(partial, options.archive);
    }
    catch (...)
    {
        boost::system::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}

// Archives are opened for reading and writing, also only to be read.
void Open(pakt::Archive& archive, const PackerOptions& options)
{
    Doing("Cannot open the archive " + options.archive + " for reading and writing",
          [&] { archive.Open(options.archive, options.password); });
}

void List(const PackerOptions& options, std::ostream& out)
{
    pakt::Archive archive;
    Open(archive, options);
    pakt::Element all;
    Doing("Cannot read the archive " + options.archive, [&] { all = archive.GetElement(""); });
    // Names come from the archive as they stand: nothing in them reaches the terminal raw.
    for (std::size_t i = 0; i < all.GetNames().size(); ++i)
        out << all.GetSizes()[i] << '\t' << pakt::PrintableName(all.GetNames()[i]) << '\n';
}

void Extract(const PackerOptions& options)
{
    pakt::Archive archive;
    Open(archive, options);
    // front() needs an operand; ParsePackerOptions accepts extract only with exactly one.
    Doing("Cannot extract the archive " + options.archive + " into " + options.operands.front(),
          [&] { archive.Extract(options.operands.front()); });
}
}

std::vector<PackEntry> CollectPackEntries(const PackerOptions& options)
{
    std::vector<PackEntry> entries;
    for (const std::string& source : options.operands)
    {
        if (fs::is_directory(source))
            CollectFolder(source, entries);
        else if (fs::is_regular_file(source))
            entries.emplace_back(source, fs::path(source).filename().generic_string());
        else
            throw std::runtime_error("File " + source + " doesn't exist");
    }
    for (const std::string& manifest : options.manifests)
        CollectManifest(manifest, entries);

    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.second < b.second; });
    const auto twice = std::adjacent_find(entries.begin(), entries.end(),
                                          [](const PackEntry& a, const PackEntry& b) { return a.second == b.second; });
    if (twice != entries.end())
        throw std::runtime_error("Two files for the element " + pakt::PrintableName(twice->second));
    std::vector<std::string> names;
    for (const PackEntry& entry : entries)
        names.push_back(entry.second);
    if (const auto clash = pakt::FindFolderClash(names))
        throw std::runtime_error("The element " + pakt::PrintableName(clash->first) +
                                 " is also a folder of the element " + pakt::PrintableName(clash->second));
    return entries;
}

void RunPacker(const PackerOptions& options, std::ostream& out)
{
    switch (options.command)
    {
    case PackerOptions::Command::Create:
        Create(options);
        break;
    case PackerOptions::Command::List:
        List(options, out);
        break;
    case PackerOptions::Command::Extract:
        Extract(options);
        break;
    }
}
