#pragma once

#include <SFML/Window/Keyboard.hpp>

#include <string>
#include <vector>

// Everything the player can configure, apart from the window it applies to:
// fullscreen, frame mode, antialiasing, both volumes and the keys of the
// eleven game actions. Each option is an index into a fixed list of allowed
// values. The options are read from and written to "Data/Config.txt"; a
// missing or damaged file is replaced by one holding the values in effect.
// The Configurator adds the window; everything here works without a display.
class ConfigSettings
{
public:
    enum FrameMode : int
    {
        Dynamic = 0, // no frame limit, no vertical sync
        Fixed = 1,   // frame limit of one frame per logic step
        VSync = 2    // vertical sync, no frame limit
    };

    struct Options
    {
        // The interface passes option numbers as plain unsigned numbers.
        enum Type : unsigned
        {
            Fullscreen,
            Framerate,
            Antialiasing,
            // Row of the option menu waiting for a key, 11 for none; never stored.
            KeyBindings,
            MusicVolume,
            SoundVolume
        };
    };

    struct Actions
    {
        enum Type : int
        {
            Left,
            Right,
            Up,
            Down,
            Jump,
            Jetpack,
            Rocket,
            RollingBomb,
            Mine,
            Pause,
            Interface,
            // The number of actions; also stands for no action.
            Count
        };
    };

    // An action with its display name and key; sf::Keyboard::Unknown leaves it unbound.
    struct KeyBinding
    {
        KeyBinding();
        KeyBinding(Actions::Type action, const std::string& name, sf::Keyboard::Key key);

        Actions::Type action;
        std::string name;
        sf::Keyboard::Key key;
    };

    // Reads the configuration file (Load).
    ConfigSettings();
    ConfigSettings(const ConfigSettings&) = delete;
    ConfigSettings& operator=(const ConfigSettings&) = delete;

    const std::vector<int>& GetVolumes() const;
    const std::vector<bool>& GetOnOffModes() const;
    const std::vector<FrameMode>& GetFrameModes() const;
    const std::vector<KeyBinding>& GetKeyBindings() const;

    unsigned GetOption(unsigned option) const;
    void SetOption(unsigned option, unsigned index);

    // The option's value in list, from the applied options or the current ones.
    template <class T>
    T GetValue(unsigned option, const std::vector<T>& list, bool applied) const;
    // Selects the first occurrence of value in list; a value not in it changes nothing.
    template <class T>
    void SetValue(unsigned option, const std::vector<T>& list, T value);

    // Gives key to action and takes it from any other action; sf::Keyboard::Unknown is refused.
    bool BindKey(Actions::Type action, sf::Keyboard::Key key);
    // The lowest action bound to key, or Actions::Count.
    Actions::Type GetActionForKey(sf::Keyboard::Key key) const;
    sf::Keyboard::Key GetBoundKey(Actions::Type action) const;

    // Reads "Data/Config.txt" over the defaults; a failure rewrites the file
    // with the values in effect and logs why. When that file cannot be
    // written either, the log says so too and the values in effect hold.
    void Load();
    // Writes "Data/Config.txt"; a failed write throws SaveError and leaves
    // the file as it was.
    void Save();

    // Whether the current options differ from the applied ones in what only a
    // new window can change: fullscreen or antialiasing.
    bool NeedsNewWindow() const;
    // The current options become the applied ones.
    void MarkApplied();

private:
    static void LoadDefaults(bool& fullscreen, FrameMode& frameMode, bool& antialiasing, int& musicVolume,
                             int& soundVolume, std::vector<KeyBinding>& bindings);
    void RollbackConfig(const std::string& reason);

    std::vector<int> volumes;
    std::vector<bool> onOffModes;
    std::vector<FrameMode> frameModes;
    std::vector<KeyBinding> keyBindings;
    std::vector<unsigned> options;
    std::vector<unsigned> appliedOptions;
};

namespace ConfigSettingsDetail
{
extern const std::string ConfigFile;
constexpr unsigned OptionCount = 6;
constexpr unsigned NoKeyRow = 11;

std::string ConfigTitle();
}
