/*
 * Fills the constant tables that give the world's effects their looks: particle motion and
 * colours, text colours, item pickup effects and landscape clear colours. The tables hold no
 * logic; a row is found purely by its position, so its place must match the value of the
 * enumerator that indexes it. The names at the ends of the rows are only comments, and the
 * compiler does not check them against the enums.
 */
#include "media/GraphicData.h"

// All four tables live in this one file, so that they are built in the order
// in which they are defined.

ParticleData::ParticleData(int lifetime, sf::Color start, sf::Color end, sf::Vector2f acceleration)
    : lifetime(lifetime), start(start), end(end), acceleration(acceleration)
{
}

namespace
{
// Builds a row whose acceleration is vertical only. In SFML y grows downwards, so a positive value
// pulls particles down and a negative one lifts them: 0.1 over 70 frames adds 7 pixels per frame
// downwards, -0.08 over 40 frames adds 3.2 upwards.
ParticleData Row(int lifetime, sf::Color start, sf::Color end, float accelerationY)
{
    return ParticleData(lifetime, start, end, sf::Vector2f(0.f, accelerationY));
}

using C = sf::Color;
}

namespace GraphicData
{
// A new particle type needs its row at the same position as its enumerator. ParticleData has no
// default constructor, so a missing row fails to compile, but two swapped rows go unnoticed. An
// end alpha of 0 makes a particle fade out; TimeDistortionSuit runs the other way, from alpha 0 to
// 255.
const std::array<ParticleData, Particle::Count> Particles = {{
    Row(50, C(0, 160, 100, 255), C(0, 100, 255, 0), 0.f),       // Respawn
    Row(10, C(0, 0, 150, 255), C(0, 100, 200, 255), 0.f),       // Teleport
    Row(40, C(255, 255, 0, 255), C(255, 255, 255, 0), 0.f),     // JetpackFlame
    Row(20, C(0, 150, 0, 255), C(0, 0, 0, 0), 0.3f),            // TitanSuit
    Row(10, C(0, 0, 200, 0), C(0, 0, 200, 255), 0.f),           // TimeDistortionSuit
    Row(35, C(255, 255, 0, 255), C(0, 0, 0, 0), 0.f),           // RocketTrail
    Row(35, C(50, 50, 150, 255), C(0, 0, 0, 0), 0.02f),         // RollingBombTrail
    Row(20, C(255, 210, 0, 255), C(100, 80, 0, 0), 0.03f),      // Coin
    Row(20, C(255, 0, 130, 255), C(100, 0, 50, 0), 0.03f),      // Life
    Row(20, C(0, 130, 90, 255), C(0, 112, 25, 0), 0.03f),       // Energy
    Row(20, C(255, 0, 130, 255), C(100, 0, 50, 0), 0.03f),      // Ammo
    Row(20, C(255, 0, 130, 255), C(100, 0, 50, 0), 0.03f),      // JetpackSuit
    Row(70, C(255, 255, 0, 255), C(255, 0, 0, 0), 0.1f),        // Explosion
    Row(40, C(0, 150, 0, 255), C(250, 250, 0, 0), -0.08f),      // LiftBackAndForth
    Row(40, C(0, 150, 250, 255), C(250, 250, 0, 0), -0.08f),    // LiftLooping
    Row(40, C(0, 0, 250, 255), C(250, 250, 0, 0), -0.08f),      // LiftOneWay
    Row(40, C(140, 0, 240, 255), C(250, 250, 0, 0), -0.08f),    // LiftStatic
    Row(70, C(0, 200, 0, 255), C(0, 0, 0, 0), 0.1f),            // TitanBlockDebris
    Row(70, C(0, 0, 255, 255), C(0, 0, 0, 0), 0.1f),            // TimeDistortionBlockDebris
    Row(70, C(255, 0, 0, 255), C(0, 0, 0, 0), 0.1f),            // JetpackBlockDebris
    Row(70, C(255, 255, 0, 255), C(0, 0, 0, 0), 0.1f),          // ItemBlockDebris
    Row(70, C(200, 200, 200, 255), C(0, 0, 0, 0), 0.1f),        // Debris (grey chosen at spawn)
    Row(60, C(255, 255, 0, 255), C(255, 0, 0, 0), 0.02f),       // FireballTrail
    Row(60, C(180, 255, 0, 255), C(0, 0, 0, 0), 0.02f),         // Darkball
    Row(60, C(45, 196, 199, 255), C(0, 0, 0, 0), 0.02f),        // BouncingDarkball
    Row(20, C(25, 140, 150, 255), C(100, 100, 100, 0), 0.f),    // UfoDrop
    Row(20, C(225, 20, 30, 255), C(100, 100, 100, 0), 0.f),     // UfoDrop2
    Row(20, C(70, 40, 30, 255), C(70, 40, 30, 0), 0.f),         // FallingObjDebris
    Row(50, C(100, 100, 100, 255), C(255, 255, 255, 0), 0.f),   // AcidDust
}};

// Three-argument colours are opaque. Unlike the particle table, this one still compiles with a row
// missing: the last entries would become opaque black.
const std::array<sf::Color, FloatingText::Count> FloatingTextColors = {{
    C(255, 0, 130),   // Life
    C(30, 170, 130),  // Energy
    C(50, 130, 220),  // Ammo
    C(0, 200, 0),     // TitanSuit
    C(0, 0, 255),     // TimeDistortionSuit
    C(255, 0, 0),     // JetpackSuit
    C(200, 255, 255), // Score
}};
}

// One row per item type: particle, text colour, text. The first row has a null text, so code that
// reads this table must test for null before making a string of it.
const std::array<ItemEffectType, NbItemTypes> ItemEffectData = {{
    {Particle::Coin, FloatingText::Ammo, nullptr},
    {Particle::Life, FloatingText::Life, "+1 Life"},
    {Particle::Energy, FloatingText::Energy, "+1 Energy"},
    {Particle::Ammo, FloatingText::Ammo, "Rocket"},
    {Particle::Ammo, FloatingText::Ammo, "Rolling Bomb"},
    {Particle::Ammo, FloatingText::Ammo, "Mine"},
    {Particle::Ammo, FloatingText::Ammo, "3 Rockets"},
    {Particle::Ammo, FloatingText::Ammo, "3 Rolling Bombs"},
    {Particle::Ammo, FloatingText::Ammo, "3 Mines"},
    {Particle::TitanSuit, FloatingText::TitanSuit, "Titan Suit"},
    {Particle::TimeDistortionSuit, FloatingText::TimeDistortionSuit, "Time Distortion Suit"},
    {Particle::JetpackSuit, FloatingText::JetpackSuit, "Jetpack Suit"},
}};

// GraphicManager reads this with the landscape number, which its SetLandscape keeps within the
// table.
const std::array<sf::Color, NbLandscapes> LandscapeColors = {{
    C(150, 180, 250),
    C(120, 90, 80),
    C(60, 100, 70),
}};
