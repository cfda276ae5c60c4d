#pragma once

// The levels the game ships, read through the game's own loader from the
// level archive of a Data folder that the build laid out: the six demo levels
// of area 0 and the twelve campaign levels.

#include "support/LevelParts.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{
struct LevelNumber
{
    short area;
    short level;

    std::string Name() const { return std::to_string(area) + "-" + std::to_string(level); }
};

inline std::vector<LevelNumber> ShippedLevelNumbers(bool withDemos = true)
{
    std::vector<LevelNumber> levels;
    if (withDemos)
        for (short level = 1; level <= 6; ++level)
            levels.push_back({0, level});
    for (short area = 1; area <= 3; ++area)
        for (short level = 1; level <= 4; ++level)
            levels.push_back({area, level});
    return levels;
}

struct ShippedLevel : LevelParts
{
    LevelNumber number;
};

// Loads one level as the game does; the loader reads "Data/Levels.qrn" from
// the working folder, so the parent of dataFolder is entered meanwhile.
inline void LoadShippedLevel(const std::string& dataFolder, ShippedLevel& into)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(dataFolder).parent_path());
    try
    {
        into.Manager().LoadMap(into.number.area, into.number.level);
    }
    catch (...)
    {
        std::filesystem::current_path(previous);
        throw;
    }
    std::filesystem::current_path(previous);
}

// Calls visit(level) for every shipped level, loaded afresh.
template <typename Visit>
void ForEachShippedLevel(const std::string& dataFolder, Visit visit, bool withDemos = true)
{
    for (const LevelNumber& number : ShippedLevelNumbers(withDemos))
    {
        ShippedLevel level;
        level.number = number;
        LoadShippedLevel(dataFolder, level);
        visit(static_cast<const ShippedLevel&>(level));
    }
}
}
