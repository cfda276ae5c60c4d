/*
 * Shows a closing message built once, from the profile's name and score at construction, so later
 * profile changes do not reach it. Each Input moves the title one step and then hands the window
 * events to HandleEvent, which either quits, opens the highscores or stays. Output draws the
 * picture first, because it would cover the button and the title.
 */
#include "shell/VictoryMenu.h"

#include "shell/ProfileManager.h"

std::string VictoryMenuDetail::VictoryText(const std::string& name, long score)
{
    return "Congratulations, " + name + "!\nYour final score: " + std::to_string(score) + "\n\nThanks for playing!";
}

namespace
{
sf::String FromUtf8(const std::string& text)
{
    // Building an sf::String straight from a std::string would decode it by the locale; here a
    // letter stored as two UTF-8 bytes becomes one character.
    return sf::String::fromUtf8(text.begin(), text.end());
}
}

VictoryMenu::VictoryMenu(MenuServices& services, const mirel::BigTexture& texture)
    : services(services),
      title(Title::Menu, "You made it!",
            FromUtf8(VictoryMenuDetail::VictoryText(services.GetProfileMgr().GetName(),
                                                    services.GetProfileMgr().GetPlayerState().score)),
            TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(), services.GetScreenWidth()),
      highscoreButton(CreateButton(services.GetMenuTexture(), Buttons::Highscore, 4, 20)),
      picture(texture)
{
    // Shifts the whole title when drawn, so the sign swings around y 70 instead of 180.
    title.SetOverallOffset(sf::Vector2f(0.f, -110.f));
    // Moves the body 290 left of the heading's centre and 265 further down, from the first Input
    // on.
    title.SetBodyOffset(sf::Vector2f(-290.f, 265.f));
    picture.setPosition(0.f, 0.f);
    services.StartVictoryMusic();
}

VictoryMenu::~VictoryMenu()
{
    // ScreenSlots::Begin destroys this menu before Complete builds the highscore screen, so the
    // stop comes ahead of whatever that screen starts.
    services.StopMusic();
}

SurfaceAction::Type VictoryMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type VictoryMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    if (event.type == sf::Event::MouseButtonPressed && highscoreButton.IsClicked(true, services.GetMousePosition()))
        return SurfaceAction::ShowHighscore;
    return SurfaceAction::None;
}

const Title& VictoryMenu::GetTitle() const
{
    return title;
}

const gwix::Button& VictoryMenu::GetHighscoreButton() const
{
    return highscoreButton;
}

void VictoryMenu::Output()
{
    services.PrepareScreenView();
    services.DrawNative(picture);
    services.Draw(highscoreButton);
    services.Draw(title, 255);
}
