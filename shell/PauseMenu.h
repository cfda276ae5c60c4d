#pragma once

#include "shell/Buttons.h"
#include "shell/ConfigSettings.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Window/Event.hpp>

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

// Shown over the paused level: resume, options, or leave the level.
class PauseMenu : public Surface
{
public:
    PauseMenu(MenuServices& services, PausedLevel& level, const ConfigSettings& configuration);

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
    PausedLevel& level;
    const ConfigSettings& configuration;
};
