// Feeds arbitrary text to the profile and highscore loaders as the files
// Data/Profiles.txt and Data/Highscore.txt, the way an edited or foreign file
// reaches them. Every load must end with values the game can have made, and
// what was kept must be saved as files that load again without a word in the
// log; records are kept only from a file whose checksum matches them. Each
// input is also tried once more with the checksum its records need,
// so that the checks behind the checksum are reached.
#include "FuzzWorkDir.h"

#include "ruk/io_exception.h"
#include "ruk/memoryreader.h"
#include "shell/ProfileManager.h"
#include "world/RecordConventions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace ProfileManagerDetail;

// The input with its "Checksum" section replaced by the one its records
// need, or "" when the reader cannot walk them.
std::string Resign(const std::string& text)
{
    const std::string marker = "\n.: Checksum :.";
    const std::string records = text.substr(0, text.find(marker));
    unsigned long running = ChecksumSeed;
    bool any = false;
    try
    {
        ruk::memoryreader reader(CreateFormatter());
        reader.open(records.data(), records.size());
        ruk::token_container tokens;
        while (reader.readline(tokens))
        {
            Hash(running, tokens);
            any = true;
        }
    }
    catch (const ruk::io_exception&)
    {
        return "";
    }
    return records + "\n" + marker.substr(1) + "\n{" + std::to_string(any ? running : 0) + "}\n";
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether the file's first section is followed by a checksum that matches
// its records: the one kind of file whose records may be kept.
bool HasMatchingChecksum(const std::string& text)
{
    try
    {
        ruk::memoryreader reader(CreateFormatter());
        reader.open(text.data(), text.size());
        unsigned long running = ChecksumSeed;
        ruk::token_container tokens;
        if (reader.get_subtitle() != "Checksum")
            while (reader.readline(tokens))
                Hash(running, tokens);
        if (reader.get_subtitle() != "Checksum" || !reader.readline(tokens))
            return false;
        unsigned long stored = 0;
        tokens >> stored;
        return stored == running;
    }
    catch (const ruk::io_exception&)
    {
        return false;
    }
}

// The carried values of play, at most at their limits.
bool IsWithinLimits(const Player::PlayerState& state)
{
    bool within = state.lives >= 0 && state.lives <= PlayerDetail::MaxLives && state.coins >= 0 &&
                  state.coins < PlayerDetail::CoinToLifeAmount && state.score >= 0 &&
                  state.score <= PlayerDetail::MaxScore;
    for (short count : state.ammo)
        within = within && count >= 0 && count <= PlayerDetail::MaxAmmo;
    return within;
}

void Load(const std::string& text)
{
    shelltest::WriteText(ProfileFile, text);
    shelltest::WriteText(HighscoreFile, text);
    ProfileManager manager;
    {
        const shelltest::ErrorCapture log;
        manager.LoadProfiles();
        manager.LoadHighscores();
    }
    if (!manager.GetProfiles().empty() || !manager.GetHighscores().empty())
        Check(HasMatchingChecksum(text));
    Check(manager.GetProfiles().size() <= MaxProfiles);
    for (const ProfileManager::Profile& profile : manager.GetProfiles())
        Check(IsPlausibleProfile(profile) && IsWithinLimits(profile.state));
    Check(manager.GetHighscores().size() <= MaxHighscoreEntries);
    for (const ProfileManager::Highscore& entry : manager.GetHighscores())
        Check(entry.score >= 0 && entry.score <= PlayerDetail::MaxScore);

    manager.SaveProfiles();
    manager.SaveHighscores();
    const shelltest::ErrorCapture log;
    ProfileManager reread;
    reread.LoadProfiles();
    reread.LoadHighscores();
    Check(log.Text().empty());
    Check(reread.GetProfiles().size() == manager.GetProfiles().size());
    Check(reread.GetHighscores().size() == manager.GetHighscores().size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzwork::EnterWorkDir();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Load(text);
    const std::string resigned = Resign(text);
    if (!resigned.empty())
        Load(resigned);
    return 0;
}
