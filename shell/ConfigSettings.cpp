/*
 * Keeps the player's settings as indices into fixed value lists and moves them between memory and
 * one line of a record file. Load starts from the defaults, overwrites them token by token and
 * turns the results into indices with SetValue; Save goes the other way with GetValue and writes
 * the tokens in the order Load reads them. A failed Load ends in RollbackConfig, which calls Save,
 * so the members have to hold their final values by then. A second index vector remembers the
 * options as they stood at the last MarkApplied.
 */
#include "shell/ConfigSettings.h"

#include "mirel/Keyboard.h"
#include "ruk/enum_ref.h"
#include "ruk/filereader.h"
#include "ruk/io_exception.h"
#include "ruk/token_container.h"
#include "shell/Log.h"
#include "shell/ReplacingWriter.h"
#include "shell/SaveError.h"
#include "world/Globals.h"
#include "world/RecordConventions.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace ConfigSettingsDetail
{
const std::string ConfigFile = "Data/Config.txt";

// Goes into the file's title when saving. Load does not compare it, so a file with another version
// in its title is still read for its values.
std::string ConfigTitle()
{
    return "Quarn Config File (Version " + Version + ")";
}

namespace detail
{
// The entry goes to the index equal to its action number, which GetBoundKey and GetActionForKey
// rely on. The vector must already have that many entries, else at throws std::out_of_range.
void InitKeyBinding(std::vector<ConfigSettings::KeyBinding>& bindings, ConfigSettings::Actions::Type action,
                    const std::string& name, sf::Keyboard::Key key)
{
    bindings.at(action) = ConfigSettings::KeyBinding(action, name, key);
}

// A value that does not parse keeps what it held before.
template <class T>
void Extract(ruk::token_container& tokens, T& value)
{
    // A failed numeric extraction may write 0 to its target, so the token is read into a copy and
    // value changes only after success.
    T read = value;
    tokens >> read;
    value = read;
}

// Chosen over the template for this enum, which is read through its integer value. A number that
// names no mode, such as 7, passes here and is dropped later by SetValue.
void Extract(ruk::token_container& tokens, ConfigSettings::FrameMode& mode)
{
    ConfigSettings::FrameMode read = mode;
    tokens >> ruk::enum_as_int(read);
    mode = read;
}
} // namespace detail
} // namespace ConfigSettingsDetail

using namespace ConfigSettingsDetail;

ConfigSettings::KeyBinding::KeyBinding() : action(Actions::Count), name("?"), key(sf::Keyboard::Unknown)
{
}

ConfigSettings::KeyBinding::KeyBinding(Actions::Type action, const std::string& name, sf::Keyboard::Key key)
    : action(action), name(name), key(key)
{
}

ConfigSettings::ConfigSettings()
    : volumes{0, 25, 50, 75, 100}, onOffModes{true, false}, frameModes{VSync, Dynamic, Fixed},
      keyBindings(Actions::Count), options(OptionCount, 0), appliedOptions(OptionCount, 0)
{
    // Index 0 would mean that the first row waits for a key. This must also be set apart from
    // Load, which never touches this option.
    options[Options::KeyBindings] = NoKeyRow;
    Load();
}

const std::vector<int>& ConfigSettings::GetVolumes() const
{
    return volumes;
}

const std::vector<bool>& ConfigSettings::GetOnOffModes() const
{
    return onOffModes;
}

const std::vector<ConfigSettings::FrameMode>& ConfigSettings::GetFrameModes() const
{
    return frameModes;
}

const std::vector<ConfigSettings::KeyBinding>& ConfigSettings::GetKeyBindings() const
{
    return keyBindings;
}

unsigned ConfigSettings::GetOption(unsigned option) const
{
    return options.at(option);
}

// The index is not compared with any value list here; one past the end of its list makes a later
// GetValue throw std::out_of_range.
void ConfigSettings::SetOption(unsigned option, unsigned index)
{
    options.at(option) = index;
}

template <class T>
T ConfigSettings::GetValue(unsigned option, const std::vector<T>& list, bool applied) const
{
    const unsigned index = applied ? appliedOptions.at(option) : options.at(option);
    return list.at(index);
}

