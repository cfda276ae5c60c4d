#include "tools/pakt-tool/Packer.h"

#include "pakt/Archive.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace
{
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
    std::ifstream in(manifest, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read the manifest " + manifest);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || tab + 1 == line.size())
            throw std::runtime_error("Manifest line is not NAME<tab>PATH: " + line);
        entries.emplace_back(line.substr(tab + 1), line.substr(0, tab));
    }
}

void Create(const PackerOptions& options)
{
    if (!options.force && fs::exists(options.archive))
        throw std::runtime_error("Archive " + options.archive + " already exists and is not overridden");
    const std::vector<PackEntry> entries = CollectPackEntries(options);

    // Built beside the target and moved into place only when whole, so a
    // failed run never leaves an archive that looks up to date.
    const std::string partial = options.archive + ".partial";
    try
    {
        pakt::Archive archive;
        archive.Create(partial, options.password, true);
        for (const PackEntry& entry : entries)
            archive.AddFile(entry.first, entry.second);
        archive.Close();
        fs::rename(partial, options.archive);
    }
    catch (...)
    {
        boost::system::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}

void List(const PackerOptions& options, std::ostream& out)
{
    pakt::Archive archive;
    archive.Open(options.archive, options.password);
    const pakt::Element all = archive.GetElement("");
    for (std::size_t i = 0; i < all.GetNames().size(); ++i)
        out << all.GetSizes()[i] << '\t' << all.GetNames()[i] << '\n';
}

void Extract(const PackerOptions& options)
{
    pakt::Archive archive;
    archive.Open(options.archive, options.password);
    archive.Extract(options.operands.front());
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
        throw std::runtime_error("Two files for the element " + twice->second);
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
