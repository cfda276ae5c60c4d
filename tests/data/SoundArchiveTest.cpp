// The sound archives and the font as the game loads them: every file name of
// the loading table present in its archive, opened with the build's password,
// and each sound in the format the audio manager needs and clean to listen to.
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <gtest/gtest.h>
#include "pakt/Archive.h"
#include "world/Globals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The build supplies this path as a string literal. The code below adds the slash itself when it
// joins a file name to it.
const std::string DataDir = QUARN_TEST_DATA_DIR;

// The kind picks what the tests below demand of a sound: container and channel count, the
// permitted range of lengths, and whether its end must meet its start.
enum class Kind
{
    Effect,       // one-shot effect
    LoopedEffect, // repeated by the game, so its end runs into its start
    Theme,        // music played looped
    SuitTrack,    // music played once for the time of a suit
    Jingle        // short music played once
};

struct SoundCase
{
    // Written without the ".qrn" ending, which ReadElement appends.
    const char* archive;
    const char* name;
    Kind kind;
};

// GoogleTest uses this to print the parameter in its listings and failure messages; without it a
// case would show up as raw bytes.
std::ostream& operator<<(std::ostream& out, const SoundCase& c) { return out << c.name; }

// One row yields one run of each TEST_P below. The name must be unique across both archives,
// because the cache is keyed by it alone, and it must stay unique without its extension, because
// the test names drop that.
const SoundCase SoundCases[] = {
    {"Resources3", "Sfx/Jump.wav", Kind::Effect},
    {"Resources3", "Sfx/Trampoline.wav", Kind::Effect},
    {"Resources3", "Sfx/Spawn.wav", Kind::Effect},
    {"Resources3", "Sfx/Warp.wav", Kind::Effect},
    {"Resources3", "Sfx/Hurt.wav", Kind::Effect},
    {"Resources3", "Sfx/Die.wav", Kind::Effect},
    {"Resources3", "Sfx/Item.wav", Kind::Effect},
    {"Resources3", "Sfx/Coin.wav", Kind::Effect},
    {"Resources3", "Sfx/Energy.wav", Kind::Effect},
    {"Resources3", "Sfx/Life.wav", Kind::Effect},
    {"Resources3", "Sfx/Checkpoint.wav", Kind::Effect},
    {"Resources3", "Sfx/Switch.wav", Kind::Effect},
    {"Resources3", "Sfx/Rocket.wav", Kind::Effect},
    {"Resources3", "Sfx/RollingBomb.wav", Kind::Effect},
    {"Resources3", "Sfx/Mine.wav", Kind::Effect},
    {"Resources3", "Sfx/Arrow.wav", Kind::Effect},
    {"Resources3", "Sfx/Fireball.wav", Kind::Effect},
    {"Resources3", "Sfx/Darkball.wav", Kind::Effect},
    {"Resources3", "Sfx/Ufo.wav", Kind::Effect},
    {"Resources3", "Sfx/Faller.wav", Kind::Effect},
    {"Resources3", "Sfx/Explosion.wav", Kind::Effect},
    {"Resources3", "Sfx/HeavyExpl.wav", Kind::Effect},
    {"Resources3", "Sfx/Block.wav", Kind::Effect},
    {"Resources3", "Sfx/Enemy.wav", Kind::Effect},
    {"Resources3", "Sfx/Jetpack.wav", Kind::LoopedEffect},
    {"Resources3", "Sfx/Lava.wav", Kind::LoopedEffect},
    {"Resources1", "Music/Forest1.ogg", Kind::Theme},
    {"Resources1", "Music/Forest2.ogg", Kind::Theme},
    {"Resources1", "Music/Forest3.ogg", Kind::Theme},
    {"Resources1", "Music/Forest4.ogg", Kind::Theme},
    {"Resources1", "Music/Volcano1.ogg", Kind::Theme},
    {"Resources1", "Music/Volcano2.ogg", Kind::Theme},
    {"Resources1", "Music/Volcano3.ogg", Kind::Theme},
    {"Resources1", "Music/Volcano4.ogg", Kind::Theme},
    {"Resources1", "Music/Lab1.ogg", Kind::Theme},
    {"Resources1", "Music/Lab2.ogg", Kind::Theme},
    {"Resources1", "Music/Lab3.ogg", Kind::Theme},
    {"Resources1", "Music/Lab4.ogg", Kind::Theme},
    {"Resources1", "Music/Invulnerability.ogg", Kind::SuitTrack},
    {"Resources1", "Music/TimeDistortion.ogg", Kind::SuitTrack},
    {"Resources1", "Music/Jetpack.ogg", Kind::SuitTrack},
    {"Resources1", "Music/EndOfLevel.ogg", Kind::Jingle},
    {"Resources1", "Music/GameOver.ogg", Kind::Jingle},
    {"Resources1", "Music/Victory.ogg", Kind::Theme},
    {"Resources1", "Music/Menu.ogg", Kind::Theme},
};

