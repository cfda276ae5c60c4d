/*
 * Puts an error description on a screen with one button, and lets the fatal flag decide where that
 * button leads. The flag picks the last line of the message, the kind of button and the action of
 * a press, so the three agree. The text is composed and placed once in the constructor; Input then
 * feeds events to HandleEvent, and Output clears the background before it draws.
 */
#include "shell/ErrorMenu.h"

std::string ErrorMenuDetail::MessageText(bool fatal, const std::string& description)
{
    return "An error occurred:\n\n   " + description + "\n\n" +
           (fatal ? "The problem cannot be fixed." : "Back to main menu.");
}

ErrorMenu::ErrorMenu(MenuServices& services, bool fatal, const std::string& description)
    : services(services),
      fatal(fatal),
      button(CreateButton(services.GetMenuTexture(), fatal ? Buttons::Quit : Buttons::Back, 12, 9)),
      message("", services.GetFont(),
              ErrorMenuDetail::MessageSize),
      title(Title::Menu, "Error handling", "", TitleDetail::MenuColour, services.GetFont(),
            services.GetMenuTexture(), services.GetScreenWidth())
{
    const std::string text = ErrorMenuDetail::MessageText(fatal, description);
    // Decoded as UTF-8 explicitly, since a plain std::string would be converted by the locale and
    // could garble letters beyond ASCII.
    message.setString(sf::String::fromUtf8(text.begin(), text.end()));
    // The alignment depends on the size of the text, so the string has to be set first.
    gwix::AlignCenter(message);
    message.setPosition(services.GetScreenWidth() / 2.f, ErrorMenuDetail::MessageY);
    services.ResetView();
}

SurfaceAction::Type ErrorMenu::Input()
{
    title.Update();
    return HandleMenuEvents(services, [this](const sf::Event& event) { return HandleEvent(event); });
}

SurfaceAction::Type ErrorMenu::HandleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        return SurfaceAction::QuitApplication;
    if (event.type == sf::Event::MouseButtonPressed && button.IsClicked(true, services.GetMousePosition()))
        return fatal ? SurfaceAction::QuitApplication : SurfaceAction::ShowMainMenu;
    return SurfaceAction::None;
}

const gwix::Button& ErrorMenu::GetButton() const
{
    return button;
}

const sf::Text& ErrorMenu::GetMessage() const
{
    return message;
}

void ErrorMenu::Output()
{
    // No demo level plays behind this screen.
    services.ClearToMenuColor();
    services.Draw(button);
    services.Draw(title, 255);
    services.DrawNative(message);
}
