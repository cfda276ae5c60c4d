#pragma once

#include "shell/Buttons.h"
#include "shell/ConfigSettings.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Window/Event.hpp>

#include <memory>

// What the pause menu needs of the level parked under it.
class PausedLevel
{
public:
    virtual ~PausedLevel() = default;
    // Makes current the view the level was drawn with when it was paused.
    virtual void RestoreGameView() = 0;
    // Leaves the level; true also ends the profile's campaign and saves.
    virtual void QuitGame(bool closing) = 0;
    // The level's full drawing, frozen.
    virtual void Output() = 0;
};

// The pause menu's view of a level type that has these three operations.
template <typename Level>
class PausedLevelOf : public PausedLevel
{
public:
    explicit PausedLevelOf(Level& level) : level(level) {}
    void RestoreGameView() override { level.RestoreGameView(); }
    void QuitGame(bool closing) override { level.QuitGame(closing); }
    void Output() override { level.Output(); }

private:
    Level& level;
};

// Shown over the paused level: resume, options, or leave the level.
class PauseMenu : public Surface
{
public:
    // On the game's services, over the parked level (the level-play screen).
    template <typename Level>
    PauseMenu(Level& game, const ConfigSettings& configuration)
        : PauseMenu(GetGameMenuServices(), std::make_unique<PausedLevelOf<Level>>(game), configuration)
    {
    }
    PauseMenu(MenuServices& services, PausedLevel& level, const ConfigSettings& configuration);
    PauseMenu(MenuServices& services, std::unique_ptr<PausedLevel> level, const ConfigSettings& configuration);

    SurfaceAction::Type Input() override;
    void Output() override;

    // The action of one window event; presses are tested at the current mouse position.
    SurfaceAction::Type HandleEvent(const sf::Event& event);
    SurfaceAction::Type OnPress(sf::Vector2f point);

    const gwix::Button& GetResumeButton() const;
    const gwix::Button& GetLeaveButton() const;
    const gwix::Button& GetOptionsButton() const;

private:
    MenuServices& services;
    gwix::Button resumeButton;
    gwix::Button leaveButton;
    gwix::Button optionsButton;
    Title title;
    // Set when the menu made its own view of the level.
    std::unique_ptr<PausedLevel> ownedLevel;
    PausedLevel& level;
    const ConfigSettings& configuration;
};
