/*
 * Turns window events over a parked level into the next step: resume, options, level selection or
 * quitting. Input passes events to HandleEvent, which sends mouse presses on to OnPress, and the
 * resulting action is handed back to the caller, who switches screens. The level is told through
 * QuitGame before an action that leaves it is returned; resuming and opening the options do not
 * touch it.
 */
#include "shell/PauseMenu.h"

PauseMenu::PauseMenu(MenuServices& services, std::unique_ptr<PausedLevel> owned,
                     const ConfigSettings& configuration)
    : PauseMenu(services, *owned, configuration)
{
    // The delegated constructor has already bound level to *owned. Moving the pointer changes the
    // owner, not the address of the object, so the reference stays valid as long as the menu
    // lives.
    ownedLevel = std::move(owned);
}

PauseMenu::PauseMenu(MenuServices& services, PausedLevel& level, const ConfigSettings& configuration)
    : services(services),
      resumeButton(CreateButton(services.GetMenuTexture(), Buttons::Resume, 12, 12)),
      leaveButton(CreateButton(services.GetMenuTexture(), Buttons::LeaveLevel, 16, 10)),
      optionsButton(CreateButton(services.GetMenuTexture(), Buttons::Options, 9, 10)),
      title(Title::Menu, "Pause", "", TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(),
            services.GetScreenWidth()),
      level(level),
      configuration(configuration)
{
    services.ShowMouse(true);
    level.RestoreGameView();
}

SurfaceAction::Type PauseMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type PauseMenu::HandleEvent(const sf::Event& event)
{
    switch (event.type)
    {
    case sf::Event::Closed:
        level.QuitGame(true);
        return SurfaceAction::QuitApplication;
    case sf::Event::MouseButtonPressed: return OnPress(services.GetMousePosition());
    case sf::Event::KeyPressed:
        if (configuration.GetActionForKey(event.key.code) == ConfigSettings::Actions::Pause)
            return SurfaceAction::ResumeGame;
        return SurfaceAction::None;
    default: return SurfaceAction::None;
    }
}

SurfaceAction::Type PauseMenu::OnPress(sf::Vector2f point)
{
    if (resumeButton.IsClicked(true, point))
        return SurfaceAction::ResumeGame;
    if (optionsButton.IsClicked(true, point))
        return SurfaceAction::ShowGameOptions;
    if (leaveButton.IsClicked(true, point))
    {
        level.QuitGame(false);
        return SurfaceAction::ShowLevelSelection;
    }
    return SurfaceAction::None;
}

const gwix::Button& PauseMenu::GetResumeButton() const
{
    return resumeButton;
}

const gwix::Button& PauseMenu::GetLeaveButton() const
{
    return leaveButton;
}

const gwix::Button& PauseMenu::GetOptionsButton() const
{
    return optionsButton;
}

void PauseMenu::Output()
{
    // The frozen level is drawn first so that the menu lies on top of it. The view is switched in
    // between, before the buttons and the title are drawn.
    level.Output();
    services.PrepareScreenView();
    services.Draw(resumeButton);
    services.Draw(leaveButton);
    services.Draw(optionsButton);
    services.Draw(title, 255);
}
