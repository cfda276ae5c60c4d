#pragma once

#include <string>

// The level files: where a level lives in the level archive and on disk.
class FileManager
{
public:
    // "Lvl/Level " + area-level + ".txt": the element name in the level
    // archive and the path of a saved level.
    static std::string GetFileName(short area, short level);
};
