/*
 * Checks how ProfileManager stores profiles and highscores, and how it recovers from files it
 * can't accept. Most tests write a record file with the helpers below, load it, and compare the
 * lists in memory, the error log and the files left on disk. A refused file must give empty lists,
 * one log entry and a fresh valid file, with the refused text kept under an error name. Tests that
 * save often read the result with a second manager, which knows nothing but what reached the disk.
 * Further tests cover level order, unlocked controls and saves that fail.
 */
#include "shell/ProfileManager.h"

#include "ShellTestSupport.h"
#include "ruk/io_exception.h"
#include "ruk/token_container.h"
#include "world/RecordConventions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <stdexcept>
#include <sys/resource.h>

using shelltest::Exists;
using shelltest::ReadText;
using shelltest::WriteText;
using Actions = Configurator::Actions;
using LevelInfo = ProfileManager::LevelInfo;

namespace
{
// Relative paths, resolved against the working directory, so the fixture's folder must be in place
// before a manager loads or saves.
const std::string ProfilePath = "Data/Profiles.txt";
const std::string ProfileErrorPath = "Data/Profiles_error.txt";
const std::string HighscorePath = "Data/Highscore.txt";
const std::string HighscoreErrorPath = "Data/Highscore_error.txt";

// Cuts at a semicolon followed by a space, so "A; 10" gives "A" and "10", while "A;10" stays
// whole. The rest after the last separator is added even when empty, so the result has at least
// one token.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string::size_type start = 0;
    for (std::string::size_type at = line.find("; "); at != std::string::npos; at = line.find("; ", start))
    {
        tokens.push_back(line.substr(start, at - start));
        start = at + 2;
    }
    tokens.push_back(line.substr(start));
    return tokens;
}

// A record file as the game writes it, with the checksum the game computes
// (or the one given), so tests can hand the loader any values.
std::string RecordFile(const std::string& title, const std::string& section, const std::vector<std::string>& lines,
                       const std::string* checksumText = nullptr)
{
    // A file without lines carries checksum 0, not the seed; this matches the {0} the game writes
    // into an empty file.
    unsigned long checksum = lines.empty() ? 0 : ProfileManagerDetail::ChecksumSeed;
    std::string text = "..:: " + title + " ::..\n\n.: " + section + " :.\n";
    for (const std::string& line : lines)
    {
        ruk::token_container tokens;
        for (const std::string& token : Split(line))
            tokens << token;
        // The checksum is carried on from line to line and covers the record lines alone; title
        // and section name don't enter it. That is why a wrong section name has to be refused by
        // other means than a mismatch in the number.
        Hash(checksum, tokens);
        text += "{" + line + "}\n";
    }
    // A given text replaces the computed number, which makes a file whose lines are well formed
    // but whose checksum is wrong.
    text += "\n.: Checksum :.\n{" + (checksumText ? *checksumText : std::to_string(checksum)) + "}\n";
    return text;
}

std::string ProfileFile(const std::vector<std::string>& lines)
{
    return RecordFile("Quarn Profile File (Version 2.3.3)", "Profiles", lines);
}

std::string HighscoreFile(const std::vector<std::string>& lines)
{
    return RecordFile("Quarn Highscore File (Version 2.3.3)", "Highscore", lines);
}

// The default values are, in order: campaign flag, two pairs of area and level, lives, coins,
// score, unlocked bits and three ammunition counts. They describe a fresh profile at level 1-1
// with 3 lives, so a test can spell out just the values it is about.
std::string Profile(const std::string& name, const std::string& values = "0; 1; 1; 1; 1; 3; 0; 0; 0; 0; 0; 0")
{
    return name + "; " + values;
}

// While it lives, no file of this process grows past the given size: the
// write that would (a full disk, as the writer sees it) fails instead.
class FileSizeLimit
{
public:
    // The signal has to be ignored before the limit drops: by default SIGXFSZ ends the process,
    // but when ignored, the write past the limit returns an error the writer can report.
    explicit FileSizeLimit(std::size_t bytes) : oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        rlimit limit = oldLimit;
        // Lowers the soft limit alone. The hard limit stays as it was, so an ordinary process may
        // raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is lifted while the signal is still ignored,
    // and then the old handler returns.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    }
    // A copy would restore the process-wide limit and handler a second time, perhaps while another
    // limit is still meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit oldLimit;
    void (*oldHandler)(int);
};

