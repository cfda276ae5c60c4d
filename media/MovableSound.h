#pragma once

#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Vector3.hpp>

// A sound that moves while it plays, by its velocity in pixels per logic frame.
class MovableSound : public sf::Sound
{
public:
    MovableSound();
    MovableSound(const sf::SoundBuffer& buffer, bool loop, float pitch, float volume, const sf::Vector3f& position,
                 const sf::Vector3f& velocity);
    MovableSound(const sf::Sound& sound, const sf::Vector3f& velocity);
    MovableSound(const MovableSound& other);
    MovableSound& operator=(const MovableSound& other);
    ~MovableSound() override;

    void SetVelocity(float x, float y, float z);
    void SetVelocity(const sf::Vector3f& newVelocity);
    const sf::Vector3f& GetVelocity() const;

    // One logic frame of movement.
    void ApplyMovement();

private:
    sf::Vector3f velocity;
};
