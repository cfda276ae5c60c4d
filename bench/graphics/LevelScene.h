#pragma once

// A shipped level on the level-play screen with the game's own managers, for
// the whole-frame benchmark and the picture check.

#include "media/AudioManager.h"
#include "media/GraphicManager.h"
#include "media/ResourceManager.h"
#include "media/VolumeSettings.h"
#include "shell/Configurator.h"
#include "shell/Game.h"
#include "shell/InputManager.h"
#include "shell/ProfileManager.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

#include <filesystem>
#include <memory>

namespace benchscene
{
// A private working folder whose "Data" links to the shipped archives of the
// folder the program starts in, so that the profiles written on the way leave
// the real ones alone. The program goes back and the folder goes at the end.
class WorkFolder
{
public:
    WorkFolder();
    ~WorkFolder();

private:
    std::filesystem::path start;
    std::filesystem::path folder;
};

class SilentVolumes : public VolumeSettings
{
public:
    unsigned GetMusicVolumeIndex() const override { return 0; }
    unsigned GetSoundVolumeIndex() const override { return 0; }
};

// The game's window, made as the game makes it from the default
// configuration (1024 by 768, antialiasing on, vertical sync mode).
class GameWindow
{
public:
    GameWindow();
    Configurator config;
};

// The managers in the game's window.
struct Managers
{
    Managers();
    ~Managers();

    WorkFolder folder;
    SilentVolumes volumes;
    GameWindow game;
    sf::RenderWindow& window;
    ResourceManager resources;
    GraphicManager graphics;
    AudioManager audio;
    InputManager input;
    ProfileManager profiles;
};

// Level area-number in play: the intro skipped, every enemy woken and the
// random numbers seeded, so that the same steps give the same frames.
class LevelScene
{
public:
    LevelScene(Managers& managers, unsigned short area, unsigned short level);

    // Logic steps, each followed by a drawn frame as in the game.
    void Step(int steps);
    // The camera put so that the world point lies at the screen's centre, as
    // far as the level's edges allow.
    void LookAt(sf::Vector2f point);
    // The level's size in pixels.
    sf::Vector2f GetLevelSize() const;
    // Explosions and sparks all over the screen.
    void AddBusyEffects();
    // One whole frame into the back buffer.
    void Draw();
    Game& GetGame();

private:
    Managers& managers;
    std::unique_ptr<Game> game;
};

// A picture of the check: a level after some steps, the camera on the player
// or at a fraction of the level's size, with or without a burst of effects.
struct SceneSpec
{
    const char* name;
    unsigned short area;
    unsigned short level;
    int steps;
    // Negative: the camera follows the player.
    float acrossX;
    float acrossY;
    bool busy;
};

// Forest, volcano and laboratory, and a busy frame with particles and glow.
extern const SceneSpec Scenes[5];

// The window's back buffer as it stands.
sf::Image ReadFrame(sf::RenderWindow& window);

// Builds the scene and draws its frame into the back buffer.
void DrawScene(Managers& managers, const SceneSpec& spec);
} // namespace benchscene
