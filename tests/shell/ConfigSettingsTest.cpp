/*
 * Checks how ConfigSettings loads, repairs, changes and saves Data/Config.txt, with expected files
 * built as text and log entries captured by the fixture. The constructor loads the file; if
 * reading fails, it fills the gaps with defaults, writes the file anew and logs one entry. Options
 * are held as positions in value lists, while the file holds the values themselves, so many tests
 * compare both forms. Key bindings and the split between current and applied values are covered
 * towards the end.
 */
#include "shell/ConfigSettings.h"

#include "ShellTestSupport.h"
#include "mirel/Keyboard.h"
#include "ruk/io_exception.h"

#include <gtest/gtest.h>

using shelltest::ReadText;
using shelltest::WriteText;
using Actions = ConfigSettings::Actions;
using Options = ConfigSettings::Options;

namespace
{
// Relative, so the file it names depends on the current directory while a test runs.
const std::string ConfigPath = "Data/Config.txt";
// The key names as the file stores them, in the order of the action numbers.
const std::string DefaultKeys = "Left; Right; Up; Down; F; E; D; S; A; P; I";

// With no data line the section holds only its header. It does not get "{}", which the reader
// would reject as an error instead of an empty section.
std::string ConfigFile(const std::string& section, const std::string& dataLine)
{
    std::string text = "..:: Quarn Config File (Version 2.3.3) ::..\n\n.: " + section + " :.\n";
    if (!dataLine.empty())
        text += "{" + dataLine + "}\n";
    return text;
}

class ConfigSettingsTest : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;

    // Gives the positions of the options followed by the key names. The defaults start with "1 0 0
    // 11 4 4": fullscreen off is position 1, VSync 0, antialiasing on 0, no armed key row 11, and
    // volume 100 is position 4 of 0, 25, 50, 75, 100.
    static std::string Values(const ConfigSettings& config)
    {
        std::string text;
        for (unsigned option = 0; option < ConfigSettingsDetail::OptionCount; ++option)
            text += std::to_string(config.GetOption(option)) + " ";
        for (const ConfigSettings::KeyBinding& binding : config.GetKeyBindings())
            text += mirel::toString(binding.key) + " ";
        return text;
    }
};
}

TEST_F(ConfigSettingsTest, FirstStartTakesTheDefaultsWritesThemAndLogsOnce)
{
    // There is no file yet, so construction fails to load, falls back to the defaults and writes
    // them.
    ConfigSettings config;
    EXPECT_FALSE(config.GetValue(Options::Fullscreen, config.GetOnOffModes(), false));
    EXPECT_EQ(ConfigSettings::VSync, config.GetValue(Options::Framerate, config.GetFrameModes(), false));
    EXPECT_TRUE(config.GetValue(Options::Antialiasing, config.GetOnOffModes(), false));
    EXPECT_EQ(100, config.GetValue(Options::MusicVolume, config.GetVolumes(), false));
    EXPECT_EQ(100, config.GetValue(Options::SoundVolume, config.GetVolumes(), false));
    // One past the last of the 11 bindings, which stands for no armed row.
    EXPECT_EQ(11u, config.GetOption(Options::KeyBindings));

    const char* names[] = {"Left", "Right", "Up", "Down", "Jump", "Jetpack", "Rocket", "Rolling Bomb",
                           "Mine", "Pause", "Interface"};
    const sf::Keyboard::Key keys[] = {sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up, sf::Keyboard::Down,
                                      sf::Keyboard::F,    sf::Keyboard::E,     sf::Keyboard::D,  sf::Keyboard::S,
                                      sf::Keyboard::A,    sf::Keyboard::P,     sf::Keyboard::I};
    ASSERT_EQ(11u, config.GetKeyBindings().size());
    for (int action = 0; action < Actions::Count; ++action)
    {
        const ConfigSettings::KeyBinding& binding = config.GetKeyBindings()[action];
        // A binding sits at the index of its own action number, and callers may index the list by
        // action.
        EXPECT_EQ(action, binding.action);
        EXPECT_EQ(names[action], binding.name);
        EXPECT_EQ(keys[action], binding.key);
    }

    // The file has values, not positions: VSync is stored as 2 although it is at position 0, and
    // the armed row is not stored.
    EXPECT_EQ(ConfigFile("Options", "0; 2; 1; 100; 100; " + DefaultKeys), ReadText(ConfigPath));
    // The save goes through this temporary name, and nothing of it may be left afterwards.
    EXPECT_FALSE(shelltest::Exists(ConfigPath + ".tmp"));
    EXPECT_EQ(1, shelltest::CountEntries(log.Text()));
    EXPECT_NE(std::string::npos, log.Text().find("\nFailed to load configuration: (Input) Can't open file "
                                                 "\"Data/Config.txt\".\nDefault file has been created.\n"))
        << log.Text();
}

