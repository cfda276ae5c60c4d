#pragma once

#include "shell/ProfileManager.h"
#include "shell/Surface.h"
#include "shell/Title.h"
#include "world/GameEffects.h"
#include "world/GamePhase.h"
#include "world/GameRules.h"
#include "world/LevelStep.h"

#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <array>
#include <vector>

class AudioManager;
class Configurator;
class FileManager;
class GraphicManager;
class InputManager;

// The screen on which a level is played, and the demo level behind the menus.
// The rules of play (GameRules) run the world and the phases; this screen
// drives the level's step (LevelStep) once per logic step with the window's
// events and held keys, wraps it with the sound and graphics services, hands
// the rules' effects to the audio and graphic managers and the profiles, and
// draws the level.
class Game : public Surface, public GamePhaseKind, private GameEffects, private LevelStep::Driver
{
public:
    // The managers the screen works with; the master's own by default.
    struct Services
    {
        InputManager& input;
        GraphicManager& graphics;
        AudioManager& audio;
        ProfileManager& profiles;
    };

    // A real level (the current profile's level and player) or, with demo,
    // an empty demo game whose level comes through LoadLevel. Throws
    // ResourceException for a level that cannot be read and GameLogicError
    // for an inconsistent one.
    Game(const Configurator& config, bool demo);
    Game(const Configurator& config, bool demo, const Services& services);
    ~Game() override;

    SurfaceAction::Type Input() override;
    void Output() override;

    void LoadLevel(short area, short level, sf::Vector2f* centre);
    void SetupGraphicsAndAudio(bool demo);
    void TriggerAllEnemies();
    void InitializeLevelMusic(ProfileManager::LevelInfo level);
    void CheckLevelCorrectness() const;
    // Left from the level tools; always throws std::logic_error.
    void ResaveAllLevels(FileManager& files);

    SurfaceAction::Type HandleUserInput(std::array<bool, 5>& flags);
    // The action of one window event; SurfaceAction::None lets the next event be read.
    SurfaceAction::Type HandleEvent(const sf::Event& event, std::array<bool, 5>& flags);
    // True to ask for the pause.
    bool HandleCustomKey(sf::Keyboard::Key key, std::array<bool, 5>& flags);
    void RunGame(const std::array<bool, 5>& flags);
    void PauseGame();
    void ResumeGame();
    // Centres the view where it was when the game was paused.
    void RestoreGameView();
    // Whether the level is left with its profile handled.
    bool QuitGame(bool force);
    void DiscardProfileAchievements();
    void HandleAudio();
    void HandleGraphics();
    bool IsTimeDistorted() const;

    void OutputTiles();
    void OutputFloors();
    sf::Uint8 CalculateScreenDarkness();

    Phase GetPhase() const;
    GameRules& GetRules();
    const std::vector<Title>& GetDialogs() const;

private:
    // The level step's keys and services.
    bool ReadKeyEvents(GameRules::KeyFlags& flags) override;
    GameRules::HeldKeys GetHeldKeys() override;
    void AfterPhaseStep(Phase phase) override;
    bool IsHeld(int action) const;
    Title MakeDialog(const std::string& heading, const std::string& body, sf::Color colour) const;
    void BuildDialogs(const ProfileManager::LevelInfo& level);

    // The rules' effects.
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

    const Configurator& config;
    Services services;
    GameRules rules;
    LevelStep step;
    // What the events of the current step asked for.
    SurfaceAction::Type stepAction;
    // Started at construction: limits the level intro.
    sf::Clock clock;
    // 0 level title, 1 level completed, 2 game over.
    std::vector<Title> titles;
    // The view centre remembered when the game is paused.
    sf::Vector2f viewCentre;
};
