#pragma once

#include "media/Letterbox.h"
#include "shell/ConfigSettings.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/ContextSettings.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <vector>

// The game window and the settings it is made with. The window is made by
// ApplyOptions(true) and re-made in place, so references to it stay valid.
class Configurator : public ConfigSettings
{
public:
    // Reads the configuration file; the window is not made yet.
    Configurator() = default;

    // Brings the window in line with the current options; it is made afresh when
    // force is set or fullscreen or antialiasing changed.
    void ApplyOptions(bool force);

    sf::RenderWindow& GetWindow();

private:
    void CreateWindow();

    sf::RenderWindow window;
};

namespace ConfiguratorDetail
{
// The window asks for the size of the game's picture.
constexpr unsigned WindowWidth = Letterbox::ScreenWidth;
constexpr unsigned WindowHeight = Letterbox::ScreenHeight;
constexpr unsigned WindowBitsPerPixel = 32;
constexpr unsigned AntialiasingLevel = 8;
extern const std::string WindowTitle;

// What the window is made with and how it paces its frames.
sf::Uint32 WindowStyle(bool fullscreen);
sf::ContextSettings WindowContext(bool antialiasing);
// One frame per logic step for Fixed, else no limit (0).
unsigned FrameLimit(ConfigSettings::FrameMode mode);
bool UsesVerticalSync(ConfigSettings::FrameMode mode);
// The video mode of the window: the game's size, also in fullscreen where the
// screen offers a mode of that size; else the desktop's mode.
sf::VideoMode WindowMode(bool fullscreen, const std::vector<sf::VideoMode>& fullscreenModes, sf::VideoMode desktop);
}