template <class T>
void ConfigSettings::SetValue(unsigned option, const std::vector<T>& list, T value)
{
    for (std::size_t index = 0; index < list.size(); ++index)
    {
        if (list[index] == value)
        {
            options.at(option) = static_cast<unsigned>(index);
            return;
        }
    }
}

bool ConfigSettings::NeedsNewWindow() const
{
    // Until the first MarkApplied the applied indices are all 0, which stands for true in both
    // options, so the comparison says nothing about a window yet. The first window therefore has
    // to be forced.
    return appliedOptions[Options::Fullscreen] != options[Options::Fullscreen] ||
           appliedOptions[Options::Antialiasing] != options[Options::Antialiasing];
}

void ConfigSettings::MarkApplied()
{
    appliedOptions = options;
}

// The template bodies are visible only in this source file, so other files can link just against
// the types instantiated here. A list of a new value type needs its own pair of lines.
template bool ConfigSettings::GetValue<bool>(unsigned, const std::vector<bool>&, bool) const;
template int ConfigSettings::GetValue<int>(unsigned, const std::vector<int>&, bool) const;
template ConfigSettings::FrameMode ConfigSettings::GetValue<ConfigSettings::FrameMode>(
    unsigned, const std::vector<FrameMode>&, bool) const;
template void ConfigSettings::SetValue<bool>(unsigned, const std::vector<bool>&, bool);
template void ConfigSettings::SetValue<int>(unsigned, const std::vector<int>&, int);
template void ConfigSettings::SetValue<ConfigSettings::FrameMode>(unsigned, const std::vector<FrameMode>&, FrameMode);

bool ConfigSettings::BindKey(Actions::Type action, sf::Keyboard::Key key)
{
    if (key == sf::Keyboard::Unknown)
        return false;
    // Clearing comes before assigning, or the new binding would be wiped too. With the default
    // keys, giving F to Mine leaves Jump unbound; giving F to Jump again changes nothing.
    for (KeyBinding& binding : keyBindings)
        if (binding.key == key)
            binding.key = sf::Keyboard::Unknown;
    keyBindings.at(action).key = key;
    return true;
}

ConfigSettings::Actions::Type ConfigSettings::GetActionForKey(sf::Keyboard::Key key) const
{
    // Keys read from the file do not pass through BindKey, so two actions may share one; the lower
    // action number then wins.
    for (std::size_t action = 0; action < keyBindings.size(); ++action)
        if (keyBindings[action].key == key)
            return static_cast<Actions::Type>(action);
    return Actions::Count;
}

sf::Keyboard::Key ConfigSettings::GetBoundKey(Actions::Type action) const
{
    return keyBindings.at(action).key;
}

void ConfigSettings::LoadDefaults(bool& fullscreen, FrameMode& frameMode, bool& antialiasing, int& musicVolume,
                                  int& soundVolume, std::vector<KeyBinding>& bindings)
{
    // Each of these values has to occur in its list, because SetValue ignores others; 100, for
    // example, is found at index 4 of the volumes.
    fullscreen = false;
    frameMode = VSync;
    antialiasing = true;
    musicVolume = 100;
    soundVolume = 100;
    bindings.resize(Actions::Count);
    detail::InitKeyBinding(bindings, Actions::Left, "Left", sf::Keyboard::Left);
    detail::InitKeyBinding(bindings, Actions::Right, "Right", sf::Keyboard::Right);
    detail::InitKeyBinding(bindings, Actions::Up, "Up", sf::Keyboard::Up);
    detail::InitKeyBinding(bindings, Actions::Down, "Down", sf::Keyboard::Down);
    detail::InitKeyBinding(bindings, Actions::Jump, "Jump", sf::Keyboard::F);
    detail::InitKeyBinding(bindings, Actions::Jetpack, "Jetpack", sf::Keyboard::E);
    detail::InitKeyBinding(bindings, Actions::Rocket, "Rocket", sf::Keyboard::D);
    detail::InitKeyBinding(bindings, Actions::RollingBomb, "Rolling Bomb", sf::Keyboard::S);
    detail::InitKeyBinding(bindings, Actions::Mine, "Mine", sf::Keyboard::A);
    detail::InitKeyBinding(bindings, Actions::Pause, "Pause", sf::Keyboard::P);
    detail::InitKeyBinding(bindings, Actions::Interface, "Interface", sf::Keyboard::I);
}

