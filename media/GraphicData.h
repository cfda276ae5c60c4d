#pragma once

#include "media/FloatingText.h"
#include "media/ItemEffectData.h"
#include "media/Particle.h"
#include "world/Globals.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>

// How one kind of particle lives: its lifetime in frames, its colour at birth
// and at death, and its acceleration in pixels per frame per frame.
struct ParticleData
{
    ParticleData(int lifetime, sf::Color start, sf::Color end, sf::Vector2f acceleration);

    int lifetime;
    sf::Color start;
    sf::Color end;
    sf::Vector2f acceleration;
};

// The constant tables of the world's effects. They are filled before main
// runs, in the order of their declaration here, and never change.
namespace GraphicData
{
// Indexed by Particle::Type.
extern const std::array<ParticleData, Particle::Count> Particles;
// Indexed by FloatingText::Type.
extern const std::array<sf::Color, FloatingText::Count> FloatingTextColors;
}

// The clear colour of each landscape.
extern const std::array<sf::Color, NbLandscapes> LandscapeColors;
