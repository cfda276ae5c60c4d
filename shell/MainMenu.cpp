/*
 * Turns presses on the five main menu buttons into the actions that open other screens or quit.
 * The constructor fills a map from button type to button; Input leads each press through
 * HandleEvent to OnLeftPress, which finds the button hit and asks ActionOf for its action. Nothing
 * here changes screens itself: the action is only returned.
 */
#include "shell/MainMenu.h"

namespace
{
SurfaceAction::Type ActionOf(Buttons::Type type)
{
    switch (type)
    {
    case Buttons::Play: return SurfaceAction::ShowProfileSelection;
    case Buttons::Credits: return SurfaceAction::ShowCredits;
    case Buttons::Options: return SurfaceAction::ShowOptions;
    case Buttons::Highscore: return SurfaceAction::ShowHighscore;
    case Buttons::Quit: return SurfaceAction::QuitApplication;
    // A button type without an entry above does nothing when pressed.
    default: return SurfaceAction::None;
    }
}
}

MainMenu::MainMenu(MenuServices& services)
    : services(services),
      title(Title::Menu, "", "", TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(),
            services.GetScreenWidth())
{
    AddButton(Buttons::Play, 12, 9);
    AddButton(Buttons::Credits, 7, 8);
    AddButton(Buttons::Options, 16, 12);
    AddButton(Buttons::Highscore, 20, 21);
    AddButton(Buttons::Quit, 7, 21);
}

void MainMenu::AddButton(Buttons::Type type, int x, int y)
{
    // The map holds one button per type; adding a type again keeps the first button.
    buttons.emplace(type, CreateButton(services.GetMenuTexture(), type, x, y));
}

SurfaceAction::Type MainMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type MainMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    // Uses the position stored with the press, so moving the mouse afterwards does not change what
    // was hit.
    if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left)
        return OnLeftPress(services.GetMousePosition(event.mouseButton.x, event.mouseButton.y));
    return SurfaceAction::None;
}

SurfaceAction::Type MainMenu::OnLeftPress(sf::Vector2f point) const
{
    // Runs in the order of the type values, so the lower type wins where buttons overlap.
    for (const auto& [type, button] : buttons)
        if (button.IsClicked(true, point))
            return ActionOf(type);
    return SurfaceAction::None;
}

const std::map<Buttons::Type, gwix::Button>& MainMenu::GetButtons() const
{
    return buttons;
}

void MainMenu::Output()
{
    for (auto& entry : buttons)
        services.Draw(entry.second);
    services.Draw(title, 255);
}
