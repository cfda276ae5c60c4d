#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <string>
#include <vector>

// Who made the game, in four categories under the heading, with a back button.
class CreditsMenu : public Surface
{
public:
    CreditsMenu() : CreditsMenu(GetGameMenuServices()) {}
    explicit CreditsMenu(MenuServices& services);

    SurfaceAction::Type Input() override;
    void Output() override;

    SurfaceAction::Type HandleEvent(const sf::Event& event);
    // Appends a heading and its body below the texts added so far.
    void AddCategory(const std::string& heading, const std::string& body);

    const std::vector<sf::Text>& GetTexts() const;
    const gwix::Button& GetBackButton() const;

private:
    MenuServices& services;
    gwix::Button backButton;
    Title title;
    std::vector<sf::Text> texts;
};

namespace CreditsMenuDetail
{
constexpr unsigned HeadingSize = 30;
constexpr unsigned BodySize = 20;
constexpr float FirstTop = 400.f;
constexpr float CategoryGap = 20.f;
constexpr float BodyGap = 5.f;
const sf::Color HeadingColor(30, 30, 30);
const sf::Color BodyColor(200, 200, 200);

// The four categories, heading and body each.
std::vector<std::pair<std::string, std::string>> Categories();
}
