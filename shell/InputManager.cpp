/*
 * Wraps SFML's event queue, keyboard and mouse for one window. Mouse positions start as window
 * pixels and become world coordinates through whatever view the window has at the time of the
 * call, so the same pixel can give another point once the view moves.
 */
#include "shell/InputManager.h"

namespace InputManagerDetail
{
bool IsPointOnSprite(sf::Vector2f point, const sf::Sprite& sprite)
{
    // An unscaled 20 by 20 sprite at (100, 50) with origin (10, 10) covers x 90 to 110 and y 40 to
    // 60.
    const sf::Vector2f topLeft = sprite.getPosition() - sprite.getOrigin();
    const sf::FloatRect bounds = sprite.getGlobalBounds();
    return point.x >= topLeft.x && point.x <= topLeft.x + bounds.width && point.y >= topLeft.y &&
           point.y <= topLeft.y + bounds.height;
}
}

InputManager::InputManager(sf::RenderWindow& window) : window(window)
{
    window.setKeyRepeatEnabled(false);
}

bool InputManager::GetEvent(sf::Event& event)
{
    return window.pollEvent(event);
}

bool InputManager::IsKeyDown(sf::Keyboard::Key key)
{
    return sf::Keyboard::isKeyPressed(key);
}

bool InputManager::IsMouseButtonDown(sf::Mouse::Button button)
{
    return sf::Mouse::isButtonPressed(button);
}

sf::Vector2i InputManager::GetMousePixels() const
{
    return sf::Mouse::getPosition(window);
}

void InputManager::SetMousePixels(sf::Vector2i pixels)
{
    sf::Mouse::setPosition(pixels, window);
}

sf::Vector2f InputManager::GetMousePosition() const
{
    return window.mapPixelToCoords(GetMousePixels());
}

sf::Vector2f InputManager::GetMousePosition(int x, int y) const
{
    return window.mapPixelToCoords(sf::Vector2i(x, y));
}

bool InputManager::IsMouseOnSprite(const sf::Sprite& sprite, bool mapToView)
{
    const sf::Vector2i pixels = GetMousePixels();
    // Without the mapping, raw pixels are compared with the sprite's coordinates, which suits
    // sprites laid out in window pixels.
    const sf::Vector2f point =
        mapToView ? window.mapPixelToCoords(pixels) : sf::Vector2f(static_cast<float>(pixels.x), static_cast<float>(pixels.y));
    return InputManagerDetail::IsPointOnSprite(point, sprite);
}
