/*
 * Runs the option screen: shows each setting as a label with a column of value buttons and turns
 * clicks and key presses into new settings. The choices live in the configuration and the buttons
 * only picture them, so DisplayChanges rebuilds the buttons after a new choice. A row number
 * serves as option number, label index and button list index alike. Rebinding a control takes two
 * steps: a click arms its row in the key list, and a later key press is bound to it.
 */
#include "shell/OptionMenu.h"

#include "shell/ProfileManager.h"

#include "mirel/Keyboard.h"

#include <SFML/Window/Event.hpp>

using namespace OptionMenuDetail;

// The order must match the ConfigSettings::Options numbers, because the constructor takes the text
// by row and DisplayChanges places the labels by option.
const char* const OptionMenuDetail::LabelTexts[ConfigSettingsDetail::OptionCount] = {
    "Fullscreen", "Framerate", "Antialiasing", "Key bindings", "Music volume", "Sound volume"};

std::string ToString(bool value)
{
    return value ? "On" : "Off";
}

std::string ToString(int value)
{
    return std::to_string(value) + " %";
}

std::string ToString(ConfigSettings::FrameMode mode)
{
    switch (mode)
    {
    case ConfigSettings::Dynamic: return "Dynamic";
    case ConfigSettings::Fixed: return "Fixed";
    case ConfigSettings::VSync: return "VSync";
    }
    return "?";
}

std::string ToString(const ConfigSettings::KeyBinding& binding)
{
    const std::string key = mirel::toString(binding.key);
    return binding.name + ": " + (key == "Unknown" ? "(unassigned)" : key);
}

std::vector<ConfigSettings::KeyBinding> GetUnlockedKeyBindings(const ConfigSettings& configuration,
                                                               const ProfileManager& profiles)
{
    // Locked controls are left out and the rest move up, so a position here is not a position in
    // GetKeyBindings: with A, B, C and B locked, row 1 is C. OnKeyPressed builds the same list to
    // turn the armed row back into an action.
    std::vector<ConfigSettings::KeyBinding> unlocked;
    for (const ConfigSettings::KeyBinding& binding : configuration.GetKeyBindings())
        if (profiles.IsControlUnlocked(binding.action))
            unlocked.push_back(binding);
    return unlocked;
}

OptionMenu::OptionMenu(MenuServices& services, Configurator& configuration, bool inGame)
    : services(services),
      configuration(configuration),
      labels(ConfigSettingsDetail::OptionCount),
      valueButtons(ConfigSettingsDetail::OptionCount),
      title(Title::Menu, "Options", "", TitleDetail::MenuColour, services.GetFont(), services.GetMenuTexture(),
            services.GetScreenWidth()),
      cancelButton(CreateButton(services.GetMenuTexture(), Buttons::Cancel, 4, 21)),
      acceptButton(CreateButton(services.GetMenuTexture(), Buttons::Accept, 12, 9)),
      inGame(inGame)
{
    for (unsigned row = 0; row < labels.size(); ++row)
    {
        labels[row].setFont(services.GetFont());
        labels[row].setCharacterSize(LabelSize);
        labels[row].setFillColor(sf::Color::White);
        labels[row].setString(LabelTexts[row]);
    }
    // Every visit starts from the saved settings.
    configuration.Load();
    // Font, size and text must be set by now, as the layout is measured from the labels, and the
    // settings loaded, as they pick the highlighted values.
    DisplayChanges();
}

void OptionMenu::DisplayChanges()
{
    using Options = ConfigSettings::Options;
    const float accept = gwix::GetCenterX(acceptButton);
    const float width = static_cast<float>(services.GetScreenWidth());
    // Moves both columns so that they lie evenly around the accept button rather than the window
    // centre. With a width of 800, an accept centre of 390 and an inset of 100, the shift is 10
    // and the columns stand at 690 and 90, each 300 from the button.
    const float shift = width / 2.f - accept;
    const float right = width - ColumnInset - shift;
    const float left = ColumnInset - shift;
    auto place = [this](unsigned row, float centreX, float top) {
        gwix::SetCenterX(labels[row], centreX);
        gwix::SetTop(labels[row], top);
    };

    // The order counts: each label must be placed before its values, which hang from its centre,
    // and before the labels measured from it, such as Framerate from Fullscreen and SoundVolume
    // from MusicVolume.
    place(Options::Fullscreen, right, FirstLabelTop);
    DisplayOptionChanges(Options::Fullscreen, configuration.GetOnOffModes(), false);
    place(Options::Framerate, right, gwix::GetBottom(labels[Options::Fullscreen]) + 100.f);
    DisplayOptionChanges(Options::Framerate, configuration.GetFrameModes(), false);
    place(Options::Antialiasing, right, gwix::GetBottom(labels[Options::Framerate]) + 100.f + 33.f);
    DisplayOptionChanges(Options::Antialiasing, configuration.GetOnOffModes(), false);
    place(Options::KeyBindings, accept, gwix::GetTop(labels[Options::Framerate]) + 120.f);
    DisplayOptionChanges(Options::KeyBindings, GetUnlockedKeyBindings(configuration, services.GetProfileMgr()), true);
    place(Options::MusicVolume, left, gwix::GetTop(labels[Options::Fullscreen]));
    DisplayOptionChanges(Options::MusicVolume, configuration.GetVolumes(), false);
    place(Options::SoundVolume, left, gwix::GetBottom(labels[Options::MusicVolume]) + 100.f + 99.f);
    DisplayOptionChanges(Options::SoundVolume, configuration.GetVolumes(), false);
}

