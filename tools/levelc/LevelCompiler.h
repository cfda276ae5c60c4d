#pragma once

#include <string>

struct CompileRequest
{
    std::string source;
    short area = 0;
    short level = 0;
    // Where "Lvl/Level A-L.txt" is written; empty: only check the level.
    std::string outputDir;
    // A schematic PNG to draw; empty: none.
    std::string picture;
    // False for a demo level behind the menus, which is never played.
    bool playable = true;
};

// Compiles a level source into its level file through the game's own writer,
// reads the file back through the game's loader as a last check, and draws the
// picture. Returns the path of the written file ("" when only checked). Throws
// std::runtime_error with a message for the user.
std::string CompileLevel(const CompileRequest& request);
