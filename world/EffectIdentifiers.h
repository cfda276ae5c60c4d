#pragma once

// The numbering of the sounds, tracks and particles. The rules of play name
// their effects with these and the managers index their tables and caches with
// the same values, so a cue passes from the world to the media unchanged. The
// values are the resource manager's cache keys and, for sound effects, the
// audio manager's array indices, so they must not be renumbered. The fixed
// underlying type makes any int a valid value, so a value outside a table is
// rejected by the loading table instead of being undefined.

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

// The kinds of particles the world emits; each indexes the particle table of
// the graphics data (lifetime, colours, acceleration).
namespace Particle
{
enum Type : int
{
    Respawn = 0,
    Teleport = 1,
    JetpackFlame = 2,
    TitanSuit = 3,
    TimeDistortionSuit = 4,
    RocketTrail = 5,
    RollingBombTrail = 6,
    Coin = 7,
    Life = 8,
    Energy = 9,
    Ammo = 10,
    JetpackSuit = 11,
    Explosion = 12,
    LiftBackAndForth = 13,
    LiftLooping = 14,
    LiftOneWay = 15,
    LiftStatic = 16,
    TitanBlockDebris = 17,
    TimeDistortionBlockDebris = 18,
    JetpackBlockDebris = 19,
    ItemBlockDebris = 20,
    Debris = 21,
    FireballTrail = 22,
    Darkball = 23,
    BouncingDarkball = 24,
    UfoDrop = 25,
    UfoDrop2 = 26,
    FallingObjDebris = 27,
    AcidDust = 28
};
constexpr unsigned Count = 29;
}
