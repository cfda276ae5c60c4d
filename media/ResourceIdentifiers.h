#pragma once

// The identifiers of every resource the game draws or plays. Their values are
// the resource manager's cache keys, so they must not be renumbered. The fixed
// underlying type makes any int a valid value, so a value outside a table is
// rejected by the loading table instead of being undefined. The sounds and
// tracks are numbered with the rules' effects.

#include "world/EffectIdentifiers.h"

namespace Font
{
enum Type : int
{
    Main = 0
};
}

namespace Shader
{
// Fragment shaders.
enum Type : int
{
    BilinearTile = 0,
    HorizontalBlur = 1,
    VerticalBlur = 2
};
}

namespace SourceImage
{
// Textures; the three backgrounds are the only smoothed and repeated ones.
enum Type : int
{
    NormalTiles = 0,
    SpecialTiles = 1,
    Floor = 2,
    Background1 = 3,
    Background2 = 4,
    Background3 = 5,
    Player = 6,
    Object = 7,
    Item = 8,
    Scenery = 9,
    Menu = 10,
    Particles = 11,
    Victory = 12
};
constexpr unsigned Count = 13;
}
