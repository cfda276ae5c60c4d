#include "shell/MenuServices.h"

#include "shell/InputManager.h"
#include "shell/Master.h"
#include "shell/ProfileManager.h"
#include "shell/Title.h"
#include "shell/VictoryMenu.h"

#include "media/AudioManager.h"
#include "media/Background.h"
#include "media/GraphicManager.h"
#include "media/ResourceManager.h"

#include "gwix/Button.h"
#include "gwix/InputField.h"
#include "gwix/TextButton.h"

namespace
{
// Every call reaches the manager through the master's accessors.
class GameMenuServices : public MenuServices
{
public:
    const sf::Font& GetFont() override { return Graphics().GetFont(); }
    const sf::Texture& GetMenuTexture() override { return Graphics().GetTexture(SourceImage::Menu); }
    unsigned GetScreenWidth() override { return Graphics().GetScreenWidth(); }

    bool GetEvent(sf::Event& event) override { return Master().GetInputMgr().GetEvent(event); }
    sf::Vector2f GetMousePosition() override { return Master().GetInputMgr().GetMousePosition(); }
    sf::Vector2f GetMousePosition(int x, int y) override { return Master().GetInputMgr().GetMousePosition(x, y); }

    ProfileManager& GetProfileMgr() override { return Master().GetProfileMgr(); }

    float GetPreloadProgress() override { return Master().GetAudioMgr().GetPreloadProgress(); }
    void ApplyAudioConfig() override { Master().GetAudioMgr().ApplyConfig(); }
    void StartVictoryMusic() override
    {
        AudioManager& audio = Master().GetAudioMgr();
        audio.SetThemeMusic(Music::Victory);
        audio.PlayMusic();
    }
    // Called from the victory screen's destructor, so it must not throw when
    // the music has already stopped.
    void StopMusic() override { Master().GetAudioMgr().StopMusic(true); }

    void ShowMouse(bool visible) override { Graphics().ShowMouse(visible); }
    void ResetView() override { Graphics().ResetView(); }
    void PrepareScreenView() override { Graphics().PrepareView(GraphicManager::Screen); }
    void ClearToMenuColor() override { Graphics().ClearBackground(Background::MenuColor); }

    void Draw(gwix::Button& button) override { Graphics().DrawGUI(button); }
    void Draw(gwix::TextButton& button) override { Graphics().DrawGUI(button); }
    void Draw(gwix::InputField& field) override { Graphics().DrawGUI(field); }
    void Draw(Title& title, sf::Uint8 alpha) override { Graphics().DrawGUI(title, alpha); }
    void DrawNative(const sf::Sprite& sprite) override { Graphics().DrawNative(sprite); }
    void DrawNative(const sf::Text& text) override { Graphics().DrawNative(text); }
    void DrawNative(const mirel::BigSprite& sprite) override { Graphics().DrawNative(sprite); }

private:
    static MasterClass& Master() { return MasterClass::GetMasterInstance(); }
    static GraphicManager& Graphics() { return Master().GetGraphicMgr(); }
};
}

MenuServices& GetGameMenuServices()
{
    static GameMenuServices services;
    return services;
}

VictoryMenu::VictoryMenu(ResourceManager& resources)
    : VictoryMenu(GetGameMenuServices(), resources.GetBigTexture(SourceImage::Victory))
{
}
