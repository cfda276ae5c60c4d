#pragma once

// The identifiers of every resource the game draws or plays. Their values are
// the resource manager's cache keys and, for sound effects, the audio
// manager's array indices, so they must not be renumbered. The fixed
// underlying type makes any int a valid value, so a value outside a table is
// rejected by the loading table instead of being undefined.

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

namespace SoundFX
{
// One-shot sound effects.
enum Type : int
{
    Jump = 0,
    Trampoline = 1,
    Spawn = 2,
    Warp = 3,
    Hurt = 4,
    Die = 5,
    Item = 6,
    Coin = 7,
    Energy = 8,
    Life = 9,
    Checkpoint = 10,
    Switch = 11,
    Rocket = 12,
    RollingBomb = 13,
    Mine = 14,
    Arrow = 15,
    Fireball = 16,
    Darkball = 17,
    Ufo = 18,
    Faller = 19,
    Explosion = 20,
    HeavyExpl = 21,
    Block = 22,
    Enemy = 23
};
constexpr unsigned Count = 24;
}

namespace LoopedSoundFX
{
// Repeating effects. The numbering goes on from SoundFX, so both kinds share
// one range of sound-buffer keys.
enum Type : int
{
    Jetpack = 24,
    Lava = 25
};
constexpr unsigned First = 24;
constexpr unsigned Count = 2;
}

namespace Music
{
// Ogg Vorbis tracks.
enum Type : int
{
    Forest1 = 0,
    Forest2 = 1,
    Forest3 = 2,
    Forest4 = 3,
    Volcano1 = 4,
    Volcano2 = 5,
    Volcano3 = 6,
    Volcano4 = 7,
    Lab1 = 8,
    Lab2 = 9,
    Lab3 = 10,
    Lab4 = 11,
    Invulnerability = 12,
    TimeDistortion = 13,
    Jetpack = 14,
    EndOfLevel = 15,
    GameOver = 16,
    Victory = 17,
    Menu = 18,
    // No track: never loaded.
    None = 19
};
constexpr unsigned Count = 19;
}
