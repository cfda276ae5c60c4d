#pragma once

#include "tools/levelc/LevelSource.h"
#include "world/Enemy.h"
#include "world/Lift.h"
#include "world/Scenery.h"
#include "world/Tilemap.h"

#include <list>
#include <vector>

// The containers of one level, as the level loader fills them.
struct LevelContents
{
    Tilemap tilemap;
    std::list<Enemy> enemies;
    std::vector<Lift> lifts;
    std::vector<Scenery> foreground;
    std::vector<Scenery> background;
    // Where each background scenery shows when the camera looks at it (its
    // place in the source); the scenery itself keeps the place stored in the
    // file. Empty for a level read from its file.
    std::vector<sf::Vector2f> backgroundShown;
    short landscape = 0;
};

struct BuildOptions
{
    // A level to be played (not a demo level behind the menus): it must pass the
    // level screen's checks and the placement rules that keep it fair.
    bool playable = true;
};

// Builds the level's containers from its source with the game's own classes.
// Refuses, naming the source line, everything the level loader refuses, and
// for a playable level also what the level screen refuses and what would
// leave the player stuck. Throws LevelSourceError.
void BuildLevel(const LevelSource& source, LevelContents& level, const BuildOptions& options);
