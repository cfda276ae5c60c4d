// Cut and garbled versions of valid files: every load ends with usable values
// and a file that loads cleanly next time, never with an escaping error.
#include "shell/ConfigSettings.h"
#include "shell/ProfileManager.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Applies one to four random changes: cutting the end off, overwriting a byte, inserting a
// character or deleting one. A change may have no effect, for instance when a byte is replaced by
// itself.
std::string Garble(const std::string& text, std::mt19937& random)
{
    std::string garbled = text;
    const int changes = std::uniform_int_distribution<int>(1, 4)(random);
    // The loop stops once the text is empty, which a cut at position 0 causes; size() - 1 would
    // otherwise wrap around to a huge upper bound.
    for (int i = 0; i < changes && !garbled.empty(); ++i)
    {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, garbled.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 3)(random))
        {
        case 0:
            garbled.resize(at);
            break;
        case 1:
            garbled[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        case 2:
            // Inserts mostly characters with a meaning in the files, such as digits and
            // separators. The literal has 17 characters, so index 17 picks its terminating zero
            // and a null byte can be inserted as well.
            garbled.insert(at, 1, "0123456789-;{} \n\r"[std::uniform_int_distribution<int>(0, 17)(random)]);
            break;
        default:
            garbled.erase(at, 1);
            break;
        }
    }
    return garbled;
}

class HostileFileTest : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
    // The fixed seed restarts for every test, so a failing round comes back on the next run.
    std::mt19937 random{20150507};
};
}

TEST_F(HostileFileTest, GarbledProfileAndHighscoreFilesLoadOrRollBack)
{
    ProfileManager writer;
    writer.LoadProfiles();
    for (const char* name : {"Anna", "Bo Two", "C3"})
        writer.CreateProfile(name);
    writer.SelectProfile(1);
    writer.SetLevel(3, 2);
    writer.GotoNextLevel();
    writer.UnlockControl(Configurator::Actions::Jetpack);
    writer.SetPlayerState(Player::PlayerState(7, 12, 4500, 3, 2, 1));
    writer.SaveProfiles();
    writer.UpdateHighscores();
    // Read once and garbled afresh in each round, so damage doesn't pile up over the 400 rounds.
    const std::string profiles = shelltest::ReadText("Data/Profiles.txt");
    const std::string highscores = shelltest::ReadText("Data/Highscore.txt");

    for (int round = 0; round < 400; ++round)
    {
        const std::string garbledProfiles = Garble(profiles, random);
        const std::string garbledHighscores = Garble(highscores, random);
        // Adds the exact garbled text to the message of any failure in this round.
        SCOPED_TRACE(garbledProfiles + "\n" + garbledHighscores);
        shelltest::WriteText("Data/Profiles.txt", garbledProfiles);
        shelltest::WriteText("Data/Highscore.txt", garbledHighscores);
        ProfileManager manager;
        ASSERT_NO_THROW(manager.LoadProfiles());
        ASSERT_NO_THROW(manager.LoadHighscores());
        EXPECT_LE(manager.GetProfiles().size(), ProfileManagerDetail::MaxProfiles);
        for (const ProfileManager::Profile& profile : manager.GetProfiles())
            EXPECT_TRUE(ProfileManagerDetail::IsPlausibleProfile(profile));
        EXPECT_LE(manager.GetHighscores().size(), ProfileManagerDetail::MaxHighscoreEntries);

        // Whatever was kept is written back as a file that loads cleanly.
        manager.SaveProfiles();
        manager.SaveHighscores();
        // The first load may rightly have reported errors. Clearing the log leaves only what the
        // second load says, which must be nothing.
        log.Clear();
        ProfileManager reread;
        reread.LoadProfiles();
        reread.LoadHighscores();
        // Equal counts show that saving and loading again neither drops nor adds entries.
        EXPECT_EQ(manager.GetProfiles().size(), reread.GetProfiles().size());
        EXPECT_EQ(manager.GetHighscores().size(), reread.GetHighscores().size());
        EXPECT_EQ("", log.Text());
    }
}

TEST_F(HostileFileTest, GarbledConfigFilesGiveValidOptions)
{
    {
        ConfigSettings writer;
        writer.SetValue(ConfigSettings::Options::MusicVolume, writer.GetVolumes(), 50);
        writer.BindKey(ConfigSettings::Actions::Jump, sf::Keyboard::Space);
        writer.Save();
    }
    const std::string config = shelltest::ReadText("Data/Config.txt");
    for (int round = 0; round < 400; ++round)
    {
        const std::string garbled = Garble(config, random);
        SCOPED_TRACE(garbled);
        shelltest::WriteText("Data/Config.txt", garbled);
        // Constructing the settings reads the file, so an error that escapes would end the test
        // here.
        ConfigSettings settings;
        // An option is an index into its list of modes, so it has to stay below the list's size
        // whatever number the file held.
        EXPECT_LT(settings.GetOption(ConfigSettings::Options::Fullscreen), settings.GetOnOffModes().size());
        EXPECT_LT(settings.GetOption(ConfigSettings::Options::Framerate), settings.GetFrameModes().size());
        EXPECT_LT(settings.GetOption(ConfigSettings::Options::Antialiasing), settings.GetOnOffModes().size());
        EXPECT_LT(settings.GetOption(ConfigSettings::Options::MusicVolume), settings.GetVolumes().size());
        EXPECT_LT(settings.GetOption(ConfigSettings::Options::SoundVolume), settings.GetVolumes().size());
        // The number of bindings stays at 11 even when the garbled file has lost or gained lines.
        EXPECT_EQ(11u, settings.GetKeyBindings().size());

        log.Clear();
        // Nothing is saved explicitly in this loop, so the first construction must itself have
        // left a file that reads without complaint.
        ConfigSettings reread;
        EXPECT_EQ("", log.Text());
    }
}
