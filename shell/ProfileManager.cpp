/*
 * Keeps the player profiles and the highscore table in memory and in two checksummed text files,
 * and moves the current profile through the campaign. Saving turns each record into a line of
 * tokens, hashes it into a running checksum and ends the file with that checksum. Loading repeats
 * the hash line by line while a lambda checks each record and adds it to the list; a failure
 * empties the list, sets the file aside and writes an empty one. Progress, unlocks and the setters
 * change only memory until SaveProfiles runs, while creating or deleting a profile saves at once.
 * Everything about the current profile goes through one index into the list, so profiles must be
 * loaded before it is used.
 */
#include "shell/ProfileManager.h"

#include "ruk/filereader.h"
#include "ruk/io_exception.h"
#include "ruk/token_container.h"
#include "shell/Log.h"
#include "shell/ReplacingWriter.h"
#include "shell/SaveError.h"
#include "world/Globals.h"
#include "world/RecordConventions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <optional>

namespace ProfileManagerDetail
{
const std::string ProfileFile = "Data/Profiles.txt";
const std::string ProfileErrFile = "Data/Profiles_error.txt";
const std::string HighscoreFile = "Data/Highscore.txt";
const std::string HighscoreErrFile = "Data/Highscore_error.txt";

std::string ProfileTitle()
{
    return "Quarn Profile File (Version " + Version + ")";
}

std::string HighscoreTitle()
{
    return "Quarn Highscore File (Version " + Version + ")";
}

ProfileManager::LevelInfo EndOfCampaign()
{
    // With three areas this is 4-1: an area one past the last, which has no entry in
    // LevelStructure.
    return ProfileManager::LevelInfo(static_cast<unsigned short>(LevelStructure.size() + 1), 1);
}

bool IsCampaignPlace(const ProfileManager::LevelInfo& level)
{
    // Tested first, because the end lies in an area that the range check below refuses.
    if (level == EndOfCampaign())
        return true;
    // The area is checked before it serves as an index. With four levels per area, 2-4 passes and
    // 2-5 fails; 0-1, a demo level, fails on its area.
    return level.area >= 1 && level.area <= LevelStructure.size() && level.level >= 1 &&
           level.level <= LevelStructure[level.area - 1];
}

bool IsPlausibleScore(long score)
{
    return score >= 0 && score <= PlayerDetail::MaxScore;
}

bool IsPlausibleProfile(const ProfileManager::Profile& profile)
{
    // Only what a profile line stores is checked. For the unlocked controls 15 passes, being all
    // four bits, and 16 fails.
    const Player::PlayerState& state = profile.state;
    // Coins turn into a life on reaching CoinToLifeAmount, so fewer are carried.
    return IsValidName(profile.name) && IsCampaignPlace(profile.level) && IsCampaignPlace(profile.best) &&
           state.lives >= 0 &&
           state.lives <= PlayerDetail::MaxLives && state.coins >= 0 &&
           state.coins < PlayerDetail::CoinToLifeAmount && IsPlausibleScore(state.score) &&
           std::all_of(state.ammo.begin(), state.ammo.end(),
                       [](short count) { return count >= 0 && count <= PlayerDetail::MaxAmmo; }) &&
           (profile.unlocked & ~AllControlBits) == 0;
}

bool IsNameCharacter(unsigned code)
{
    // Codes past ASCII are refused whole: cutting them to 8 bits would turn some
    // of them into plain letters (U+0141 into 'A').
    if (code > 127)
        return false;
    // Copies the global locale at the first call and keeps it, so a later change of the global
    // locale does not alter which names are valid.
    static const std::locale locale;
    const char c = static_cast<char>(code);
    return c == ' ' || std::isalnum(c, locale);
}

bool IsValidName(const std::string& name)
{
    // Each char goes through unsigned char, so a byte above 127 arrives as its own value, such as
    // 197, rather than as a sign-extended one, and is refused. Letters stored as several bytes
    // past ASCII therefore never pass.
    return !name.empty() && name.size() <= MaxNameLength &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return IsNameCharacter(static_cast<unsigned char>(c)); });
}

bool ParseChecksum(const std::string& text, unsigned long& checksum)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    unsigned long value = 0;
    // The digits are known to be plain by now, so what can still fail here is the range: a number
    // too large for the type sets an error code. The caller's checksum is written only on success.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    checksum = value;
    return true;
}

