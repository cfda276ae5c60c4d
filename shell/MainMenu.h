#pragma once

#include "shell/Buttons.h"
#include "shell/Surface.h"
#include "shell/MenuServices.h"
#include "shell/Title.h"

#include <SFML/Window/Event.hpp>

#include <map>

// The first screen: play, credits, options, highscores and quit.
class MainMenu : public Surface
{
public:
    // On the game's services.
    MainMenu() : MainMenu(GetGameMenuServices()) {}
    explicit MainMenu(MenuServices& services);

    SurfaceAction::Type Input() override;
    void Output() override;

    // The action of one window event; the press position goes through the view.
    SurfaceAction::Type HandleEvent(const sf::Event& event);
    // The action of a left press at the point, in view coordinates.
    SurfaceAction::Type OnLeftPress(sf::Vector2f point) const;
    void AddButton(Buttons::Type type, int x, int y);

    const std::map<Buttons::Type, gwix::Button>& GetButtons() const;

private:
    MenuServices& services;
    std::map<Buttons::Type, gwix::Button> buttons;
    Title title;
};
