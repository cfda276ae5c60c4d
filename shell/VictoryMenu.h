#pragma once

#include "shell/Buttons.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include "mirel/BigSprite.h"

#include <SFML/Window/Event.hpp>

#include <string>

class ResourceManager;

// Shown after the campaign's last level: congratulations and the final score
// over a full-screen picture, with the victory music, leading to the highscores.
class VictoryMenu : public Surface
{
public:
    // On the game's services, with the picture from the resources.
    explicit VictoryMenu(ResourceManager& resources);
    // Starts the victory music.
    VictoryMenu(MenuServices& services, const mirel::BigTexture& picture);
    // Stops the victory music.
    ~VictoryMenu() override;

    SurfaceAction::Type Input() override;
    void Output() override;

    // Presses of any mouse button are tested at the current mouse position.
    SurfaceAction::Type HandleEvent(const sf::Event& event);

    const Title& GetTitle() const;
    const gwix::Button& GetHighscoreButton() const;

private:
    MenuServices& services;
    Title title;
    gwix::Button highscoreButton;
    mirel::BigSprite picture;
};

namespace VictoryMenuDetail
{
std::string VictoryText(const std::string& name, long score);
}
