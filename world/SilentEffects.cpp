/*
 * Implements the effects as empty bodies that ignore their arguments, so code written against
 * GameEffects can run with no sound, picture, music or saving.
 */
#include "world/SilentEffects.h"

void SilentEffects::PlaySound(SoundFX::Type, sf::Vector2f, sf::Vector2f) {}
void SilentEffects::AddParticle(Particle::Type, sf::Vector2f, sf::Vector2f) {}
void SilentEffects::AddScoreText(sf::Vector2f, short) {}
void SilentEffects::ShowItemEffect(Item::ItemType, unsigned, sf::Vector2f) {}
void SilentEffects::RenewSignpostAdvice(sf::Vector2f, const std::string&) {}
void SilentEffects::ClearGraphicEffects() {}
void SilentEffects::PlayMusic() {}
void SilentEffects::RestartMusic() {}
void SilentEffects::PlayTemporaryMusic(Music::Type) {}
void SilentEffects::UnlockControl(EffectControl::Type) {}
void SilentEffects::SaveProfiles() {}

bool SilentEffects::FinishLevel(const Player::PlayerState&)
{
    // The state handed in is dropped, so nothing of the finished level is kept here.
    return false;
}
