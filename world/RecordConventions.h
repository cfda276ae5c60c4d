#pragma once

#include "ruk/formatter.h"
#include "ruk/token_container.h"

#include <string>

// What all of the game's record files share: one formatter, the running
// checksum that guards level, profile and highscore files against editing,
// and the name by which a level is known in file names and messages.

// The library's default markers with "; " as the separator. Every reader and
// writer of the game's record files takes a copy of it.
ruk::formatter CreateFormatter();

// Folds one data record into the running checksum: the CRC-32 of the low 32
// bits of running (least significant byte first) followed by the token texts
// back to back. Markers and separators take no part, so the tokens a and bc
// fold like the single token abc.
void Hash(unsigned long& running, const ruk::token_container& tokens);

// "area-level", as 2-3.
std::string GetLevelName(short area, short level);
