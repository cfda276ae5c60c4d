#pragma once

#include "gwix/MovementDescription.h"
#include "gwix/Particle.h"
#include "gwix/SourceRect.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace gwix
{
// Many short-lived textured squares that move, spin and fade, drawn with
// fixed-function OpenGL into a render window in the window's current view, with
// normal or additive (glow) blending. The window is not owned; it and its OpenGL
// context must outlive the system, which owns one OpenGL texture of its picture.
class ParticleSystem
{
public:
    // The picture is the rectangle of the image, or the whole image when the
    // rectangle's width and height are both 0. A particle size of (0, 0) means
    // the picture's size.
    ParticleSystem(sf::RenderWindow& window, const sf::Image& image, const sf::IntRect& textureRect,
                   sf::Vector2f particleSize, bool glow);
    ParticleSystem(sf::RenderWindow& window, const SourceRect& source, sf::Vector2f particleSize, bool glow);
    ~ParticleSystem();

    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Moving hands the texture over; the moved-from system is left empty.
    ParticleSystem(ParticleSystem&& other);
    ParticleSystem& operator=(ParticleSystem&& other);

    // A lifetime of 0 steps is refused: such a particle would never be seen.
    void AddParticle(unsigned int lifetime, const sf::Color& start, const sf::Color& end,
                     const TranslationUnit& translation, const RotationUnit& rotation);
    void AddParticle(unsigned int lifetime, const sf::Color& start, const sf::Color& end,
                     const sf::Vector2f& position, const sf::Vector2f& velocity, const sf::Vector2f& acceleration,
                     float rotation, float rotationSpeed, float rotationAcceleration);

    // Shifts every particle by the offset at the next Update. A later Move before
    // that update replaces the offset; it does not add to it.
    void Move(sf::Vector2f offset);

    // One step of every live particle; particles already dead are removed. The
    // order of the particles changes.
    void Update();

    // Draws every particle in the window's current view.
    void Draw() const;

    void Clear();
    std::size_t GetNbParticles() const;
    const std::vector<detail::Particle>& GetParticles() const;

    void SetGlow(bool glow);
    bool GetGlow() const;
    sf::RenderWindow& GetRenderWindow() const;
    sf::Vector2f GetParticleSize() const;
    const sf::Image& GetParticleImage() const;

    // Exchanges everything but the pending offsets.
    void Swap(ParticleSystem& other);

private:
    void Init();
    void DeleteTexture();

    std::vector<detail::Particle> mParticles;
    sf::RenderWindow* mWindow;
    std::unique_ptr<sf::Image> mImage;
    sf::Vector2f mHalfSize;
    unsigned int mTexture;
    bool mGlow;
    sf::Vector2f mOffset;
};

// A new system with the model's window, a copy of its whole picture, its particle
// size and blending, and no particles.
std::unique_ptr<ParticleSystem> CreateSimilarSystem(const ParticleSystem& model);
}
