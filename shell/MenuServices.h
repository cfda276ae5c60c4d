#pragma once

#include "shell/SurfaceAction.h"

#include <SFML/Config.hpp>
#include <SFML/System/Vector2.hpp>
#include <functional>

namespace sf
{
class Event;
class Font;
class Sprite;
class Text;
class Texture;
}
namespace gwix
{
class Button;
class InputField;
class TextButton;
}
namespace mirel
{
class BigSprite;
class BigTexture;
}
class AudioManager;
class GraphicManager;
class InputManager;
class ProfileManager;
class Title;

// What the menu screens need of the game's managers: the look (font, menu
// texture, screen width), the window's events and mouse, the profiles, a few
// audio and view services, and the drawing of their widgets. The game's own
// services forward to the managers of the master object; tests put their own
// events, mouse positions and profile folders behind it.
class MenuServices
{
public:
    virtual ~MenuServices() = default;

    virtual const sf::Font& GetFont() = 0;
    virtual const sf::Texture& GetMenuTexture() = 0;
    virtual unsigned GetScreenWidth() = 0;

    // False when no window event is pending.
    virtual bool GetEvent(sf::Event& event) = 0;
    // The current mouse position, or a window pixel, in the window's current view.
    virtual sf::Vector2f GetMousePosition() = 0;
    virtual sf::Vector2f GetMousePosition(int x, int y) = 0;

    virtual ProfileManager& GetProfileMgr() = 0;

    // Progress of the background sound loading, 0 to 1.
    virtual float GetPreloadProgress() = 0;
    // The playing track takes the configured music volume.
    virtual void ApplyAudioConfig() = 0;
    virtual void StartVictoryMusic() = 0;
    virtual void StopMusic() = 0;

    virtual void ShowMouse(bool visible) = 0;
    // The default view with every view offset zero.
    virtual void ResetView() = 0;
    // The view in screen coordinates, for widgets over a level.
    virtual void PrepareScreenView() = 0;
    virtual void ClearToMenuColor() = 0;

    virtual void Draw(gwix::Button& button) = 0;
    virtual void Draw(gwix::TextButton& button) = 0;
    virtual void Draw(gwix::InputField& field) = 0;
    // Draws the title with the given alpha.
    virtual void Draw(Title& title, sf::Uint8 alpha) = 0;
    virtual void DrawNative(const sf::Sprite& sprite) = 0;
    virtual void DrawNative(const sf::Text& text) = 0;
    virtual void DrawNative(const mirel::BigSprite& sprite) = 0;
};

// The services of the game's managers. The managers must outlive it.
class ManagerMenuServices : public MenuServices
{
public:
    ManagerMenuServices(InputManager& input, GraphicManager& graphics, AudioManager& audio, ProfileManager& profiles);

    const sf::Font& GetFont() override;
    const sf::Texture& GetMenuTexture() override;
    unsigned GetScreenWidth() override;
    bool GetEvent(sf::Event& event) override;
    sf::Vector2f GetMousePosition() override;
    sf::Vector2f GetMousePosition(int x, int y) override;
    ProfileManager& GetProfileMgr() override;
    float GetPreloadProgress() override;
    void ApplyAudioConfig() override;
    void StartVictoryMusic() override;
    // Never throws, also when the music has already stopped: the victory
    // screen calls it from its destructor.
    void StopMusic() override;
    void ShowMouse(bool visible) override;
    void ResetView() override;
    void PrepareScreenView() override;
    void ClearToMenuColor() override;
    void Draw(gwix::Button& button) override;
    void Draw(gwix::TextButton& button) override;
    void Draw(gwix::InputField& field) override;
    void Draw(Title& title, sf::Uint8 alpha) override;
    void DrawNative(const sf::Sprite& sprite) override;
    void DrawNative(const sf::Text& text) override;
    void DrawNative(const mirel::BigSprite& sprite) override;

private:
    InputManager& input;
    GraphicManager& graphics;
    AudioManager& audio;
    ProfileManager& profiles;
};

// A menu's step of events: hands the waiting window events to handleEvent one
// by one until one of them asks for an action; the later events wait for the
// next step.
SurfaceAction::Type HandleMenuEvents(MenuServices& services,
                                     const std::function<SurfaceAction::Type(const sf::Event&)>& handleEvent);
// The same for a screen where an event may also end the step without an
// action: after each event, stepEnded is asked whether to stop taking them.
SurfaceAction::Type HandleMenuEvents(MenuServices& services,
                                     const std::function<SurfaceAction::Type(const sf::Event&)>& handleEvent,
                                     const std::function<bool()>& stepEnded);

// The services of the master object's managers, reached through its accessors.
MenuServices& GetGameMenuServices();
