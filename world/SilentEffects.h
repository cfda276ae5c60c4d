#pragma once

#include "world/GameEffects.h"

// Effects that go nowhere, for running the rules without a level-play screen:
// checking and measuring levels. FinishLevel reports that the campaign goes on.
class SilentEffects : public GameEffects
{
public:
    void PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity) override;
    void AddParticle(Particle::Type particle, sf::Vector2f position, sf::Vector2f velocity) override;
    void AddScoreText(sf::Vector2f position, short points) override;
    void ShowItemEffect(Item::ItemType item, unsigned nbParticles, sf::Vector2f position) override;
    void RenewSignpostAdvice(sf::Vector2f position, const std::string& text) override;
    void ClearGraphicEffects() override;
    void PlayMusic() override;
    void RestartMusic() override;
    void PlayTemporaryMusic(Music::Type track) override;
    void UnlockControl(EffectControl::Type control) override;
    void SaveProfiles() override;
    bool FinishLevel(const Player::PlayerState& state) override;
};
