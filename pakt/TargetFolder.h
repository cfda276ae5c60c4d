#pragma once

#include "pakt/FileDescriptor.h"

#include <boost/filesystem/path.hpp>
#include <functional>
#include <ostream>
#include <string>

namespace pakt::detail
{
// The folder that an archive is extracted into. Below it no link is followed:
// each folder is entered without following a link at its name, and each file
// is written new, under a temporary name made exclusively beside it and then
// renamed over its name, so a link already there, symbolic or hard, is
// replaced rather than written through.
class TargetFolder
{
public:
    // Makes the folder when it is missing; the folder itself may be a link,
    // since the user named it.
    explicit TargetFolder(const boost::filesystem::path& folder);

    // Writes the file of the element name, its folders made as needed; fill
    // writes the bytes. On failure no temporary file stays.
    void Write(const std::string& name, const std::function<void(std::ostream&)>& fill);

private:
    FileDescriptor EnterFolders(const std::string& name) const;

    boost::filesystem::path root;
    FileDescriptor folder;
};
}
