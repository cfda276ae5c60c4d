#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>
#include <SFML/Window/Event.hpp>

#include <cstddef>
#include <functional>
#include <string>

// Shows the description of an error that ended a screen, with the way back to
// the main menu, or only the way out when the error cannot be repaired. The
// message stands below the button, wrapped to the screen and made smaller
// when it is long, so the button never covers it.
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
    void LayOutMessage(const std::string& description);

    MenuServices& services;
    bool fatal;
    gwix::Button button;
    sf::Text message;
    Title title;
};

namespace ErrorMenuDetail
{
constexpr unsigned MessageSize = 24;
// A message too tall for its place is set smaller, down to this size.
constexpr unsigned SmallestMessageSize = 14;
// The message's place: from this far below the button down to the screen's
// margin, between the side margins.
constexpr float MessageGap = 24.f;
constexpr float ScreenMargin = 24.f;
// Longer descriptions are cut on the screen; the log holds them whole.
constexpr std::size_t MaxShownDescription = 1000;
extern const char* const CutMark;

std::string MessageText(bool fatal, const std::string& description);
sf::FloatRect MessageArea(const sf::FloatRect& button, sf::Vector2f screen);
// Breaks every line of the text where it would no longer fit: at the last
// blank that has a word before it, else inside the word. The blank at a
// break is dropped; the text's own line breaks stay.
sf::String WrapLines(const sf::String& text, const std::function<bool(const sf::String&)>& fits);
}