TEST_F(ConfigSettingsTest, SavedOptionsAndKeysReadBackWithoutRollback)
{
    {
        ConfigSettings config;
        config.SetValue(Options::Fullscreen, config.GetOnOffModes(), true);
        config.SetValue(Options::Framerate, config.GetFrameModes(), ConfigSettings::Fixed);
        config.SetValue(Options::Antialiasing, config.GetOnOffModes(), false);
        config.SetValue(Options::MusicVolume, config.GetVolumes(), 25);
        config.SetValue(Options::SoundVolume, config.GetVolumes(), 0);
        ASSERT_TRUE(config.BindKey(Actions::Jump, sf::Keyboard::Space));
        ASSERT_TRUE(config.BindKey(Actions::Pause, sf::Keyboard::Escape));
        config.Save();
    }
    EXPECT_EQ(ConfigFile("Options", "1; 1; 0; 25; 0; Left; Right; Up; Down; Space; E; D; S; A; Escape; I"),
              ReadText(ConfigPath));
    // Drops the entry of the first start, so that an entry from the second load would show.
    log.Clear();
    ConfigSettings reread;
    // Fixed is stored as 1 but sits at position 2; volume 25 becomes position 1 and volume 0
    // position 0.
    EXPECT_EQ("0 2 1 11 1 0 Left Right Up Down Space E D S A Escape I ", Values(reread));
    EXPECT_EQ("", log.Text());
}

