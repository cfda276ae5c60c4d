/*
 * Extends an SFML sound with a velocity that is added to its position at each ApplyMovement call.
 */
#include "media/MovableSound.h"

// The velocity starts at zero, as sf::Vector3f initialises itself to zeros.
MovableSound::MovableSound() = default;

// The sound refers to the buffer without copying it, so the buffer must outlive it.
MovableSound::MovableSound(const sf::SoundBuffer& buffer, bool loop, float pitch, float volume,
                           const sf::Vector3f& position, const sf::Vector3f& velocity)
    : sf::Sound(buffer), velocity(velocity)
{
    setLoop(loop);
    setPitch(pitch);
    setVolume(volume);
    setPosition(position);
}

MovableSound::MovableSound(const sf::Sound& sound, const sf::Vector3f& velocity) : sf::Sound(sound), velocity(velocity)
{
}

MovableSound::MovableSound(const MovableSound& other) = default;
MovableSound& MovableSound::operator=(const MovableSound& other) = default;
MovableSound::~MovableSound() = default;

void MovableSound::SetVelocity(float x, float y, float z)
{
    velocity = sf::Vector3f(x, y, z);
}

void MovableSound::SetVelocity(const sf::Vector3f& newVelocity)
{
    velocity = newVelocity;
}

const sf::Vector3f& MovableSound::GetVelocity() const
{
    return velocity;
}

// From x = 10 with a velocity of 2, two calls lead to x = 14.
void MovableSound::ApplyMovement()
{
    setPosition(getPosition() + velocity);
}
