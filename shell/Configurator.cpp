#include "shell/Configurator.h"

#include "world/Globals.h"

#include <SFML/Window/VideoMode.hpp>

#include <algorithm>

namespace ConfiguratorDetail
{
const std::string WindowTitle = "Quarn II";

sf::Uint32 WindowStyle(bool fullscreen)
{
    return fullscreen ? (sf::Style::Close | sf::Style::Fullscreen) : sf::Style::Close;
}

sf::ContextSettings WindowContext(bool antialiasing)
{
    sf::ContextSettings settings;
    settings.antialiasingLevel = antialiasing ? AntialiasingLevel : 0;
    return settings;
}

unsigned FrameLimit(ConfigSettings::FrameMode mode)
{
    if (mode != ConfigSettings::Fixed)
        return 0;
    return static_cast<unsigned>(1.f / FrameInterval.asSeconds() + 0.5f);
}

bool UsesVerticalSync(ConfigSettings::FrameMode mode)
{
    return mode == ConfigSettings::VSync;
}

sf::VideoMode WindowMode(bool fullscreen, const std::vector<sf::VideoMode>& fullscreenModes, sf::VideoMode desktop)
{
    const sf::VideoMode wanted(WindowWidth, WindowHeight, WindowBitsPerPixel);
    if (!fullscreen)
        return wanted;
    // The screen's depth may differ from the game's; the size is what counts.
    const auto sameSize = [](const sf::VideoMode& mode) {
        return mode.width == WindowWidth && mode.height == WindowHeight;
    };
    const auto found = std::find_if(fullscreenModes.begin(), fullscreenModes.end(), sameSize);
    if (found != fullscreenModes.end())
        return *found;
    // No screen mode of the game's size: the whole screen as it stands, and
    // the graphic manager fits the game's picture into it.
    return desktop;
}
} // namespace ConfiguratorDetail

using namespace ConfiguratorDetail;

void Configurator::ApplyOptions(bool force)
{
    if (force || NeedsNewWindow())
        CreateWindow();
    const FrameMode mode = GetValue(Options::Framerate, GetFrameModes(), false);
    window.setFramerateLimit(FrameLimit(mode));
    window.setVerticalSyncEnabled(UsesVerticalSync(mode));
    MarkApplied();
}

sf::RenderWindow& Configurator::GetWindow()
{
    return window;
}

void Configurator::CreateWindow()
{
    const bool fullscreen = GetValue(Options::Fullscreen, GetOnOffModes(), false);
    const bool antialiasing = GetValue(Options::Antialiasing, GetOnOffModes(), false);
    const sf::VideoMode mode =
        fullscreen ? WindowMode(true, sf::VideoMode::getFullscreenModes(), sf::VideoMode::getDesktopMode())
                   : WindowMode(false, {}, sf::VideoMode());
    window.create(mode, WindowTitle, WindowStyle(fullscreen), WindowContext(antialiasing));
    window.setActive(true);
    // Every new window repeats held keys again; the game wants one press per hold.
    window.setKeyRepeatEnabled(false);
}
