#pragma once

#include "world/Item.h"
#include "world/Player.h"

#include <SFML/System/Vector2.hpp>
#include <string>

// The effects of the rules of play on everything outside the world: sounds,
// particles, texts, music and the profile. The world library knows neither
// the audio nor the graphics nor the profiles, so the rules name their effects
// here and the level-play screen hands them on to the managers; tests record
// them instead.
//
// The numbers of the cues are those of the resource and particle tables, so
// the screen passes them on unchanged.

namespace EffectSound
{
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
}

namespace EffectParticle
{
// The particle kinds the rules emit themselves.
enum Type : int
{
    Respawn = 0,
    Explosion = 12,
    TitanBlockDebris = 17,
    TimeDistortionBlockDebris = 18,
    JetpackBlockDebris = 19,
    ItemBlockDebris = 20,
    Debris = 21,
    Darkball = 23,
    BouncingDarkball = 24,
    UfoDrop = 25,
    UfoDrop2 = 26,
    FallingObjDebris = 27,
    AcidDust = 28
};
}

namespace EffectMusic
{
// The temporary tracks the rules start.
enum Type : int
{
    Invulnerability = 12,
    TimeDistortion = 13,
    Jetpack = 14,
    EndOfLevel = 15,
    GameOver = 16
};
}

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
    virtual void PlaySound(EffectSound::Type sound, sf::Vector2f position, sf::Vector2f velocity) = 0;
    virtual void AddParticle(EffectParticle::Type particle, sf::Vector2f position, sf::Vector2f velocity) = 0;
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
    virtual void PlayTemporaryMusic(EffectMusic::Type track) = 0;

    virtual void UnlockControl(EffectControl::Type control) = 0;
    virtual void SaveProfiles() = 0;
    // The level is done: the profile takes the player's state and moves on to
    // the next level. True when that passed the last level; the campaign has
    // then ended, the profiles are saved and the highscores updated.
    virtual bool FinishLevel(const Player::PlayerState& state) = 0;
};