// The order of the fields is the file format: ReadProfileLine takes them back in the same order,
// so both must change together. The ammunition counts come last because their number may vary on
// reading.
void WriteProfileLine(const ProfileManager::Profile& profile, ruk::token_container& tokens)
{
    const Player::PlayerState& state = profile.state;
    tokens << profile.name << (profile.campaign ? 1 : 0) << profile.level.area << profile.level.level
           << profile.best.area << profile.best.level << state.lives << state.coins << state.score
           << profile.unlocked;
    for (short count : state.ammo)
        tokens << count;
}

void ReadProfileLine(ruk::token_container& tokens, ProfileManager::Profile& profile)
{
    Player::PlayerState& state = profile.state;
    tokens >> profile.name >> profile.campaign >> profile.level.area >> profile.level.level >>
        profile.best.area >> profile.best.level >> state.lives >> state.coins >> state.score >> profile.unlocked;
    for (short& count : state.ammo)
    {
        // Extraction uses up the tokens, so an empty container means that the line held no more
        // counts. Stopping here accepts a shorter line instead of treating it as damage.
        if (tokens.empty())
            break;
        tokens >> count;
    }
}

namespace detail
{
// Keeps the damaged file under its error name, replacing an older one. With
// no file to keep (a first start), an older error file stays as it is.
void KeepDamagedFile(const std::string& file, const std::string& errorFile)
{
    // Chooses the overload of exists that reports errors through a code instead of throwing; an
    // error then counts as no file.
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return;
    // What rename does when the target exists depends on the platform, and on some it fails, so
    // the older error file has to go first.
    std::remove(errorFile.c_str());
    std::rename(file.c_str(), errorFile.c_str());
}

// Both files hold one section of records, a line each, then a "Checksum"
// section with the running checksum of those lines, seeded; no records
// store 0.
// A writer's failure becomes a SaveError naming the file: the file on the
// disk is the old one still, and the game goes on.
template <typename Records, typename WriteRecord>
void SaveChecksummedFile(const std::string& file, const std::string& title, const std::string& section,
                         unsigned long seed, const Records& records, WriteRecord writeRecord)
{
    try
    {
        // The loader starts from the seed even when there are no records, which is why
        // VerifyChecksum accepts a stored 0 for that case.
        unsigned long checksum = records.empty() ? 0 : seed;
        ReplacingWriter writer(file, title, CreateFormatter());
        writer.PutSubtitle(section);
        // One container serves every line, the checksum line included, so this relies on WriteLine
        // leaving it empty.
        ruk::token_container tokens;
        for (const auto& record : records)
        {
            writeRecord(record, tokens);
            // Hashed before writing, while the container still holds the tokens of the record.
            Hash(checksum, tokens);
            writer.WriteLine(tokens);
        }
        writer.PutSubtitle("Checksum");
        tokens << checksum;
        writer.WriteLine(tokens);
        // Reached only after the checksum line is written; an exception from any step above skips
        // it.
        writer.Commit();
    }
    catch (const ruk::io_exception& error)
    {
        throw SaveError(file, error);
    }
}

// Logs a failed load. The empty file that replaces the damaged one may not
// be writable either: then the entry says so no more, and the save's error
// passes on.
template <typename SaveEmpty>
void ReplaceDamagedFile(const std::string& what, const std::string& reason, SaveEmpty saveEmpty)
{
    try
    {
        // Saves before logging, so that the entry can tell whether an empty file now exists.
        saveEmpty();
    }
    catch (const SaveError&)
    {
        LogMessage("Failed to load " + what + ": " + reason + ".");
        throw;
    }
    LogMessage("Failed to load " + what + ": " + reason + ".\nEmpty file has been created.");
}

// Whether the stored checksum matches. The line after it is read as well, so
// a file cut short after its checksum line fails like any other cut file.
bool VerifyChecksum(ruk::filereader& reader, unsigned long checksum, unsigned long seed)
{
    ruk::token_container tokens;
    reader.readline(tokens);
    std::string text;
    tokens >> text;
    unsigned long stored = 0;
    // A stored 0 passes only while the running checksum still equals the seed, as it does when no
    // record was hashed. With records in the section, the stored number has to match exactly.
    const bool verified =
        ParseChecksum(text, stored) && (stored == checksum || (stored == 0 && checksum == seed));
    reader.readline(tokens);
    return verified;
}

// Hands every record line of the section to readRecord, which may reject it
// with a ruk::io_exception. Only a file whose checksum was verified is taken:
// one with another first section, without the "Checksum" section or with a
// wrong checksum gives wrongChecksum, whatever follows its checksum line.
// The reason for a rollback, if there is one.
template <typename ReadRecord>
std::optional<std::string> LoadChecksummedFile(const std::string& file, const std::string& section,
                                               unsigned long seed, const char* wrongChecksum,
                                               ReadRecord readRecord)
{
    // Records reach readRecord before the checksum is known to match, so on a returned reason the
    // caller has to throw away what it has collected. Both rollbacks do so by clearing their list.
    unsigned long checksum = seed;
    bool verified = false;
    try
    {
        ruk::filereader reader(file, CreateFormatter());
        if (reader.get_subtitle() == section)
        {
            ruk::token_container tokens;
            while (reader.readline(tokens))
            {
                // Must come before readRecord, which takes the tokens out of the container and
                // would leave nothing to hash.
                Hash(checksum, tokens);
                readRecord(tokens);
            }
        }
        // The subtitle is asked for again: reading the record section to its end has moved the
        // reader on to the next one.
        if (reader.get_subtitle() == "Checksum")
            verified = VerifyChecksum(reader, checksum, seed);
        if (!verified)
            return std::string(wrongChecksum);
    }
    catch (const ruk::io_exception& error)
    {
        // Catches the reader's own errors and those thrown by readRecord alike, so a message such
        // as "Too many profiles" becomes the logged reason.
        return std::string(error.what());
    }
    return std::nullopt;
}
} // namespace detail
} // namespace ProfileManagerDetail