// Each damaged file: what stays from the file, what the defaults fill, and the logged reason.
TEST_F(ConfigSettingsTest, DamagedFilesKeepWhatWasReadAndAreRewritten)
{
    struct Case
    {
        std::string file;
        std::string values;
        std::string reason; // empty: no rollback
    };
    const std::string keys = "Left Right Up Down F E D S A P I ";
    // Values are taken in file order until one fails, and the defaults fill the rest: "1; 0; 0"
    // keeps three options and then runs out of tokens. A value that parses but is not in its list,
    // such as volume 30, causes no rollback and leaves the position at 0 in a new object. The
    // section name is not checked, an unknown key name becomes Unknown, an extra token is ignored,
    // and keys used twice are kept as read.
    const Case cases[] = {
        {ConfigFile("Options", "1; 0; 0"), "0 1 1 11 4 4 " + keys,
         "token_container::operator>> - no elements in object"},
        {ConfigFile("Settings", "1; 1; 0; 50; 75; " + DefaultKeys), "0 2 1 11 2 3 " + keys, ""},
        {ConfigFile("Options", ""), "1 0 0 11 4 4 " + keys, "token_container::operator>> - no elements in object"},
        {ConfigFile("Options", "0; 2; 1; 30; 100; " + DefaultKeys), "1 0 0 11 0 4 " + keys, ""},
        {ConfigFile("Options", "0; 7; 1; 100; 100; " + DefaultKeys), "1 0 0 11 4 4 " + keys, ""},
        {ConfigFile("Options", "1; 2; yes; 100; 100; " + DefaultKeys), "0 0 0 11 4 4 " + keys,
         "token_container::operator>> - parse error"},
        {ConfigFile("Options", "0; 2; 1; 100; 100; Left; Right; Up; Down; Nothing; E; D; S; A; P; I; extra"),
         "1 0 0 11 4 4 Left Right Up Down Unknown E D S A P I ", ""},
        {ConfigFile("Options", "0; 2; 1; 100; 100; F; F; Up"), "1 0 0 11 4 4 F F Up Down F E D S A P I ",
         "Kein Token zum Lesen."},
        {"garbage\n", "1 0 0 11 4 4 " + keys,
         "tokenizer::tokenize - too few characters in string for begin/end of sequence"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteText(ConfigPath, c.file);
        log.Clear();
        ConfigSettings config;
        EXPECT_EQ(c.values, Values(config));
        if (c.reason.empty())
        {
            // Without a rollback there must be no entry, and the check of a rewritten file does
            // not apply.
            EXPECT_EQ("", log.Text());
            continue;
        }
        EXPECT_EQ(1, shelltest::CountEntries(log.Text()));
        EXPECT_NE(std::string::npos, log.Text().find("Failed to load configuration: " + c.reason)) << log.Text();
        // The rewritten file holds the values in effect and now reads cleanly.
        log.Clear();
        ConfigSettings reread;
        EXPECT_EQ(c.values, Values(reread));
        EXPECT_EQ("", log.Text());
    }
}

TEST_F(ConfigSettingsTest, AValueOutsideItsListIsWrittenAsTheOneInEffect)
{
    WriteText(ConfigPath, ConfigFile("Options", "0; 2; 1; 30; 100; " + DefaultKeys));
    ConfigSettings config;
    // 30 is not in the volume list, so the volume in effect is 0, the first in the list. Save then
    // writes that 0 instead of the 30 it read.
    EXPECT_EQ(0, config.GetValue(Options::MusicVolume, config.GetVolumes(), false));
    config.Save();
    EXPECT_EQ(ConfigFile("Options", "0; 2; 1; 0; 100; " + DefaultKeys), ReadText(ConfigPath));
}

TEST_F(ConfigSettingsTest, ReloadingDiscardsChangesButKeepsTheArmedRowAndValuesNotInTheLists)
{
    ConfigSettings config;
    config.SetValue(Options::SoundVolume, config.GetVolumes(), 50);
    // The armed row is not part of the file, so Load has nothing to replace it with and 3
    // survives.
    config.SetOption(Options::KeyBindings, 3);
    config.Load();
    EXPECT_EQ(100, config.GetValue(Options::SoundVolume, config.GetVolumes(), false));
    EXPECT_EQ(3u, config.GetOption(Options::KeyBindings));

    config.SetValue(Options::MusicVolume, config.GetVolumes(), 75);
    WriteText(ConfigPath, ConfigFile("Options", "0; 2; 1; 30; 100; " + DefaultKeys));
    config.Load();
    // The file's 30 is not in the list, so Load leaves this option alone and the unsaved 75 stays.
    EXPECT_EQ(75, config.GetValue(Options::MusicVolume, config.GetVolumes(), false));
}

TEST_F(ConfigSettingsTest, SetValueIgnoresValuesOutsideTheList)
{
    ConfigSettings config;
    config.SetValue(Options::MusicVolume, config.GetVolumes(), 50);
    config.SetValue(Options::MusicVolume, config.GetVolumes(), 51);
    // 51 was ignored, so the option still points at 50, position 2 of the list.
    EXPECT_EQ(2u, config.GetOption(Options::MusicVolume));
    config.SetValue(Options::Framerate, config.GetFrameModes(), static_cast<ConfigSettings::FrameMode>(5));
    EXPECT_EQ(ConfigSettings::VSync, config.GetValue(Options::Framerate, config.GetFrameModes(), false));
}

TEST_F(ConfigSettingsTest, BindingAKeyTakesItFromTheOtherAction)
{
    ConfigSettings config;
    EXPECT_TRUE(config.BindKey(Actions::Jump, sf::Keyboard::Left));
    // A key belongs to one action after BindKey: the action that held it is left with Unknown.
    EXPECT_EQ(sf::Keyboard::Unknown, config.GetBoundKey(Actions::Left));
    EXPECT_EQ(sf::Keyboard::Left, config.GetBoundKey(Actions::Jump));
    EXPECT_EQ(Actions::Jump, config.GetActionForKey(sf::Keyboard::Left));
    // Count is the answer for a key that no action uses; F was freed when Jump took Left.
    EXPECT_EQ(Actions::Count, config.GetActionForKey(sf::Keyboard::F));
    // The unbound action answers for the Unknown key.
    EXPECT_EQ(Actions::Left, config.GetActionForKey(sf::Keyboard::Unknown));

    // Binding an action to the key it already has must not clear that key as if another action
    // held it.
    EXPECT_TRUE(config.BindKey(Actions::Jump, sf::Keyboard::Left));
    EXPECT_EQ(sf::Keyboard::Left, config.GetBoundKey(Actions::Jump));

    // Unknown cannot be bound on request, and the refusal leaves the old key in place.
    EXPECT_FALSE(config.BindKey(Actions::Right, sf::Keyboard::Unknown));
    EXPECT_EQ(sf::Keyboard::Right, config.GetBoundKey(Actions::Right));
}

TEST_F(ConfigSettingsTest, EveryActionBoundLeavesNoActionForTheUnknownKey)
{
    ConfigSettings config;
    // Unknown is looked up like other keys, so it gives Count only while no action is unbound.
    EXPECT_EQ(Actions::Count, config.GetActionForKey(sf::Keyboard::Unknown));
    EXPECT_EQ(Actions::Mine, config.GetActionForKey(sf::Keyboard::A));
}

TEST_F(ConfigSettingsTest, AFailedSaveLeavesThePreviousFile)
{
    ConfigSettings config;
    const std::string before = ReadText(ConfigPath);
    // A folder under the temporary name makes the save fail at its first step, before the real
    // file is touched.
    std::filesystem::create_directory(ConfigPath + ".tmp");
    config.SetValue(Options::MusicVolume, config.GetVolumes(), 0);
    try
    {
        config.Save();
        FAIL() << "the save should fail";
    }
    catch (const ruk::io_exception& error)
    {
        EXPECT_STREQ("(Output) Can't open file \"Data/Config.txt.tmp\": Is a directory", error.what());
    }
    EXPECT_EQ(before, ReadText(ConfigPath));
}

TEST_F(ConfigSettingsTest, AMissingDataFolderFailsTheStartWithTheWritersError)
{
    // Removing the folder works only while it is empty, so this must come before a ConfigSettings
    // has written its file.
    std::filesystem::remove("Data");
    try
    {
        ConfigSettings config;
        FAIL() << "the configurator should not be built";
    }
    catch (const ruk::io_exception& error)
    {
        EXPECT_STREQ("(Output) Can't open file \"Data/Config.txt.tmp\": No such file or directory", error.what());
    }
    // The entry is logged only once the defaults have been written. That write failed here, so the
    // exception is the sole report.
    EXPECT_EQ("", log.Text());
}

TEST_F(ConfigSettingsTest, OnlyFullscreenAndAntialiasingNeedANewWindow)
{
    ConfigSettings config;
    config.MarkApplied();
    EXPECT_FALSE(config.NeedsNewWindow());
    // Each number differs from the default at its place, 1 0 0 11 4 4, so every step is a real
    // change.
    const unsigned changed[] = {0, 2, 1, 3, 0, 0};
    for (unsigned option = 0; option < ConfigSettingsDetail::OptionCount; ++option)
    {
        const unsigned before = config.GetOption(option);
        config.SetOption(option, changed[option]);
        const bool expected = option == Options::Fullscreen || option == Options::Antialiasing;
        EXPECT_EQ(expected, config.NeedsNewWindow()) << option;
        // Restoring the option lets the next round test its own change alone.
        config.SetOption(option, before);
    }
    // The applied values are what GetValue reads with applied set.
    config.SetValue(Options::Fullscreen, config.GetOnOffModes(), true);
    // The change is current but not yet applied, so reading with applied set still gives the old
    // value until MarkApplied.
    EXPECT_FALSE(config.GetValue(Options::Fullscreen, config.GetOnOffModes(), true));
    config.MarkApplied();
    EXPECT_TRUE(config.GetValue(Options::Fullscreen, config.GetOnOffModes(), true));
    EXPECT_FALSE(config.NeedsNewWindow());
}
