#pragma once

#include "world/EffectIdentifiers.h"
#include "world/Item.h"
#include "world/Player.h"

#include <SFML/System/Vector2.hpp>
#include <string>

// The effects of the rules of play on everything outside the world: sounds,
// particles, texts, music and the profile. The world library knows neither
// the audio nor the graphics nor the profiles, so the rules name their effects
// here and the level-play screen hands them on to the managers; tests record
// them instead. The cues are numbered as the resource and particle tables
// are (world/EffectIdentifiers.h), so the screen passes them on unchanged.

namespace EffectControl
{
// The controls that collecting their item unlocks in the profile.
enum Type : int
{
    Rocket,
    RollingBomb,
    Mine,
    Jetpack
};
}

class GameEffects
{
public:
    virtual ~GameEffects() = default;

    // A position and velocity of (0,0) plays the sound at the listener.
    virtual void PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity) = 0;
    virtual void AddParticle(Particle::Type particle, sf::Vector2f position, sf::Vector2f velocity) = 0;
    // The rising score text with the points in decimal.
    virtual void AddScoreText(sf::Vector2f position, short points) = 0;
    // The particles (nbParticles of them) and the floating text that
    // collecting the item shows.
    virtual void ShowItemEffect(Item::ItemType item, unsigned nbParticles, sf::Vector2f position) = 0;
    virtual void RenewSignpostAdvice(sf::Vector2f position, const std::string& text) = 0;
    virtual void ClearGraphicEffects() = 0;

    // Plays the level's theme (or resumes the running track).
    virtual void PlayMusic() = 0;
    // The theme starts again from the beginning at its next play.
    virtual void RestartMusic() = 0;
    virtual void PlayTemporaryMusic(Music::Type track) = 0;

    virtual void UnlockControl(EffectControl::Type control) = 0;
    virtual void SaveProfiles() = 0;
    // The level is done: the profile takes the player's state and moves on to
    // the next level. True when that passed the last level; the campaign has
    // then ended, the profiles are saved and the highscores updated.
    virtual bool FinishLevel(const Player::PlayerState& state) = 0;
};
