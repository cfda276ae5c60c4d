#pragma once

#include "shell/Buttons.h"
#include "shell/Configurator.h"
#include "shell/MenuServices.h"
#include "shell/Surface.h"
#include "shell/Title.h"

#include <SFML/Graphics/Text.hpp>

#include <string>
#include <vector>

class ProfileManager;

// The settings screen: fullscreen, frame mode, antialiasing, the key bindings
// and both volumes, each a column of value buttons with the current value
// highlighted. A click on a key binding arms it; the next key pressed is bound.
// Accept applies and saves the options, Cancel leaves them unsaved; both return
// to the main menu, or to the pause menu when the menu was opened from a level.
class OptionMenu : public Surface
{
public:
    OptionMenu(Configurator& configuration, bool inGame) : OptionMenu(GetGameMenuServices(), configuration, inGame) {}
    OptionMenu(MenuServices& services, Configurator& configuration, bool inGame);

    SurfaceAction::Type Input() override;
    void Output() override;

    // Places the six labels and rebuilds every value button.
    void DisplayChanges();
    SurfaceAction::Type OnMouseClick(bool clicked, sf::Vector2f point);
    // A key pressed while a key binding is armed.
    void OnKeyPressed(sf::Keyboard::Key key);

    const std::vector<sf::Text>& GetLabels() const;
    const std::vector<std::vector<gwix::TextButton>>& GetValueButtons() const;
    const gwix::Button& GetCancelButton() const;
    const gwix::Button& GetAcceptButton() const;

private:
    template <typename T>
    void DisplayOptionChanges(unsigned row, const std::vector<T>& values, bool keyStyle);
    SurfaceAction::Type Leave() const;

    MenuServices& services;
    Configurator& configuration;
    std::vector<sf::Text> labels;
    std::vector<std::vector<gwix::TextButton>> valueButtons;
    Title title;
    gwix::Button cancelButton;
    gwix::Button acceptButton;
    bool inGame;
};

std::string ToString(bool value);
// A volume: "75 %".
std::string ToString(int value);
std::string ToString(ConfigSettings::FrameMode mode);
// "Jump: Space"; an unbound key reads "(unassigned)".
std::string ToString(const ConfigSettings::KeyBinding& binding);
// The bindings of every control the profiles have unlocked, in action order.
std::vector<ConfigSettings::KeyBinding> GetUnlockedKeyBindings(const ConfigSettings& configuration,
                                                               const ProfileManager& profiles);

namespace OptionMenuDetail
{
constexpr unsigned LabelSize = 30;
constexpr unsigned ValueStyle = 5;
constexpr unsigned KeyStyle = 0;
constexpr float ColumnInset = 190.f;
constexpr float FirstLabelTop = 180.f;
constexpr float ValueSpacing = 32.f;
constexpr float ValueOffsetY = 10.f;
const sf::Color Highlight(255, 200, 0);
extern const char* const LabelTexts[ConfigSettingsDetail::OptionCount];
}
