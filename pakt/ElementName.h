#pragma once

#include <string>

namespace pakt
{
// Whether an element name may be stored and extracted: it names a file below
// whatever folder it is extracted into and nothing else. Its parts are joined
// by "/"; no part is empty, "." or "..", and no backslash or zero byte occurs.
// The packer's manifest, adding and extracting all ask this one rule.
bool IsSafeElementName(const std::string& name);
}