// Members are built in the order written and destroyed in reverse, so folder and log exist before
// the manager and outlive it. Each test gets its own set and starts with no profile or highscore
// loaded.
class ProfileManagerTest : public ::testing::Test
{
protected:
    shelltest::TempWorkDir folder;
    shelltest::ErrorCapture log;
    ProfileManager manager;

    // Demands exactly one log entry, so a test has to clear the log if an earlier load has already
    // written to it. The full stop and line feed after the reason are part of the search, so a
    // longer message that merely starts with the reason doesn't pass.
    void ExpectRollback(const std::string& what, const std::string& reason)
    {
        EXPECT_EQ(1, shelltest::CountEntries(log.Text()));
        EXPECT_NE(std::string::npos,
                  log.Text().find("Failed to load " + what + ": " + reason + ".\nEmpty file has been created.\n"))
            << log.Text();
    }

    // Scores and Names list the table in the manager's order, so comparing them checks the sorting
    // as well as the contents.
    std::vector<long> Scores() const
    {
        std::vector<long> scores;
        for (const ProfileManager::Highscore& entry : manager.GetHighscores())
            scores.push_back(entry.score);
        return scores;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ProfileManager::Highscore& entry : manager.GetHighscores())
            names.push_back(entry.name);
        return names;
    }

    // Names follow the position in the list given, P1, P2 and so on, not the rank. Entries with
    // equal scores can thus be told apart after sorting. It writes the file only; the manager sees
    // the entries at its next load.
    void FillTable(std::initializer_list<long> scores)
    {
        std::vector<std::string> lines;
        int number = 0;
        for (long score : scores)
            lines.push_back("P" + std::to_string(++number) + "; " + std::to_string(score));
        WriteText(HighscorePath, HighscoreFile(lines));
    }
};
}

// A missing file is treated as a rollback: it is logged and an empty file is written in its place.
TEST_F(ProfileManagerTest, FirstStartWritesEmptyValidFilesAndLogsEach)
{
    manager.LoadProfiles();
    EXPECT_TRUE(manager.GetProfiles().empty());
    EXPECT_EQ("..:: Quarn Profile File (Version 2.3.3) ::..\n\n.: Profiles :.\n\n.: Checksum :.\n{0}\n",
              ReadText(ProfilePath));
    ExpectRollback("profiles", "(Input) Can't open file \"Data/Profiles.txt\"");
    // There was no file to keep, so no error file may appear.
    EXPECT_FALSE(Exists(ProfileErrorPath));

    log.Clear();
    manager.LoadHighscores();
    EXPECT_EQ("..:: Quarn Highscore File (Version 2.3.3) ::..\n\n.: Highscore :.\n\n.: Checksum :.\n{0}\n",
              ReadText(HighscorePath));
    ExpectRollback("highscores", "(Input) Can't open file \"Data/Highscore.txt\"");

    log.Clear();
    // The files just written must load without a word in the log, or each start would report a
    // failure again.
    manager.LoadProfiles();
    manager.LoadHighscores();
    EXPECT_EQ("", log.Text());
}

TEST_F(ProfileManagerTest, ProfilesRoundTripWithEveryStoredField)
{
    manager.LoadProfiles();
    manager.CreateProfile("Anna Lee 7");
    manager.CreateProfile("Bo");
    // Selects Bo, the second profile created; the setters that follow act on the selected profile,
    // so Anna must come back with her starting values.
    manager.SelectProfile(1);
    manager.SetLevel(2, 3);
    manager.SetCampaign(true);
    Player::PlayerState state(5, 17, 987654321L, 3, 4, 6);
    // Energy, suit and suit time get values unlike their defaults, so that finding the defaults
    // after the reread shows they were not stored.
    state.energy = 1;
    state.skill = Player::Titan;
    state.skillTime = 99;
    manager.SetPlayerState(state);
    // Mine is bit 4 and Jetpack bit 8, so the stored unlocked value is 12.
    manager.UnlockControl(Actions::Mine);
    manager.UnlockControl(Actions::Jetpack);
    // Moves from 2-3 to 2-4 and lifts the best level with it, which is why both pairs in the file
    // read 2; 4.
    manager.GotoNextLevel();
    manager.SaveProfiles();

    log.Clear();
    ProfileManager reread;
    reread.LoadProfiles();
    EXPECT_EQ("", log.Text());
    ASSERT_EQ(2u, reread.GetProfiles().size());
    const ProfileManager::Profile& anna = reread.GetProfiles()[0];
    EXPECT_EQ("Anna Lee 7", anna.name);
    EXPECT_EQ(LevelInfo(1, 1), anna.level);
    EXPECT_FALSE(anna.campaign);
    const ProfileManager::Profile& bo = reread.GetProfiles()[1];
    EXPECT_EQ("Bo", bo.name);
    EXPECT_TRUE(bo.campaign);
    EXPECT_EQ(LevelInfo(2, 4), bo.level);
    EXPECT_EQ(LevelInfo(2, 4), bo.best);
    EXPECT_EQ(12u, bo.unlocked);
    EXPECT_EQ(5, bo.state.lives);
    EXPECT_EQ(17, bo.state.coins);
    EXPECT_EQ(987654321L, bo.state.score);
    EXPECT_EQ((std::array<short, 3>{{3, 4, 6}}), bo.state.ammo);
    // Energy and suits are not stored.
    EXPECT_EQ(PlayerDetail::MaxEnergy, bo.state.energy);
    EXPECT_EQ(Player::NoSkill, bo.state.skill);
    EXPECT_EQ(0, bo.state.skillTime);
    // Pins the order of the fields in the file. Two fields swapped in both saving and loading
    // would still survive the round trip, but not this line.
    EXPECT_NE(std::string::npos, ReadText(ProfilePath).find("{Bo; 1; 2; 4; 2; 4; 5; 17; 987654321; 12; 3; 4; 6}"));
}

