#include "shell/Configurator.h"

#include "world/Globals.h"

#include <SFML/Window/VideoMode.hpp>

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
    window.create(sf::VideoMode(WindowWidth, WindowHeight, WindowBitsPerPixel), WindowTitle,
                  WindowStyle(fullscreen), WindowContext(antialiasing));
    window.setActive(true);
}
