#pragma once

#include "shell/Configurator.h"
#include "world/Player.h"

#include <array>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace ruk
{
class token_container;
}

// The player profiles (up to five named players with their carried player
// state, current and best level, campaign flag and unlocked controls), the
// current profile, the progression over the areas and their levels, and the
// highscore table. Both files carry a running checksum against editing; a
// damaged file is kept under an error name and replaced by an empty one.
class ProfileManager
{
public:
    // Areas count from 1 in campaigns (area 0 holds the demo levels); levels from 1.
    struct LevelInfo
    {
        LevelInfo(unsigned short area, unsigned short level);

        // Area first, then level.
        bool operator<(const LevelInfo& other) const;
        bool operator>(const LevelInfo& other) const;
        bool operator==(const LevelInfo& other) const;

        unsigned short area;
        unsigned short level;
    };

    struct Profile
    {
        Profile(const std::string& name, const Player::PlayerState& state, const LevelInfo& level,
                const LevelInfo& best, bool campaign);

        std::string name;
        // Energy, suit and suit time are not stored.
        Player::PlayerState state;
        // Where the campaign goes on.
        LevelInfo level;
        // The furthest level reached.
        LevelInfo best;
        bool campaign;
        // Bits of the unlocked controls (GetActionBitmask).
        unsigned unlocked;
    };

    struct Highscore
    {
        Highscore(const std::string& name, long score);

        bool operator>(const Highscore& other) const;

        std::string name;
        long score;
    };

    // Highest score first; equal scores in the order they were entered.
    using HighscoreTable = std::multiset<Highscore, std::greater<Highscore>>;

    ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // Reads "Data/Profiles.txt"; a missing or damaged file is moved to
    // "Data/Profiles_error.txt", replaced by an empty one and logged.
    void LoadProfiles();
    void SaveProfiles();
    // The saves throw SaveError when the file cannot be written; the file on
    // the disk stays as it was.
    // Appends a fresh profile and saves, unless five exist, the name is taken
    // (case-sensitive) or the profile screen could not have typed it. A failed
    // save leaves the list as it was.
    void CreateProfile(const std::string& name);
    // Removes the current profile and saves; the current index stays. A failed
    // save leaves the list as it was.
    void DeleteProfile();
    void SelectProfile(unsigned short index);

    // The current profile is read and changed through the current index; an
    // index past the list throws std::out_of_range.
    const std::vector<Profile>& GetProfiles() const;
    unsigned short GetCurrentIndex() const;
    const std::string& GetName() const;
    const Player::PlayerState& GetPlayerState() const;
    const LevelInfo& GetLevel() const;
    const LevelInfo& GetBestLevel() const;
    bool HasActiveCampaign() const;
    // None of the setters saves.
    void SetLevel(short area, short level);
    void SetLevel(const LevelInfo& level);
    void SetPlayerState(const Player::PlayerState& state);
    void SetCampaign(bool campaign);

    // One level on, into the next area after an area's last level; raises the best level.
    void GotoNextLevel();
    // True once the current level lies past the last level of the last area.
    bool HasReachedEnd() const;
    // 0 for an area that does not exist.
    unsigned short GetNbLevelsInArea(short area) const;

    void UnlockControl(Configurator::Actions::Type action);
    // Controls without a bit are always unlocked; the others once any profile has unlocked them.
    bool IsControlUnlocked(Configurator::Actions::Type action) const;

    // Reads "Data/Highscore.txt", with the same fallback as the profiles.
    void LoadHighscores();
    void SaveHighscores();
    const HighscoreTable& GetHighscores() const;
    // Enters the current profile's name and score into the table read afresh, and saves it.
    void UpdateHighscores();
    // Empties the table and saves it; a failed save leaves the table as it was.
    void ClearHighscores();

private:
    // Writes the list and, once it is on the disk, makes it the profiles.
    void SaveProfileList(std::vector<Profile> list);
    Profile& CurrentProfile();
    const Profile& CurrentProfile() const;
    void RollbackProfiles(const std::string& reason);
    void RollbackHighscores(const std::string& reason);

    HighscoreTable highscores;
    std::vector<Profile> profiles;
    unsigned short current;
    const unsigned long checksumSeed;
};

// "area-level", as 2-3.
std::string GetLevelName(const ProfileManager::LevelInfo& level);
// The unlock bit of a control: Rocket 1, RollingBomb 2, Mine 4, Jetpack 8, 0 for the others.
unsigned GetActionBitmask(Configurator::Actions::Type action);

namespace ProfileManagerDetail
{
extern const std::string ProfileFile;
extern const std::string ProfileErrFile;
extern const std::string HighscoreFile;
extern const std::string HighscoreErrFile;
constexpr std::size_t MaxProfiles = 5;
constexpr std::size_t MaxHighscoreEntries = 8;
// Levels per area, areas 1 to 3.
constexpr std::array<unsigned short, 3> LevelStructure = {4, 4, 4};
constexpr unsigned AllControlBits = 1 | 2 | 4 | 8;
// Start value of the running checksum of both files; only its low 32 bits take part.
constexpr unsigned long ChecksumSeed = 0x51C3A0E27B94D6F5ul;

std::string ProfileTitle();
std::string HighscoreTitle();

// The place after the last level of the last area, where a finished campaign stands.
ProfileManager::LevelInfo EndOfCampaign();
// A level of a campaign, or the end of it: the only places a profile can hold.
bool IsCampaignPlace(const ProfileManager::LevelInfo& level);
// Whether values read from the files are ones the game can have made; a
// name read must also be one the profile screen can have typed.
bool IsPlausibleScore(long score);
bool IsPlausibleProfile(const ProfileManager::Profile& profile);

// The names the profile screen lets the player type, the only names a
// profile or a highscore entry can hold: at most MaxNameLength characters,
// each a name character.
constexpr unsigned MaxNameLength = 15;
// A letter or a digit of the default locale, or a blank; nothing past ASCII.
bool IsNameCharacter(unsigned code);
// One to MaxNameLength name characters.
bool IsValidName(const std::string& name);

// The stored checksum: decimal digits only, as the game writes it, within an
// unsigned 64-bit number; nothing else (no sign, no blank, no text after it).
bool ParseChecksum(const std::string& text, unsigned long& checksum);

// One data line of each file, as written and read.
void WriteProfileLine(const ProfileManager::Profile& profile, ruk::token_container& tokens);
// Reads over the working profile: a line with fewer than three ammunition
// counts keeps the previous line's values for the missing ones.
void ReadProfileLine(ruk::token_container& tokens, ProfileManager::Profile& profile);
}