using namespace ProfileManagerDetail;

ProfileManager::LevelInfo::LevelInfo(unsigned short area, unsigned short level) : area(area), level(level)
{
}

bool ProfileManager::LevelInfo::operator<(const LevelInfo& other) const
{
    // 1-4 comes before 2-1, although its level number is higher.
    return area != other.area ? area < other.area : level < other.level;
}

bool ProfileManager::LevelInfo::operator>(const LevelInfo& other) const
{
    return other < *this;
}

bool ProfileManager::LevelInfo::operator==(const LevelInfo& other) const
{
    return area == other.area && level == other.level;
}

// A new profile starts without any unlocked control; a loaded one gets its bits afterwards from
// ReadProfileLine.
ProfileManager::Profile::Profile(const std::string& name, const Player::PlayerState& state, const LevelInfo& level,
                                 const LevelInfo& best, bool campaign)
    : name(name), state(state), level(level), best(best), campaign(campaign), unlocked(0)
{
}

ProfileManager::Highscore::Highscore(const std::string& name, long score) : name(name), score(score)
{
}

// Compares scores alone, so the table treats entries with equal scores as equivalent and can hold
// the same name several times.
bool ProfileManager::Highscore::operator>(const Highscore& other) const
{
    return score > other.score;
}

// Reads no file. Until profiles are loaded or created, the accessors of the current profile throw,
// as index 0 already lies past the empty list.
ProfileManager::ProfileManager() : highscores(), profiles(), current(0), checksumSeed(ChecksumSeed)
{
}

// Profiles ------------------------------------------------------------------

void ProfileManager::SaveProfiles()
{
    detail::SaveChecksummedFile(ProfileFile, ProfileTitle(), "Profiles", checksumSeed, profiles, WriteProfileLine);
}

void ProfileManager::SaveProfileList(std::vector<Profile> list)
{
    // Throws before the swap when the save fails, which is what keeps the list in memory equal to
    // the one on the disk.
    detail::SaveChecksummedFile(ProfileFile, ProfileTitle(), "Profiles", checksumSeed, list, WriteProfileLine);
    profiles.swap(list);
}

// Values the game cannot have written count as damage like a wrong checksum.
void ProfileManager::LoadProfiles()
{
    profiles.clear();
    // Lives outside the lambda, so its values carry over from one line to the next;
    // ReadProfileLine depends on this for missing ammunition counts.
    Profile working("", Player::PlayerState(), LevelInfo(0, 0), LevelInfo(0, 0), false);
    const std::optional<std::string> failure = detail::LoadChecksummedFile(
        ProfileFile, "Profiles", checksumSeed, "Incorrect checksum", [this, &working](ruk::token_container& tokens) {
            ReadProfileLine(tokens, working);
            // Throwing here does not leave LoadProfiles: LoadChecksummedFile turns the exception
            // into the reason for the rollback. One bad line therefore discards the whole list.
            if (profiles.size() >= MaxProfiles)
                throw ruk::io_exception("Too many profiles");
            const bool taken = std::any_of(profiles.begin(), profiles.end(),
                                           [&working](const Profile& other) { return other.name == working.name; });
            // Counts from 1: with two profiles taken, a bad third line is reported as profile 3.
            if (!IsPlausibleProfile(working) || taken)
                throw ruk::io_exception("Invalid values in profile " + std::to_string(profiles.size() + 1));
            profiles.push_back(working);
        });
    if (failure)
        RollbackProfiles(*failure);
}

