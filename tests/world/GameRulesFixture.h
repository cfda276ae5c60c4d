#pragma once

// A level in play without window, audio or files: the rules of play over a
// tile map drawn as ASCII art, with every effect recorded.

#include "world/GameEffects.h"
#include "world/GameRules.h"

#include <map>
#include <string>
#include <vector>

namespace rulesfixture
{
struct RecordedSound
{
    SoundFX::Type sound;
    sf::Vector2f position;
    sf::Vector2f velocity;
};

struct RecordedParticle
{
    Particle::Type type;
    sf::Vector2f position;
    sf::Vector2f velocity;
};

struct RecordedItemEffect
{
    Item::ItemType item;
    unsigned nbParticles;
};

class RecordingEffects : public GameEffects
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

    int CountSounds(SoundFX::Type sound) const;
    int CountParticles(Particle::Type type) const;
    // Mean speed of the particles of a type.
    sf::Vector2f MeanParticleSpeed(Particle::Type type) const;
    void Clear();

    std::vector<RecordedSound> sounds;
    std::vector<RecordedParticle> particles;
    std::vector<short> scoreTexts;
    std::vector<RecordedItemEffect> itemEffects;
    std::vector<std::string> signposts;
    // Music and profile calls in their order, as words: "play", "restart",
    // "temporary 16", "unlock 0", "save", "finish".
    std::vector<std::string> calls;
    int clears = 0;
    // What FinishLevel answers: the last level was passed.
    bool lastLevel = false;
    Player::PlayerState finishedState;
};

// Extra legend of the rules tests, on top of the world fixture's:
//   'A' active checkpoint   'k' checkpoint   'F' level-end flag   't' teleporter
//   's' switch   'p' pressed switch   'n' switch block on   'x' switch block off
//   'T' trampoline   'b' bomb   'm' moving spikes   '^' spikes   'i' item block
//   'S' Titan block   'D' time distortion block   'J' jetpack block   'g' signpost
//   'L' lava
const std::map<char, Tile::TileType>& RulesLegend();

GameRules::HeldKeys HoldRight();
GameRules::HeldKeys HoldLeft();
GameRules::KeyFlags Press(GameRules::KeyFlag flag);

class Level
{
public:
    explicit Level(const std::vector<std::string>& picture,
                   const Player::PlayerState& state = Player::PlayerState());

    // One logic step: the counter, then the phase's step.
    void Step(const GameRules::KeyFlags& flags = {}, const GameRules::HeldKeys& held = {});
    void Steps(int count, const GameRules::HeldKeys& held = {});
    // Intro cut short, spawn at the active checkpoint, fade-in: then running.
    void Start();
    // Walks right until the player's centre reaches x or the condition holds;
    // false when neither happened within the steps.
    bool WalkRightUntil(float x, int maxSteps = 200);
    template <typename Condition>
    bool WalkRightUntil(Condition condition, int maxSteps = 200)
    {
        for (int i = 0; i < maxSteps; ++i)
        {
            Step({}, HoldRight());
            if (condition())
                return true;
        }
        return false;
    }
    // Past the protection after a spawn.
    void WaitUntilVulnerable();
    // An enemy woken by the rules and born, standing where it was put.
    Enemy& AddLivingEnemy(int kind, sf::Vector2f position, bool looksRight = true);

    Player& player() { return *rules.GetPlayer(); }
    Tilemap& map() { return rules.GetGameState().tilemap; }
    GameState& world() { return rules.GetGameState(); }

    RecordingEffects effects;
    GameRules rules;
};

} // namespace rulesfixture
