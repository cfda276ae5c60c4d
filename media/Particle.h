#pragma once

// The kinds of particles the world emits; each indexes the particle table of
// the graphics data (lifetime, colours, acceleration).
namespace Particle
{
enum Type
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
