#pragma once

#include "tools/pakt-tool/PackerOptions.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One file to pack: its path and its element name.
using PackEntry = std::pair<std::string, std::string>;

// The files of the sources and manifests, sorted by element name so that the
// same inputs always give the same archive. Refuses two files of one name.
std::vector<PackEntry> CollectPackEntries(const PackerOptions& options);

// Carries out the command; listings go to out.
void RunPacker(const PackerOptions& options, std::ostream& out);
