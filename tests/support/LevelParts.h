#pragma once

// What the level loader fills: the tile map, the enemies, lifts and sceneries,
// and the landscape, held together for tests that load levels.

#include "world/Enemy.h"
#include "world/FileManager.h"
#include "world/Lift.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"

#include <list>
#include <vector>

namespace testsupport
{
struct LevelParts
{
    // A loader that fills these parts.
    FileManager Manager() { return FileManager(map, enemies, lifts, foreground, background, landscape); }

    Tilemap map;
    std::list<Enemy> enemies;
    std::vector<Lift> lifts;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    short landscape = -1;
};
}