void ProfileManager::RollbackProfiles(const std::string& reason)
{
    // The order matters. SaveProfiles writes whatever the list holds, so it must be empty by then,
    // and the damaged file must be moved away before the save puts a new one under its name.
    profiles.clear();
    detail::KeepDamagedFile(ProfileFile, ProfileErrFile);
    detail::ReplaceDamagedFile("profiles", reason, [this] { SaveProfiles(); });
}

void ProfileManager::CreateProfile(const std::string& name)
{
    // A refused name returns silently, without a save or an exception; callers can tell only by
    // looking at the list.
    if (profiles.size() >= MaxProfiles || !IsValidName(name))
        return;
    const bool taken = std::any_of(profiles.begin(), profiles.end(),
                                   [&name](const Profile& profile) { return profile.name == name; });
    if (taken)
        return;
    // Works on a copy, which SaveProfileList makes current only after writing it.
    std::vector<Profile> list = profiles;
    list.emplace_back(name, Player::PlayerState(), LevelInfo(1, 1), LevelInfo(1, 1), false);
    SaveProfileList(std::move(list));
}

void ProfileManager::DeleteProfile()
{
    std::vector<Profile> list = profiles;
    // An index past the list removes nothing, yet the list is still saved. After deleting the last
    // entry the index itself points past the list, so another profile must be selected before the
    // current one is used.
    if (current < list.size())
        list.erase(list.begin() + current);
    SaveProfileList(std::move(list));
}

void ProfileManager::SelectProfile(unsigned short index)
{
    current = index;
}

const std::vector<ProfileManager::Profile>& ProfileManager::GetProfiles() const
{
    return profiles;
}

unsigned short ProfileManager::GetCurrentIndex() const
{
    return current;
}

ProfileManager::Profile& ProfileManager::CurrentProfile()
{
    // The checked access is what raises std::out_of_range for a stale index or an empty list.
    return profiles.at(current);
}

const ProfileManager::Profile& ProfileManager::CurrentProfile() const
{
    return profiles.at(current);
}

const std::string& ProfileManager::GetName() const
{
    return CurrentProfile().name;
}

const Player::PlayerState& ProfileManager::GetPlayerState() const
{
    return CurrentProfile().state;
}

const ProfileManager::LevelInfo& ProfileManager::GetLevel() const
{
    return CurrentProfile().level;
}

const ProfileManager::LevelInfo& ProfileManager::GetBestLevel() const
{
    return CurrentProfile().best;
}

bool ProfileManager::HasActiveCampaign() const
{
    return CurrentProfile().campaign;
}

void ProfileManager::SetLevel(short area, short level)
{
    SetLevel(LevelInfo(static_cast<unsigned short>(area), static_cast<unsigned short>(level)));
}

void ProfileManager::SetLevel(const LevelInfo& level)
{
    CurrentProfile().level = level;
}

void ProfileManager::SetPlayerState(const Player::PlayerState& state)
{
    CurrentProfile().state = state;
}

void ProfileManager::SetCampaign(bool campaign)
{
    CurrentProfile().campaign = campaign;
}

// Progression -----------------------------------------------------------------

void ProfileManager::GotoNextLevel()
{
    Profile& profile = CurrentProfile();
    LevelInfo next(profile.level.area, static_cast<unsigned short>(profile.level.level + 1));
    // From 1-4 the next level would be 1-5; area 1 has four levels, so it becomes 2-1. From 3-4 it
    // becomes 4-1, the end of the campaign.
    if (next.level > GetNbLevelsInArea(static_cast<short>(next.area)))
        next = LevelInfo(static_cast<unsigned short>(next.area + 1), 1);
    profile.level = next;
    // Replaying an earlier level leaves the best one alone: going from 1-2 to 1-3 with a best of
    // 2-1 changes only the current level.
    if (next > profile.best)
        profile.best = next;
}

bool ProfileManager::HasReachedEnd() const
{
    // The last level itself, 3-4, does not count as the end; 4-1 does, because its area is higher.
    const LevelInfo last(static_cast<unsigned short>(LevelStructure.size()), LevelStructure.back());
    return CurrentProfile().level > last;
}