// The error file from an earlier failure gives way to the newly refused file, so the latest
// damaged text is the one kept.
TEST_F(ProfileManagerTest, AnEditedChecksumRollsBackAndKeepsTheFileUnderItsErrorName)
{
    const std::string edited = "4242";
    const std::string damaged =
        RecordFile("Quarn Profile File (Version 2.3.3)", "Profiles", {Profile("Anna")}, &edited);
    WriteText(ProfilePath, damaged);
    WriteText(ProfileErrorPath, "an older error file");
    manager.LoadProfiles();
    EXPECT_TRUE(manager.GetProfiles().empty());
    ExpectRollback("profiles", "Incorrect checksum");
    EXPECT_EQ(damaged, ReadText(ProfileErrorPath));
    EXPECT_NE(std::string::npos, ReadText(ProfilePath).find("{0}"));
}

TEST_F(ProfileManagerTest, AnEditedValueBreaksTheChecksum)
{
    std::string text = ProfileFile({Profile("Anna")});
    // Turns the 3 lives into 9 and leaves the old checksum in place. The replaced piece is 7
    // characters long, and so is the new one.
    text.replace(text.find("; 3; 0;"), 7, "; 9; 0;");
    WriteText(ProfilePath, text);
    manager.LoadProfiles();
    EXPECT_TRUE(manager.GetProfiles().empty());
    ExpectRollback("profiles", "Incorrect checksum");
}

// With nothing to set aside, the rollback must leave the error file alone; otherwise a start
// without a profile file would wipe out the last damaged copy.
TEST_F(ProfileManagerTest, AMissingFileKeepsAnEarlierErrorFile)
{
    WriteText(ProfileErrorPath, "profiles damaged earlier");
    manager.LoadProfiles();
    EXPECT_EQ("profiles damaged earlier", ReadText(ProfileErrorPath));
}

