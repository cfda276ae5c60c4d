/*
 * Connects the menu screens to the game's managers and gives them a shared event loop.
 * ManagerMenuServices keeps references to four managers and passes each request on to one of them,
 * so a change made through it is made on the manager itself. HandleMenuEvents takes window events
 * from such a service and feeds them to a screen's handler, and the first action that comes back
 * ends the loop and goes to the caller.
 */
#include "shell/MenuServices.h"

#include "shell/InputManager.h"
#include "shell/ProfileManager.h"
#include "shell/Title.h"

#include "media/AudioManager.h"
#include "media/Background.h"
#include "media/GraphicManager.h"

#include "gwix/Button.h"
#include "gwix/InputField.h"
#include "gwix/TextButton.h"

#include <SFML/Window/Event.hpp>

SurfaceAction::Type HandleMenuEvents(MenuServices& services,
                                     const std::function<SurfaceAction::Type(const sf::Event&)>& handleEvent)
{
    // With a stepEnded that is never true, the loop runs until an action comes back or no event is
    // left.
    return HandleMenuEvents(services, handleEvent, [] { return false; });
}

SurfaceAction::Type HandleMenuEvents(MenuServices& services,
                                     const std::function<SurfaceAction::Type(const sf::Event&)>& handleEvent,
                                     const std::function<bool()>& stepEnded)
{
    sf::Event event;
    while (services.GetEvent(event))
    {
        const SurfaceAction::Type action = handleEvent(event);
        // The action is looked at first, so stepEnded is asked only after an event that gave None.
        // When stepEnded stops the loop the caller also gets None, the same as for an empty queue,
        // and must look at its own state to tell the two apart.
        if (action != SurfaceAction::None || stepEnded())
            return action;
    }
    return SurfaceAction::None;
}

ManagerMenuServices::ManagerMenuServices(InputManager& input, GraphicManager& graphics, AudioManager& audio,
                                         ProfileManager& profiles)
    : input(input), graphics(graphics), audio(audio), profiles(profiles)
{
}

const sf::Font& ManagerMenuServices::GetFont()
{
    return graphics.GetFont();
}

const sf::Texture& ManagerMenuServices::GetMenuTexture()
{
    return graphics.GetTexture(SourceImage::Menu);
}

unsigned ManagerMenuServices::GetScreenWidth()
{
    return graphics.GetScreenWidth();
}

bool ManagerMenuServices::GetEvent(sf::Event& event)
{
    return input.GetEvent(event);
}

sf::Vector2f ManagerMenuServices::GetMousePosition()
{
    return input.GetMousePosition();
}

sf::Vector2f ManagerMenuServices::GetMousePosition(int x, int y)
{
    return input.GetMousePosition(x, y);
}

ProfileManager& ManagerMenuServices::GetProfileMgr()
{
    return profiles;
}

float ManagerMenuServices::GetPreloadProgress()
{
    return audio.GetPreloadProgress();
}

void ManagerMenuServices::ApplyAudioConfig()
{
    audio.ApplyConfig();
}

void ManagerMenuServices::StartVictoryMusic()
{
    // The theme is chosen before playback starts, since PlayMusic is not told which track to play.
    audio.SetThemeMusic(Music::Victory);
    audio.PlayMusic();
}

void ManagerMenuServices::StopMusic()
{
    audio.StopMusic(true);
}

void ManagerMenuServices::ShowMouse(bool visible)
{
    graphics.ShowMouse(visible);
}

void ManagerMenuServices::ResetView()
{
    graphics.ResetView();
}

void ManagerMenuServices::PrepareScreenView()
{
    graphics.PrepareView(GraphicManager::Screen);
}

void ManagerMenuServices::ClearToMenuColor()
{
    graphics.ClearBackground(Background::MenuColor);
}

void ManagerMenuServices::Draw(gwix::Button& button)
{
    graphics.DrawGUI(button);
}

void ManagerMenuServices::Draw(gwix::TextButton& button)
{
    graphics.DrawGUI(button);
}

void ManagerMenuServices::Draw(gwix::InputField& field)
{
    graphics.DrawGUI(field);
}

void ManagerMenuServices::Draw(Title& title, sf::Uint8 alpha)
{
    graphics.DrawGUI(title, alpha);
}

void ManagerMenuServices::DrawNative(const sf::Sprite& sprite)
{
    graphics.DrawNative(sprite);
}

void ManagerMenuServices::DrawNative(const sf::Text& text)
{
    graphics.DrawNative(text);
}

void ManagerMenuServices::DrawNative(const mirel::BigSprite& sprite)
{
    graphics.DrawNative(sprite);
}
