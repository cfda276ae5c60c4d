#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// The game draws one picture of a fixed size. A window of another size (a
// fullscreen window on a screen without that mode) shows it scaled to fit,
// with its aspect kept and centred, between bars.
namespace Letterbox
{
// The size of the game's picture in its own coordinates.
constexpr unsigned ScreenWidth = 1024;
constexpr unsigned ScreenHeight = 768;

// The part of the window, in fractions of its size (a view's viewport), that
// shows the picture; the whole window when the sizes agree or the window is empty.
sf::FloatRect FitViewport(sf::Vector2u window, sf::Vector2u picture);
}
