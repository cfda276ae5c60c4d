#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pakt
{
// Whether an element name may be stored and extracted: it names a file below
// whatever folder it is extracted into and nothing else. Its parts are joined
// by "/"; no part is empty, "." or "..", and no backslash or zero byte occurs.
// The packer's manifest, adding and extracting all ask this one rule.
bool IsSafeElementName(const std::string& name);

// The first pair of names in which the first is a folder of the second, as Lvl
// is of Lvl/x.txt: no folder can hold both, so such an archive could not be
// extracted. Nothing when there is no such pair.
std::optional<std::pair<std::string, std::string>> FindFolderClash(const std::vector<std::string>& names);

// The name as it may be shown on a terminal: every byte outside printable
// ASCII as \xNN. A safe name holds no backslash, so the form cannot be
// mistaken for one.
std::string PrintableName(const std::string& name);
}
