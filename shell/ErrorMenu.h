#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <string>

// Shows the description of an error that ended a screen, with the way back to
// the main menu, or only the way out when the error cannot be repaired.
class ErrorMenu : public Surface
{
public:
    ErrorMenu(bool fatal, const std::string& description) : ErrorMenu(GetGameMenuServices(), fatal, description) {}
    // Resets the view, so the screen is drawn in plain screen coordinates.
    ErrorMenu(MenuServices& services, bool fatal, const std::string& description);

    SurfaceAction::Type Input() override;
    void Output() override;

    // Presses of any mouse button are tested at the current mouse position.
    SurfaceAction::Type HandleEvent(const sf::Event& event);

    const gwix::Button& GetButton() const;
    const sf::Text& GetMessage() const;

private:
    MenuServices& services;
    bool fatal;
    gwix::Button button;
    sf::Text message;
    Title title;
};

namespace ErrorMenuDetail
{
constexpr unsigned MessageSize = 24;
constexpr float MessageY = 340.f;
std::string MessageText(bool fatal, const std::string& description);
}