template <typename T>
void OptionMenu::DisplayOptionChanges(unsigned row, const std::vector<T>& values, bool keyStyle)
{
    std::vector<gwix::TextButton>& buttons = valueButtons[row];
    buttons.clear();
    const sf::Vector2f labelCentre = gwix::GetCenter(labels[row]);
    const unsigned chosen = configuration.GetOption(row);
    for (std::size_t k = 0; k < values.size(); ++k)
    {
        const sf::Vector2f centre(labelCentre.x, labelCentre.y + ValueOffsetY + ValueSpacing * (k + 1));
        // The cast settles which ToString is called: an element of a std::vector<bool> can be a
        // proxy object rather than a bool.
        buttons.push_back(CreateTextButton(services.GetMenuTexture(), keyStyle ? KeyStyle : ValueStyle, centre,
                                           services.GetFont(), ToString(static_cast<T>(values[k])), true));
        buttons.back().SetColor(chosen == k ? Highlight : sf::Color::White);
    }
}

SurfaceAction::Type OptionMenu::Input()
{
    title.Update();
    bool clicked = false;
    sf::Event event;
    // A left click ends the loop, so later events wait for the next step, while keys pressed
    // before it are still handled first.
    while (!clicked && services.GetEvent(event))
    {
        switch (event.type)
        {
        case sf::Event::MouseButtonPressed: clicked = event.mouseButton.button == sf::Mouse::Left; break;
        case sf::Event::KeyPressed: OnKeyPressed(event.key.code); break;
        case sf::Event::Closed: return SurfaceAction::QuitApplication;
        default: break;
        }
    }
    return OnMouseClick(clicked, services.GetMousePosition());
}

void OptionMenu::OnKeyPressed(sf::Keyboard::Key key)
{
    const unsigned armed = configuration.GetOption(ConfigSettings::Options::KeyBindings);
    if (armed == ConfigSettingsDetail::NoKeyRow)
        return;
    const std::vector<ConfigSettings::KeyBinding> offered =
        GetUnlockedKeyBindings(configuration, services.GetProfileMgr());
    // The armed row may lie past a list that has become shorter meanwhile.
    if (armed >= offered.size())
        return;
    const ConfigSettings::Actions::Type action = offered[armed].action;
    // When BindKey refuses the key, the row stays armed and another key can be tried.
    if (action != ConfigSettings::Actions::Count && configuration.BindKey(action, key))
    {
        configuration.SetOption(ConfigSettings::Options::KeyBindings, ConfigSettingsDetail::NoKeyRow);
        DisplayChanges();
    }
}

SurfaceAction::Type OptionMenu::OnMouseClick(bool clicked, sf::Vector2f point)
{
    if (!clicked)
        return SurfaceAction::None;
    if (cancelButton.IsClicked(true, point))
        return Leave();
    if (acceptButton.IsClicked(true, point))
    {
        // The options are applied before the audio call, which takes the configured volume.
        configuration.ApplyOptions(false);
        configuration.Save();
        services.ApplyAudioConfig();
        return Leave();
    }
    for (unsigned row = 0; row < valueButtons.size(); ++row)
    {
        for (std::size_t k = 0; k < valueButtons[row].size(); ++k)
        {
            // Right and bottom edges lie outside, unlike the picture buttons' test.
            if (gwix::GetBoundingRect(valueButtons[row][k]).contains(point))
            {
                configuration.SetOption(row, static_cast<unsigned>(k));
                DisplayChanges();
                // DisplayChanges has just rebuilt this row's buttons, so the scan of it ends here;
                // the outer loop goes on by index over the fresh lists.
                break;
            }
        }
    }
    return SurfaceAction::None;
}

SurfaceAction::Type OptionMenu::Leave() const
{
    return inGame ? SurfaceAction::ReturnToPause : SurfaceAction::ShowMainMenu;
}

const std::vector<sf::Text>& OptionMenu::GetLabels() const
{
    return labels;
}

// The buttons are replaced whenever DisplayChanges runs, so a reference to a single one must not
// be kept across Input.
const std::vector<std::vector<gwix::TextButton>>& OptionMenu::GetValueButtons() const
{
    return valueButtons;
}

const gwix::Button& OptionMenu::GetCancelButton() const
{
    return cancelButton;
}

const gwix::Button& OptionMenu::GetAcceptButton() const
{
    return acceptButton;
}

void OptionMenu::Output()
{
    for (const sf::Text& label : labels)
        services.DrawNative(label);
    for (std::vector<gwix::TextButton>& row : valueButtons)
        for (gwix::TextButton& button : row)
            services.Draw(button);
    services.Draw(title, 255);
    services.Draw(cancelButton);
    services.Draw(acceptButton);
}
