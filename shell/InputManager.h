#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

// The one place through which screens read the window's events, the keyboard
// and the mouse. Holding a key gives one key-pressed event: key repeat is off.
class InputManager
{
public:
    // The window belongs to the Configurator, which re-creates it in place, so
    // the reference stays valid.
    explicit InputManager(sf::RenderWindow& window);
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // False when no event is pending.
    bool GetEvent(sf::Event& event);
    // The global keyboard state, with or without the window's focus.
    bool IsKeyDown(sf::Keyboard::Key key);
    bool IsMouseButtonDown(sf::Mouse::Button button);

    sf::Vector2i GetMousePixels() const;
    void SetMousePixels(sf::Vector2i pixels);
    // The mouse position, or a given window pixel, in the window's current view.
    sf::Vector2f GetMousePosition() const;
    sf::Vector2f GetMousePosition(int x, int y) const;
    // Whether the mouse lies on the sprite's box, edges included; mapToView
    // takes the mouse through the current view first.
    bool IsMouseOnSprite(const sf::Sprite& sprite, bool mapToView);

private:
    sf::RenderWindow& window;
};

namespace InputManagerDetail
{
// The sprite's box runs from its position minus its origin over the size of
// its global bounds; points on the edges count as inside.
bool IsPointOnSprite(sf::Vector2f point, const sf::Sprite& sprite);
}