unsigned short ProfileManager::GetNbLevelsInArea(short area) const
{
    if (area < 1 || static_cast<std::size_t>(area) > LevelStructure.size())
        return 0;
    return LevelStructure[area - 1];
}

void ProfileManager::UnlockControl(Configurator::Actions::Type action)
{
    // Adds the bit and keeps the others: Rocket and then Mine give 1 | 4 = 5. An action without a
    // bit changes nothing.
    CurrentProfile().unlocked |= GetActionBitmask(action);
}

bool ProfileManager::IsControlUnlocked(Configurator::Actions::Type action) const
{
    const unsigned bit = GetActionBitmask(action);
    if (bit == 0)
        return true;
    // Looks through all profiles rather than the current one, so it also works while the index is
    // not valid.
    return std::any_of(profiles.begin(), profiles.end(),
                       [bit](const Profile& profile) { return (profile.unlocked & bit) != 0; });
}

// Highscores ------------------------------------------------------------------

namespace
{
// Takes the table as a parameter, so that ClearHighscores can write an empty one while the member
// still holds its entries.
void SaveHighscoreTable(const ProfileManager::HighscoreTable& table, unsigned long seed)
{
    detail::SaveChecksummedFile(HighscoreFile, HighscoreTitle(), "Highscore", seed, table,
                                [](const ProfileManager::Highscore& entry, ruk::token_container& tokens) {
                                    // LoadHighscores reads name and score in this same order.
                                    tokens << entry.name << entry.score;
                                });
}
}

void ProfileManager::SaveHighscores()
{
    SaveHighscoreTable(highscores, checksumSeed);
}

void ProfileManager::LoadHighscores()
{
    highscores.clear();
    const std::optional<std::string> failure = detail::LoadChecksummedFile(
        HighscoreFile, "Highscore", checksumSeed, "Incorrect Checksum", [this](ruk::token_container& tokens) {
            Highscore entry("", 0);
            tokens >> entry.name >> entry.score;
            if (highscores.size() >= MaxHighscoreEntries)
                throw ruk::io_exception("Too many highscore entries");
            if (!IsValidName(entry.name))
                throw ruk::io_exception("Invalid name in highscore entry " + std::to_string(highscores.size() + 1));
            if (!IsPlausibleScore(entry.score))
                throw ruk::io_exception("Invalid score in highscore entry " + std::to_string(highscores.size() + 1));
            highscores.insert(entry);
        });
    if (failure)
        RollbackHighscores(*failure);
}

void ProfileManager::RollbackHighscores(const std::string& reason)
{
    // Same order as for the profiles: empty the table, move the damaged file away, then save.
    highscores.clear();
    detail::KeepDamagedFile(HighscoreFile, HighscoreErrFile);
    detail::ReplaceDamagedFile("highscores", reason, [this] { SaveHighscores(); });
}

const ProfileManager::HighscoreTable& ProfileManager::GetHighscores() const
{
    return highscores;
}

void ProfileManager::UpdateHighscores()
{
    // Replaces the table in memory with the one in the file, so entries that were never saved are
    // dropped here.
    LoadHighscores();
    const Profile& profile = CurrentProfile();
    highscores.insert(Highscore(profile.name, profile.state.score));
    // The new entry goes in behind those with an equal score, and the last one is dropped. In a
    // full table whose lowest score is 500, a new 500 therefore removes itself, while a 510 pushes
    // the old one out.
    if (highscores.size() > MaxHighscoreEntries)
        highscores.erase(std::prev(highscores.end()));
    SaveHighscores();
}

void ProfileManager::ClearHighscores()
{
    // Written first: if the save throws, the line that clears the member is never reached.
    SaveHighscoreTable(HighscoreTable(), checksumSeed);
    highscores.clear();
}

// Module functions ------------------------------------------------------------

std::string GetLevelName(const ProfileManager::LevelInfo& level)
{
    return GetLevelName(static_cast<short>(level.area), static_cast<short>(level.level));
}

// These values are stored in the profile file, so changing one would give saved profiles different
// controls. A new bit also has to join AllControlBits, or profiles holding it would be refused as
// damaged on loading.
unsigned GetActionBitmask(Configurator::Actions::Type action)
{
    switch (action)
    {
    case Configurator::Actions::Jetpack:
        return 8;
    case Configurator::Actions::Rocket:
        return 1;
    case Configurator::Actions::RollingBomb:
        return 2;
    case Configurator::Actions::Mine:
        return 4;
    default:
        return 0;
    }
}