// Returns the whole element or throws. GoogleTest reports an exception leaving a test body as a
// failure of that test, so callers need no check of their own.
std::vector<char> ReadElement(const std::string& archive, const std::string& name)
{
    pakt::Archive handle;
    handle.Open(DataDir + "/" + archive + ".qrn", ArchivePassword);
    pakt::File file = handle.GetFile(name);
    if (!file.Exists())
        throw std::runtime_error(name + " is not in " + archive);
    std::vector<char> bytes(static_cast<std::size_t>(file.GetSize()));
    // A single call has to deliver the full size; a shorter count is treated as an error, so a
    // truncated element never reaches the decoder.
    if (file.Read(bytes.data(), bytes.size()) != file.GetSize())
        throw std::runtime_error(name + " could not be read whole");
    return bytes;
}

struct DecodedSound
{
    unsigned channels = 0;
    unsigned sampleRate = 0;
    std::vector<std::int16_t> samples; // interleaved
    // The sample count covers all channels, so both divisions are needed: 88200 samples in 2
    // channels at 44100 Hz last 1 second.
    double Seconds() const { return double(samples.size()) / channels / sampleRate; }
};

// Decodes everything to 16-bit samples, whatever the container, so the level and loop tests treat
// WAV and Ogg alike.
DecodedSound Decode(const std::vector<char>& bytes)
{
    sf::InputSoundFile file;
    // SFML reads from this memory without copying it, so the bytes must outlive the file object;
    // here the caller holds them until the function returns.
    if (!file.openFromMemory(bytes.data(), bytes.size()))
        throw std::runtime_error("not a sound file SFML can read");
    DecodedSound sound;
    sound.channels = file.getChannelCount();
    sound.sampleRate = file.getSampleRate();
    sound.samples.resize(static_cast<std::size_t>(file.getSampleCount()));
    // The first resize makes room for the announced count, this one cuts the vector to what was
    // really decoded, so no zeros remain at the end to distort levels or the loop check.
    sound.samples.resize(static_cast<std::size_t>(file.read(sound.samples.data(), sound.samples.size())));
    return sound;
}

// Level of a stretch of interleaved samples in decibels relative to full scale. A constant 16384
// gives 0.5 and so about -6 dB; first and count are in samples, not frames.
double RmsDb(const DecodedSound& sound, std::size_t first, std::size_t count)
{
    // Cuts the stretch to what the sound holds. A start past the end leaves a count of 0 instead
    // of letting the unsigned subtraction wrap round.
    count = std::min(count, sound.samples.size() - std::min(first, sound.samples.size()));
    double sum = 0;
    for (std::size_t i = first; i < first + count; ++i)
        sum += double(sound.samples[i]) * sound.samples[i];
    double rms = count ? std::sqrt(sum / count) / 32768.0 : 0.0;
    // The floor keeps the logarithm finite: silence or an empty stretch comes out as -180 dB.
    return 20 * std::log10(std::max(rms, 1e-9));
}