TEST_F(ProfileManagerTest, DamagedProfileFilesAreRolledBack)
{
    struct Case
    {
        std::string file;
        std::string reason;
    };
    // Tested apart from the table below, because only the start of its reason, "(Input) ", is
    // checked.
    std::string noFinalLineFeed = ProfileFile({Profile("Anna")});
    noFinalLineFeed.pop_back();
    const std::string wrong = "4242";
    // Where RecordFile computes the checksum, the file passes that check and the reason names the
    // fault inside the lines. The bad values sit close to the border: 16 is one bit past the four
    // unlock bits, and 4-2 lies one level past 4-1, where a finished campaign stands. 99999
    // doesn't fit a short, so it fails while being parsed and not in the check of values.
    const Case cases[] = {
        {"..:: Quarn Profile File (Version 2.3.3) ::..\n\n.: Profiles :.\n{" + Profile("Anna") + "}\n",
         "Incorrect checksum"},
        // Nothing after the checksum line makes up for a wrong checksum.
        {RecordFile("Quarn Profile File (Version 2.3.3)", "Profiles",
                    {Profile("Anna", "1; 3; 4; 3; 4; 99; 0; 999999; 15; 9; 9; 9")}, &wrong) +
             "{x}\n",
         "Incorrect checksum"},
        {RecordFile("Quarn Profile File (Version 2.3.3)", "Profiles", {Profile("Anna")}, &wrong) +
             "\n.: More :.\n{x}\n",
         "Incorrect checksum"},
        // A first section of another name is not a profile file.
        {"..:: Quarn Profile File ::..\n\n.: Other :.\n{x}\n", "Incorrect checksum"},
        {RecordFile("Quarn Profile File (Version 2.3.3)", "Players", {Profile("Anna")}), "Incorrect checksum"},
        {ProfileFile({"Anna; 1; 1"}), "token_container::operator>> - no elements in object"},
        {ProfileFile({"Anna; x; 1; 1; 1; 1; 3; 0; 0; 0"}), "token_container::operator>> - parse error"},
        {ProfileFile({Profile("A"), Profile("B"), Profile("C"), Profile("D"), Profile("E"), Profile("F")}),
         "Too many profiles"},
        {ProfileFile({Profile("A"), "B; 0; 4; 2; 4; 1; 3; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 2"},
        {ProfileFile({"A; 0; 1; 5; 1; 5; 3; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 0; 1; 1; 1; 3; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 65535; 1; 3; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; -1; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; 3; -5; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; 3; 0; -7; 0; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; 3; 0; 0; 16; 0; 0; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; 3; 0; 0; 0; 0; -1; 0"}), "Invalid values in profile 1"},
        {ProfileFile({"A; 0; 1; 1; 1; 1; 3; 0; 0; 0; 0; 0; 99999"}), "token_container::operator>> - parse error"},
        // A name the game could not save again.
        {ProfileFile({"A\rB; 0; 1; 1; 1; 1; 3; 0; 0; 0; 0; 0; 0"}), "Invalid values in profile 1"},
    };
    // One manager loads all the cases in turn, so each must also clear what the load before left
    // behind. The log is cleared each time because ExpectRollback counts its entries.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteText(ProfilePath, c.file);
        log.Clear();
        manager.LoadProfiles();
        EXPECT_TRUE(manager.GetProfiles().empty());
        ExpectRollback("profiles", c.reason);
        // The refused file is kept character for character, so a player's damaged data can still
        // be looked at.
        EXPECT_EQ(c.file, ReadText(ProfileErrorPath));
    }

    WriteText(ProfilePath, noFinalLineFeed);
    log.Clear();
    manager.LoadProfiles();
    EXPECT_TRUE(manager.GetProfiles().empty());
    EXPECT_EQ(1, shelltest::CountEntries(log.Text()));
    EXPECT_NE(std::string::npos, log.Text().find("Failed to load profiles: (Input) ")) << log.Text();
}

TEST_F(ProfileManagerTest, FilesTheGameCanReachLoad)
{
    struct Case
    {
        std::string file;
        std::size_t profiles;
    };
    // These files look odd but must be accepted. The first stands at 4-1, an area with no levels
    // of its own, with no lives left, 49 coins and all four controls unlocked, as 1 + 2 + 4 + 8 =
    // 15.
    const Case cases[] = {
        // A finished campaign stands past the last level.
        {ProfileFile({"A; 0; 4; 1; 4; 1; 0; 49; 0; 15; 0; 0; 0"}), 1},
        {ProfileFile({Profile("A"), Profile("B"), Profile("C"), Profile("D"), Profile("E")}), 5},
        // Lines after a checksum that matches are not read.
        {RecordFile("Quarn Profile File (Version 2.3.3)", "Profiles", {Profile("A")}) + "{more}\n", 1},
        // A file of no profiles may hold the "Checksum" section alone.
        {"..:: Quarn Profile File ::..\n\n.: Checksum :.\n{0}\n", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteText(ProfilePath, c.file);
        manager.LoadProfiles();
        EXPECT_EQ(c.profiles, manager.GetProfiles().size());
        EXPECT_EQ("", log.Text());
        // A load that succeeds must not write the file anew, even if its text differs from what a
        // save would give.
        EXPECT_EQ(c.file, ReadText(ProfilePath));
    }
    EXPECT_FALSE(Exists(ProfileErrorPath));
}

TEST_F(ProfileManagerTest, ValuesUpToTheLimitsOfPlayLoadAndValuesPastThemRollBack)
{
    // Each number is the largest one accepted. Coins stop at 49 because CoinToLifeAmount is 50,
    // and the checks below compare with the game's own constants, so a changed constant shows up
    // here.
    const std::string atLimits = "A; 1; 3; 4; 3; 4; 999; 49; 999999999; 15; 999; 999; 999";
    WriteText(ProfilePath, ProfileFile({atLimits}));
    manager.LoadProfiles();
    ASSERT_EQ(1u, manager.GetProfiles().size());
    const Player::PlayerState& state = manager.GetProfiles()[0].state;
    EXPECT_EQ(PlayerDetail::MaxLives, state.lives);
    EXPECT_EQ(PlayerDetail::CoinToLifeAmount - 1, state.coins);
    EXPECT_EQ(PlayerDetail::MaxScore, state.score);
    EXPECT_EQ((std::array<short, 3>{{PlayerDetail::MaxAmmo, PlayerDetail::MaxAmmo, PlayerDetail::MaxAmmo}}),
              state.ammo);
    EXPECT_EQ("", log.Text());

    // Lives, coins, score, unlocked bits and ammunition one past a limit, and at the limits of their types.
    for (const std::string values :
         {"1000; 0; 0; 15; 0; 0; 0", "3; 50; 0; 15; 0; 0; 0", "3; 0; 1000000000; 15; 0; 0; 0",
          "3; 0; 0; 15; 1000; 0; 0", "3; 0; 0; 15; 0; 0; 1000", "32767; 0; 0; 15; 0; 0; 0",
          "3; 32767; 0; 15; 0; 0; 0", "3; 0; 9223372036854775807; 15; 0; 0; 0", "3; 0; 0; 15; 0; 32767; 0"})
    {
        // The fixed part holds a valid campaign flag and the level 3-4 twice, so a refusal can
        // come only from the seven values appended.
        const std::string file = ProfileFile({"A; 1; 3; 4; 3; 4; " + values});
        SCOPED_TRACE(file);
        WriteText(ProfilePath, file);
        log.Clear();
        manager.LoadProfiles();
        EXPECT_TRUE(manager.GetProfiles().empty());
        ExpectRollback("profiles", "Invalid values in profile 1");
        EXPECT_EQ(file, ReadText(ProfileErrorPath));
    }
}

// The ammunition counts are the one part of a profile line that may be cut short here. B gives
// just 7, so its second and third counts stay at the 2 and 3 read for A, and the result is 7, 2, 3
// without a log entry.
TEST_F(ProfileManagerTest, AShortLineKeepsThePreviousLinesAmmunition)
{
    WriteText(ProfilePath, ProfileFile({"A; 0; 1; 1; 1; 1; 3; 0; 0; 0; 1; 2; 3", "B; 0; 1; 1; 1; 1; 3; 0; 0; 0; 7"}));
    manager.LoadProfiles();
    ASSERT_EQ(2u, manager.GetProfiles().size());
    EXPECT_EQ((std::array<short, 3>{{7, 2, 3}}), manager.GetProfiles()[1].state.ammo);
    EXPECT_EQ("", log.Text());
}

TEST_F(ProfileManagerTest, CreatingRefusesASixthProfileATakenNameAndUnstorableNames)
{
    manager.LoadProfiles();
    // Of nine names five get in. The second "Anna" is taken, though "anna" is not, as case counts.
    // "Cy; Dee" holds the field separator and the next name a line break, so neither could be read
    // back. "Fay" would be the sixth profile.
    for (const char* name : {"Anna", "anna", "Anna", "Bo", "Cy; Dee", "Line\nbreak", "Di", "Ed", "Fay"})
        manager.CreateProfile(name);
    std::vector<std::string> names;
    for (const ProfileManager::Profile& profile : manager.GetProfiles())
        names.push_back(profile.name);
    EXPECT_EQ((std::vector<std::string>{"Anna", "anna", "Bo", "Di", "Ed"}), names);
    const ProfileManager::Profile& fresh = manager.GetProfiles()[0];
    EXPECT_EQ(LevelInfo(1, 1), fresh.level);
    EXPECT_EQ(LevelInfo(1, 1), fresh.best);
    EXPECT_FALSE(fresh.campaign);
    EXPECT_EQ(0u, fresh.unlocked);
    EXPECT_EQ(3, fresh.state.lives);

    // SaveProfiles is never called in this test, so finding five profiles on disk shows that
    // creating one also saves it.
    ProfileManager reread;
    reread.LoadProfiles();
    EXPECT_EQ(5u, reread.GetProfiles().size());
}

TEST_F(ProfileManagerTest, DeletingSavesAndKeepsTheIndex)
{
    manager.LoadProfiles();
    for (const char* name : {"A", "B", "C"})
        manager.CreateProfile(name);
    // With A, B and C in the list, deleting index 1 moves C down into that place. The index itself
    // stays 1 and so now means C.
    manager.SelectProfile(1);
    manager.DeleteProfile();
    EXPECT_EQ(1u, manager.GetCurrentIndex());
    EXPECT_EQ("C", manager.GetName());
    ProfileManager reread;
    reread.LoadProfiles();
    ASSERT_EQ(2u, reread.GetProfiles().size());
    EXPECT_EQ("C", reread.GetProfiles()[1].name);

    // An index past the list is refused instead of reaching outside it.
    manager.SelectProfile(2);
    // Selecting index 2 in a list of two is accepted; the exception comes when the profile is
    // used. DeleteProfile doesn't throw in that state but leaves the list as it is.
    EXPECT_THROW(manager.GetName(), std::out_of_range);
    EXPECT_THROW(manager.GotoNextLevel(), std::out_of_range);
    manager.DeleteProfile();
    EXPECT_EQ(2u, manager.GetProfiles().size());
}

TEST_F(ProfileManagerTest, AFailedSaveLeavesThePreviousFile)
{
    manager.LoadProfiles();
    manager.CreateProfile("Anna");
    const std::string before = ReadText(ProfilePath);
    // A folder with the temporary file's name makes opening that file fail. The save writes there
    // first, so the real file is not touched before the new one is complete.
    std::filesystem::create_directory(ProfilePath + ".tmp");
    // A try block instead of EXPECT_THROW, as the message is checked too: it must name the
    // temporary path and the system's reason. Without the FAIL, a save that goes through would
    // pass unnoticed.
    try
    {
        manager.CreateProfile("Bo");
        FAIL() << "the save should fail";
    }
    catch (const ruk::io_exception& error)
    {
        EXPECT_STREQ("(Output) Can't open file \"Data/Profiles.txt.tmp\": Is a directory", error.what());
    }
    EXPECT_EQ(before, ReadText(ProfilePath));
}

TEST_F(ProfileManagerTest, ASaveThatFailsAfterSomeLinesLeavesThePreviousFile)
{
    manager.LoadProfiles();
    for (const char* name : {"Anna", "Bo", "Cy", "Di"})
        manager.CreateProfile(name);
    // This block bounds the life of the limit, which holds for the whole process: it must be gone
    // before later code writes files again.
    const std::string before = ReadText(ProfilePath);
    {
        // Room for the title and two profile lines of the new file.
        const FileSizeLimit limit(before.find("{Cy;"));
        // The limit is the offset of the line for Cy in the old file, so the new one runs out of
        // room in the midst of its profiles. The failure must be reported and not leave a
        // shortened file.
        EXPECT_THROW(manager.CreateProfile("Ed"), ruk::io_exception);
    }
    EXPECT_EQ(before, ReadText(ProfilePath));
    // A half-written temporary file is removed, so it can't be left lying beside the real one.
    EXPECT_FALSE(Exists(ProfilePath + ".tmp"));
    ProfileManager reread;
    reread.LoadProfiles();
    EXPECT_EQ(4u, reread.GetProfiles().size());
}

TEST_F(ProfileManagerTest, LevelsFollowOneAnotherAcrossAreasToTheEnd)
{
    manager.LoadProfiles();
    manager.CreateProfile("A");
    manager.SelectProfile(0);
    // From 1-3 the steps are 1-4 and then 2-1, since each of the three areas has four levels.
    manager.SetLevel(1, 3);
    manager.GotoNextLevel();
    EXPECT_EQ(LevelInfo(1, 4), manager.GetLevel());
    manager.GotoNextLevel();
    EXPECT_EQ(LevelInfo(2, 1), manager.GetLevel());
    EXPECT_EQ(LevelInfo(2, 1), manager.GetBestLevel());

    // Going on from an earlier level does not lower the best.
    manager.SetLevel(ProfileManager::LevelInfo(1, 1));
    manager.GotoNextLevel();
    EXPECT_EQ(LevelInfo(1, 2), manager.GetLevel());
    EXPECT_EQ(LevelInfo(2, 1), manager.GetBestLevel());

    manager.SetLevel(3, 4);
    // Standing at the last level, 3-4, doesn't count as the end. The step beyond leads to 4-1,
    // which has no level behind it and marks the campaign as finished.
    EXPECT_FALSE(manager.HasReachedEnd());
    manager.GotoNextLevel();
    EXPECT_EQ(LevelInfo(4, 1), manager.GetLevel());
    EXPECT_EQ(LevelInfo(4, 1), manager.GetBestLevel());
    EXPECT_TRUE(manager.HasReachedEnd());

    EXPECT_EQ(4, manager.GetNbLevelsInArea(1));
    EXPECT_EQ(4, manager.GetNbLevelsInArea(3));
    // Areas outside 1 to 3 have no levels, and asking for them, even with a negative number, gives
    // 0 and no exception.
    EXPECT_EQ(0, manager.GetNbLevelsInArea(4));
    EXPECT_EQ(0, manager.GetNbLevelsInArea(0));
    EXPECT_EQ(0, manager.GetNbLevelsInArea(-1));
}

// The area decides first, so 1-4 comes before 2-1 although its level number is higher. A level is
// not less than itself, as sorting and comparing for the best level need.
TEST(LevelInfoTest, OrderIsAreaFirstThenLevel)
{
    EXPECT_TRUE(LevelInfo(1, 4) < LevelInfo(2, 1));
    EXPECT_TRUE(LevelInfo(2, 1) < LevelInfo(2, 2));
    EXPECT_FALSE(LevelInfo(2, 2) < LevelInfo(2, 2));
    EXPECT_TRUE(LevelInfo(3, 1) > LevelInfo(2, 4));
    EXPECT_FALSE(LevelInfo(2, 4) > LevelInfo(3, 1));
    EXPECT_EQ("2-3", GetLevelName(LevelInfo(2, 3)));
}

TEST_F(ProfileManagerTest, ControlsUnlockThroughAnyProfile)
{
    EXPECT_EQ(1u, GetActionBitmask(Actions::Rocket));
    EXPECT_EQ(2u, GetActionBitmask(Actions::RollingBomb));
    EXPECT_EQ(4u, GetActionBitmask(Actions::Mine));
    EXPECT_EQ(8u, GetActionBitmask(Actions::Jetpack));
    // Controls without a bit are open from the start, even here, where no profile is loaded yet.
    // Count, which follows the real actions, is treated the same way.
    for (Actions::Type action : {Actions::Left, Actions::Right, Actions::Up, Actions::Down, Actions::Jump,
                                 Actions::Pause, Actions::Interface, Actions::Count})
    {
        EXPECT_EQ(0u, GetActionBitmask(action));
        EXPECT_TRUE(manager.IsControlUnlocked(action));
    }

    manager.LoadProfiles();
    manager.CreateProfile("A");
    manager.CreateProfile("B");
    EXPECT_FALSE(manager.IsControlUnlocked(Actions::Rocket));
    manager.SelectProfile(0);
    manager.UnlockControl(Actions::Rocket);
    // Left has the mask 0, so unlocking it changes nothing and the value stays at the 1 of Rocket.
    manager.UnlockControl(Actions::Left);
    EXPECT_EQ(1u, manager.GetProfiles()[0].unlocked);
    manager.SelectProfile(1);
    // B has unlocked nothing itself; the Rocket of A is enough, since all profiles are asked and
    // not just the selected one.
    EXPECT_TRUE(manager.IsControlUnlocked(Actions::Rocket));
    EXPECT_FALSE(manager.IsControlUnlocked(Actions::Jetpack));
}

TEST_F(ProfileManagerTest, HighscoresRoundTripInScoreOrder)
{
    // The file is out of order on purpose. Loading sorts it from high to low and keeps the two
    // entries of 300 in file order, so P1 stays ahead of P3.
    FillTable({300, 900, 300, 500});
    manager.LoadHighscores();
    EXPECT_EQ((std::vector<long>{900, 500, 300, 300}), Scores());
    EXPECT_EQ((std::vector<std::string>{"P2", "P4", "P1", "P3"}), Names());
    EXPECT_EQ("", log.Text());

    manager.SaveHighscores();
    ProfileManager reread;
    reread.LoadHighscores();
    EXPECT_EQ(4u, reread.GetHighscores().size());
    // The saved text must equal a file built from the sorted lines, checksum included, so what is
    // written is the sorted table and not the order first read.
    EXPECT_EQ(HighscoreFile({"P2; 900", "P4; 500", "P1; 300", "P3; 300"}), ReadText(HighscorePath));
    EXPECT_EQ("", log.Text());
}

TEST_F(ProfileManagerTest, ANewScoreEntersAFullTableOnlyAboveItsLowest)
{
    manager.LoadProfiles();
    manager.CreateProfile("New");
    manager.SelectProfile(0);
    // Loading the profiles has logged the missing file, which would spoil the check for an empty
    // log at the end.
    log.Clear();

    // Eight entries make a full table. LoadHighscores isn't called here: UpdateHighscores reads
    // the file itself before it enters the score.
    FillTable({900, 800, 800, 700, 600, 500, 400, 300});
    // 300 only equals the lowest score, so the new entry stays out and P8 keeps its place.
    manager.SetPlayerState(Player::PlayerState(3, 0, 300, 0, 0, 0));
    manager.UpdateHighscores();
    EXPECT_EQ((std::vector<long>{900, 800, 800, 700, 600, 500, 400, 300}), Scores());
    EXPECT_EQ("P8", Names().back());

    // Written again so that the second case starts from the same full table, whatever the first
    // one did to the file.
    FillTable({900, 800, 800, 700, 600, 500, 400, 300});
    manager.SetPlayerState(Player::PlayerState(3, 0, 800, 0, 0, 0));
    manager.UpdateHighscores();
    // 800 goes in behind the two entries that had it already, P2 and P3. The table would now hold
    // nine, so the last, P8 with 300, drops out.
    EXPECT_EQ((std::vector<long>{900, 800, 800, 800, 700, 600, 500, 400}), Scores());
    EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3", "New", "P4", "P5", "P6", "P7"}), Names());

    ProfileManager reread;
    reread.LoadHighscores();
    EXPECT_EQ(8u, reread.GetHighscores().size());
    EXPECT_EQ("", log.Text());
}

// The update loads the table first, so the damaged file goes through the usual rollback, with one
// log entry and its text kept, and then 42 is entered as the sole score.
TEST_F(ProfileManagerTest, UpdatingOverADamagedTableStartsFromAnEmptyOne)
{
    manager.LoadProfiles();
    manager.CreateProfile("Solo");
    manager.SelectProfile(0);
    log.Clear();
    WriteText(HighscorePath, "damaged\n");
    manager.SetPlayerState(Player::PlayerState(3, 0, 42, 0, 0, 0));
    manager.UpdateHighscores();
    EXPECT_EQ((std::vector<long>{42}), Scores());
    EXPECT_EQ("damaged\n", ReadText(HighscoreErrorPath));
    EXPECT_EQ(1, shelltest::CountEntries(log.Text()));
}

TEST_F(ProfileManagerTest, DamagedHighscoreFilesAreRolledBack)
{
    struct Case
    {
        std::string file;
        std::string reason;
    };
    const std::string edited = "1";
    // Entries with a matching checksum get as far as the check of name and score, and the reason
    // counts entries from 1. 1000000000 is one past the highest score accepted in a profile, and
    // nine entries are one more than the table holds.
    const Case cases[] = {
        {RecordFile("Quarn Highscore File (Version 2.3.3)", "Highscore", {"A; 10"}, &edited), "Incorrect Checksum"},
        {RecordFile("Quarn Highscore File (Version 2.3.3)", "Highscore", {"Eve; 99999999"}, &edited) + "{x}\n",
         "Incorrect Checksum"},
        {"..:: Quarn Highscore File ::..\n\n.: Other :.\n{Eve; 99999999}\n", "Incorrect Checksum"},
        {HighscoreFile({"A; 1000000000"}), "Invalid score in highscore entry 1"},
        {HighscoreFile({"A; 5", "B\rC; 4"}), "Invalid name in highscore entry 2"},
        {HighscoreFile({"A; 9223372036854775807"}), "Invalid score in highscore entry 1"},
        {HighscoreFile({"A; 10", "B"}), "token_container::operator>> - no elements in object"},
        {HighscoreFile({"A; ten"}), "token_container::operator>> - parse error"},
        {HighscoreFile({"A; -10"}), "Invalid score in highscore entry 1"},
        {HighscoreFile({"A; 9", "B; 8", "C; 7", "D; 6", "E; 5", "F; 4", "G; 3", "H; 2", "I; 1"}),
         "Too many highscore entries"},
    };
    // As with the profiles, a single manager loads all the files, so a table from one case must
    // not show up in the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteText(HighscorePath, c.file);
        log.Clear();
        manager.LoadHighscores();
        EXPECT_TRUE(manager.GetHighscores().empty());
        ExpectRollback("highscores", c.reason);
        EXPECT_EQ(c.file, ReadText(HighscoreErrorPath));
    }
}

TEST_F(ProfileManagerTest, AClearedTableLoadsAsValid)
{
    FillTable({5, 4});
    manager.LoadHighscores();
    manager.ClearHighscores();
    EXPECT_TRUE(manager.GetHighscores().empty());
    // Loading again shows that clearing also rewrote the file: had it emptied the list in memory
    // alone, 5 and 4 would come back. The empty file must count as valid, with no log entry and no
    // error file.
    manager.LoadHighscores();
    EXPECT_TRUE(manager.GetHighscores().empty());
    EXPECT_EQ("", log.Text());
    EXPECT_FALSE(Exists(HighscoreErrorPath));
}