// Whatever was read before a failure stays; the defaults fill the rest. A
// value outside its list keeps the option as it was, and a key name that
// names no key leaves its action unbound, for the player to bind again.
void ConfigSettings::Load()
{
    bool fullscreen;
    FrameMode frameMode;
    bool antialiasing;
    int musicVolume;
    int soundVolume;
    std::vector<KeyBinding> bindings;
    LoadDefaults(fullscreen, frameMode, antialiasing, musicVolume, soundVolume, bindings);

    std::optional<std::string> failure;
    try
    {
        ruk::filereader reader(ConfigFile, CreateFormatter());
        ruk::token_container tokens;
        // The result needs no check: without a data line the container stays empty and the first
        // Extract throws io_exception.
        reader.readline(tokens);
        detail::Extract(tokens, fullscreen);
        detail::Extract(tokens, frameMode);
        detail::Extract(tokens, antialiasing);
        detail::Extract(tokens, musicVolume);
        detail::Extract(tokens, soundVolume);
        // If the line ends after the key for Jump, the next read throws; Left to Jump then keep
        // the keys from the file, and Jetpack onwards keep their defaults.
        for (KeyBinding& binding : bindings)
        {
            std::string name;
            tokens >> name;
            binding.key = mirel::toKeyboardKey(name);
        }
    }
    catch (const ruk::io_exception& error)
    {
        failure = error.what();
    }

    // On the first load an unlisted value leaves index 0, so a music volume of 30 in the file
    // becomes 0, not the default 100.
    SetValue(Options::Fullscreen, onOffModes, fullscreen);
    SetValue(Options::Framerate, frameModes, frameMode);
    SetValue(Options::Antialiasing, onOffModes, antialiasing);
    SetValue(Options::MusicVolume, volumes, musicVolume);
    SetValue(Options::SoundVolume, volumes, soundVolume);
    keyBindings = bindings;

    // Must follow the assignments above, since the rollback saves the options and key bindings
    // held in the members.
    if (failure)
        RollbackConfig(*failure);
}

void ConfigSettings::Save()
{
    const bool fullscreen = GetValue(Options::Fullscreen, onOffModes, false);
    const FrameMode frameMode = GetValue(Options::Framerate, frameModes, false);
    const bool antialiasing = GetValue(Options::Antialiasing, onOffModes, false);
    const int musicVolume = GetValue(Options::MusicVolume, volumes, false);
    const int soundVolume = GetValue(Options::SoundVolume, volumes, false);

    try
    {
        ReplacingWriter writer(ConfigFile, ConfigTitle(), CreateFormatter());
        writer.PutSubtitle("Options");
        ruk::token_container tokens;
        // Values are stored, not indices: the default frame mode is written as 2, although it has
        // index 0 in its list. The defaults give 0, 2, 1, 100, 100, followed by eleven key names.
        tokens << (fullscreen ? 1 : 0) << static_cast<int>(frameMode) << (antialiasing ? 1 : 0) << musicVolume
               << soundVolume;
        for (const KeyBinding& binding : keyBindings)
            tokens << mirel::toString(binding.key);
        writer.WriteLine(tokens);
        writer.Commit();
    }
    catch (const ruk::io_exception& error)
    {
        throw SaveError(ConfigFile, error);
    }
}

// A damaged plain file is replaced only once the new one is complete, so it
// stays when the new one cannot be written; anything else at the name (an
// empty folder, a FIFO, a link) goes first, to make room. The game goes on all
// the same with the values read and the defaults, at the start as in the
// option menu; the file is written again when the player accepts the options.
void ConfigSettings::RollbackConfig(const std::string& reason)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a link to a plain file is itself removed and its
    // target stays. With the error code overload a missing file raises no exception, and the
    // failing remove is ignored.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(ConfigFile, ignored)))
        std::remove(ConfigFile.c_str());
    try
    {
        Save();
    }
    catch (const SaveError& error)
    {
        LogMessage("Failed to load configuration: " + reason + ".");
        LogMessage(error.GetDescription());
        return;
    }
    LogMessage("Failed to load configuration: " + reason + ".\nDefault file has been created.");
}