// The largest step between neighbouring samples of one channel that 99 % of
// the steps stay below: what an ordinary step of this sound looks like.
int TypicalLargeStep(const DecodedSound& sound, unsigned channel)
{
    std::vector<int> steps;
    // Starts at the channel's second sample and moves by whole frames, so left is never compared
    // with right. The subtraction is done in int, where even a step of 65535 fits.
    for (std::size_t i = channel + sound.channels; i < sound.samples.size(); i += sound.channels)
        steps.push_back(std::abs(sound.samples[i] - sound.samples[i - sound.channels]));
    if (steps.empty())
        return 0;
    // With 200 steps this is index 198. The index stays below the size for any non-empty list, so
    // it can be dereferenced.
    auto at = steps.begin() + steps.size() * 99 / 100;
    // Puts in this place the value a full sort would put there, without sorting the rest.
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

std::uint16_t Little16(const std::vector<char>& b, std::size_t at)
{
    // The casts to unsigned come first because char may be signed: the bytes 44 AC (hex) must give
    // 44100, and a sign-extended byte would set the upper bits.
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// The tests share decoded sounds through a static cache, since GoogleTest builds a new fixture
// object for each test.
class SoundFileTest : public ::testing::TestWithParam<SoundCase>
{
protected:
    static void SetUpTestSuite() { cache = std::make_unique<std::map<std::string, Entry>>(); }
    // Frees the samples once the suite is done; two minutes of stereo at 44100 Hz take about 21
    // MB.
    static void TearDownTestSuite() { cache.reset(); }

    struct Entry
    {
        std::vector<char> bytes;
        DecodedSound sound;
    };

    // Reads and decodes a sound on its first use and hands out the cached entry afterwards. The
    // reference stays valid while other entries are added, as a map does not move its elements.
    const Entry& Load()
    {
        auto& entry = (*cache)[GetParam().name];
        // The lookup above creates a missing entry, so empty bytes mean that it has not been
        // filled yet.
        if (entry.bytes.empty())
        {
            entry.bytes = ReadElement(GetParam().archive, GetParam().name);
            entry.sound = Decode(entry.bytes);
        }
        return entry;
    }

    static std::unique_ptr<std::map<std::string, Entry>> cache;
};
std::unique_ptr<std::map<std::string, SoundFileTest::Entry>> SoundFileTest::cache;

TEST_P(SoundFileTest, HasTheFormatItIsPlayedIn)
{
    const Entry& entry = Load();
    const Kind kind = GetParam().kind;
    EXPECT_EQ(entry.sound.sampleRate, 44100u);
    if (kind == Kind::Effect || kind == Kind::LoopedEffect)
    {
        // The game places effects in the world, which OpenAL does only for mono.
        ASSERT_GE(entry.bytes.size(), 44u);
        EXPECT_EQ(std::string(entry.bytes.data(), 4), "RIFF");
        EXPECT_EQ(std::string(entry.bytes.data() + 8, 4), "WAVE");
        // These fixed offsets hold only if the format chunk directly follows the 12-byte RIFF
        // header: its own 8-byte header ends at 20. A file with another chunk in front would fail
        // here even if it plays.
        EXPECT_EQ(Little16(entry.bytes, 20), 1) << "PCM";
        EXPECT_EQ(Little16(entry.bytes, 34), 16) << "bits per sample";
        EXPECT_EQ(entry.sound.channels, 1u);
    }
    else
    {
        EXPECT_EQ(std::string(entry.bytes.data(), 4), "OggS");
        EXPECT_EQ(entry.sound.channels, 2u);
    }
}

TEST_P(SoundFileTest, LastsAsLongAsItsUse)
{
    const double seconds = Load().sound.Seconds();
    // The suit time comes to 1200 x 25 ms = 30 s, which lies inside the range for its track.
    switch (GetParam().kind)
    {
    case Kind::Effect: EXPECT_GT(seconds, 0.05); EXPECT_LT(seconds, 2.5); break;
    case Kind::LoopedEffect: EXPECT_GT(seconds, 0.5); EXPECT_LT(seconds, 4.0); break;
    case Kind::Theme: EXPECT_GE(seconds, 60.0); EXPECT_LE(seconds, 120.0); break;
    // A suit lasts 1200 logic frames of 25 ms.
    case Kind::SuitTrack: EXPECT_GE(seconds, 27.0); EXPECT_LE(seconds, 34.0); break;
    case Kind::Jingle: EXPECT_GE(seconds, 2.0); EXPECT_LE(seconds, 8.0); break;
    }
}

TEST_P(SoundFileTest, IsNeitherSilentNorClipped)
{
    const DecodedSound& sound = Load().sound;
    ASSERT_FALSE(sound.samples.empty());
    // -30 dB corresponds to an RMS value of about 1036 out of 32768.
    EXPECT_GT(RmsDb(sound, 0, sound.samples.size()), -30.0) << "overall level";
    // It sounds at once: the first 20 ms are not silence.
    EXPECT_GT(RmsDb(sound, 0, sound.sampleRate * sound.channels / 50), -45.0) << "onset level";
    // Both ends count, with -32767 and -32768 alike, because a peak cut off at the limit would sit
    // on one of these values.
    const auto fullScale = std::count_if(sound.samples.begin(), sound.samples.end(),
                                         [](std::int16_t s) { return s >= 32767 || s <= -32767; });
    EXPECT_EQ(fullScale, 0) << "samples at full scale";
}

TEST_P(SoundFileTest, LoopsWithoutAJump)
{
    const Kind kind = GetParam().kind;
    if (kind != Kind::LoopedEffect && kind != Kind::Theme)
        GTEST_SKIP() << "played once";
    const DecodedSound& sound = Load().sound;
    // A frame is one sample for each channel. Ten stereo samples make 5 frames, and the last one
    // of channel 1 is at 4 * 2 + 1 = 9.
    const std::size_t frames = sound.samples.size() / sound.channels;
    ASSERT_GT(frames, 2u);
    for (unsigned c = 0; c < sound.channels; ++c)
    {
        const int first = sound.samples[c];
        const int last = sound.samples[(frames - 1) * sound.channels + c];
        // Going round, the step from the last sample to the first is no larger
        // than the ordinary large steps inside the sound.
        EXPECT_LE(std::abs(first - last), TypicalLargeStep(sound, c) + 64)
            << "channel " << c << ": first " << first << ", last " << last;
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, SoundFileTest, ::testing::ValuesIn(SoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             // "Sfx/Jetpack.wav" -> "Sfx_Jetpack": an effect and a track share that name.
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, hence the cut at the dot and the replaced slash.
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

// The family name is read from the font data itself, so the test shows which font is stored,
// whatever the element is called.
TEST(FontArchiveTest, HoldsTheMainFontReadableBySfml)
{
    // SFML reads the font from this memory for as long as the font lives.
    const std::vector<char> bytes = ReadElement("Resources2", "Brlnsdb.ttf");
    sf::Font font;
    ASSERT_TRUE(font.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(font.getInfo().family, "Comfortaa");
}

TEST(FontArchiveTest, IsRefusedWithAnotherPassword)
{
    pakt::Archive handle;
    // The refusal may come at any step from opening to reading. SFML reports an unreadable font by
    // returning false, which the last step turns into an exception so that it counts too.
    EXPECT_ANY_THROW({
        handle.Open(DataDir + "/Resources2.qrn", "Not-the-password-19");
        pakt::File file = handle.GetFile("Brlnsdb.ttf");
        std::vector<char> bytes(static_cast<std::size_t>(file.GetSize()));
        file.Read(bytes.data(), bytes.size());
        sf::Font font; // declared after the bytes, so it goes first
        if (!font.loadFromMemory(bytes.data(), bytes.size()))
            throw std::runtime_error("unreadable");
    });
}

// Every element shipped in the sound and font archives has a row in the
// licence table that lies next to the data.
TEST(LicenceTableTest, ListsEveryElementOfTheArchives)
{
    std::ifstream table(DataDir + "/Licences.csv");
    ASSERT_TRUE(table) << "Licences.csv next to the data";
    std::set<std::string> listed;
    std::string line;
    std::getline(table, line);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // further columns may follow.
    EXPECT_EQ(line.rfind("archive,element,", 0), 0u) << "header";
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string archive, element;
        std::getline(fields, archive, ',');
        std::getline(fields, element, ',');
        // Builds keys such as "Resources3/Sfx/Jump.wav", the same form the loop below composes.
        // The table's archive column therefore has to omit ".qrn".
        listed.insert(archive + "/" + element);
    }
    for (const char* archive : {"Resources1", "Resources2", "Resources3"})
    {
        pakt::Archive handle;
        handle.Open(DataDir + "/" + archive + ".qrn", ArchivePassword);
        const pakt::Element all = handle.GetElement("");
        for (const std::string& name : all.GetNames())
            EXPECT_TRUE(listed.count(std::string(archive) + "/" + name)) << archive << ": " << name;
    }
}
}
