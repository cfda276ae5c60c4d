// The loading table: every identifier's element name and texture flags, and
// the rejection of values outside each table.
#include "media/LoadingInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

namespace
{
// One expected row of the loading table. The value is a plain int so that identifiers of different
// enum types fit in one array; kind tells InfoOf which type to turn it back into.
struct Entry
{
    const char* kind;
    int value;
    const char* file;
    bool smooth;
    bool repeated;
};

// GoogleTest uses this to print the parameter of a failing case, for example "image 3", instead of
// raw bytes. It has to live in Entry's namespace to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Entry& e) { return out << e.kind << " " << e.value; }

// The cast picks the GetLoadingInfo overload, so the same number gives different results per kind:
// 0 can be a font, a shader or an image. Values are passed on unchecked, which lets the error test
// send ones outside the range.
LoadingInfo InfoOf(const std::string& kind, int value)
{
    if (kind == "font")
        return GetLoadingInfo(static_cast<Font::Type>(value));
    if (kind == "shader")
        return GetLoadingInfo(static_cast<Shader::Type>(value));
    if (kind == "image")
        return GetLoadingInfo(static_cast<SourceImage::Type>(value));
    if (kind == "sound")
        return GetLoadingInfo(static_cast<SoundFX::Type>(value));
    if (kind == "loop")
        return GetLoadingInfo(static_cast<LoopedSoundFX::Type>(value));
    // Music is the fallback for every kind not named above, so a new kind needs its own branch
    // before this line.
    return GetLoadingInfo(static_cast<Music::Type>(value));
}

// The expected values are written out by hand rather than computed, so a changed name or flag in
// the loading code shows up as a difference. Only the three backgrounds are smooth and repeated. A
// new identifier needs a row here, or the row count in the coverage test no longer matches.
const Entry Table[] = {
    {"font", Font::Main, "Brlnsdb.ttf", false, false},
    {"shader", Shader::BilinearTile, "Shader/BilinearTile.frag", false, false},
    {"shader", Shader::HorizontalBlur, "Shader/HorizontalBlur.frag", false, false},
    {"shader", Shader::VerticalBlur, "Shader/VerticalBlur.frag", false, false},
    {"image", SourceImage::NormalTiles, "Gfx/NormalTiles.png", false, false},
    {"image", SourceImage::SpecialTiles, "Gfx/SpecialTiles.png", false, false},
    {"image", SourceImage::Floor, "Gfx/Floor.png", false, false},
    {"image", SourceImage::Background1, "Gfx/Background1.png", true, true},
    {"image", SourceImage::Background2, "Gfx/Background2.png", true, true},
    {"image", SourceImage::Background3, "Gfx/Background3.png", true, true},
    {"image", SourceImage::Player, "Gfx/Player.png", false, false},
    {"image", SourceImage::Object, "Gfx/Object.png", false, false},
    {"image", SourceImage::Item, "Gfx/Item.png", false, false},
    {"image", SourceImage::Scenery, "Gfx/Scenery.png", false, false},
    {"image", SourceImage::Menu, "Gfx/Menu.png", false, false},
    {"image", SourceImage::Particles, "Gfx/Particles.png", false, false},
    {"image", SourceImage::Victory, "Gfx/Victory.png", false, false},
    {"sound", SoundFX::Jump, "Sfx/Jump.wav", false, false},
    {"sound", SoundFX::Trampoline, "Sfx/Trampoline.wav", false, false},
    {"sound", SoundFX::Spawn, "Sfx/Spawn.wav", false, false},
    {"sound", SoundFX::Warp, "Sfx/Warp.wav", false, false},
    {"sound", SoundFX::Hurt, "Sfx/Hurt.wav", false, false},
    {"sound", SoundFX::Die, "Sfx/Die.wav", false, false},
    {"sound", SoundFX::Item, "Sfx/Item.wav", false, false},
    {"sound", SoundFX::Coin, "Sfx/Coin.wav", false, false},
    {"sound", SoundFX::Energy, "Sfx/Energy.wav", false, false},
    {"sound", SoundFX::Life, "Sfx/Life.wav", false, false},
    {"sound", SoundFX::Checkpoint, "Sfx/Checkpoint.wav", false, false},
    {"sound", SoundFX::Switch, "Sfx/Switch.wav", false, false},
    {"sound", SoundFX::Rocket, "Sfx/Rocket.wav", false, false},
    {"sound", SoundFX::RollingBomb, "Sfx/RollingBomb.wav", false, false},
    {"sound", SoundFX::Mine, "Sfx/Mine.wav", false, false},
    {"sound", SoundFX::Arrow, "Sfx/Arrow.wav", false, false},
    {"sound", SoundFX::Fireball, "Sfx/Fireball.wav", false, false},
    {"sound", SoundFX::Darkball, "Sfx/Darkball.wav", false, false},
    {"sound", SoundFX::Ufo, "Sfx/Ufo.wav", false, false},
    {"sound", SoundFX::Faller, "Sfx/Faller.wav", false, false},
    {"sound", SoundFX::Explosion, "Sfx/Explosion.wav", false, false},
    {"sound", SoundFX::HeavyExpl, "Sfx/HeavyExpl.wav", false, false},
    {"sound", SoundFX::Block, "Sfx/Block.wav", false, false},
    {"sound", SoundFX::Enemy, "Sfx/Enemy.wav", false, false},
    {"loop", LoopedSoundFX::Jetpack, "Sfx/Jetpack.wav", false, false},
    {"loop", LoopedSoundFX::Lava, "Sfx/Lava.wav", false, false},
    {"music", Music::Forest1, "Music/Forest1.ogg", false, false},
    {"music", Music::Forest2, "Music/Forest2.ogg", false, false},
    {"music", Music::Forest3, "Music/Forest3.ogg", false, false},
    {"music", Music::Forest4, "Music/Forest4.ogg", false, false},
    {"music", Music::Volcano1, "Music/Volcano1.ogg", false, false},
    {"music", Music::Volcano2, "Music/Volcano2.ogg", false, false},
    {"music", Music::Volcano3, "Music/Volcano3.ogg", false, false},
    {"music", Music::Volcano4, "Music/Volcano4.ogg", false, false},
    {"music", Music::Lab1, "Music/Lab1.ogg", false, false},
    {"music", Music::Lab2, "Music/Lab2.ogg", false, false},
    {"music", Music::Lab3, "Music/Lab3.ogg", false, false},
    {"music", Music::Lab4, "Music/Lab4.ogg", false, false},
    {"music", Music::Invulnerability, "Music/Invulnerability.ogg", false, false},
    {"music", Music::TimeDistortion, "Music/TimeDistortion.ogg", false, false},
    {"music", Music::Jetpack, "Music/Jetpack.ogg", false, false},
    {"music", Music::EndOfLevel, "Music/EndOfLevel.ogg", false, false},
    {"music", Music::GameOver, "Music/GameOver.ogg", false, false},
    {"music", Music::Victory, "Music/Victory.ogg", false, false},
    {"music", Music::Menu, "Music/Menu.ogg", false, false},
};

// Carries no state; it only gives TEST_P a parameter type, and each test reads its row through
// GetParam.
class LoadingTable : public ::testing::TestWithParam<Entry>
{
};
}

TEST_P(LoadingTable, GivesTheElementNameAndFlags)
{
    const Entry& entry = GetParam();
    const LoadingInfo info = InfoOf(entry.kind, entry.value);
    EXPECT_EQ(info.file, entry.file);
    EXPECT_EQ(info.smooth, entry.smooth);
    EXPECT_EQ(info.repeated, entry.repeated);
}

// Creates one test per row, numbered by the row's index, so inserting a row in the middle shifts
// the numbers of the later tests.
INSTANTIATE_TEST_SUITE_P(EveryIdentifier, LoadingTable, ::testing::ValuesIn(Table));

// Complements the row-by-row test: that one proves the listed rows right, this one proves that no
// value is left out and that no two share a file.
TEST(LoadingTableCoverage, EveryValueOfEveryKindHasItsOwnFile)
{
    // Each range runs from first up to, but not including, first + count. Font and shader counts
    // are literals and must be raised by hand when an identifier is added; the others follow their
    // enum's Count. Loops begin at their own First instead of 0.
    const struct
    {
        const char* kind;
        int first;
        int count;
    } kinds[] = {{"font", 0, 1},
                 {"shader", 0, 3},
                 {"image", 0, static_cast<int>(SourceImage::Count)},
                 {"sound", 0, static_cast<int>(SoundFX::Count)},
                 {"loop", static_cast<int>(LoopedSoundFX::First), static_cast<int>(LoopedSoundFX::Count)},
                 {"music", 0, static_cast<int>(Music::Count)}};
    // A set drops duplicates, so it ends up smaller than total as soon as two identifiers name the
    // same file, even across kinds.
    std::set<std::string> files;
    int total = 0;
    for (const auto& kind : kinds)
        for (int value = kind.first; value < kind.first + kind.count; ++value, ++total)
            files.insert(InfoOf(kind.kind, value).file);
    // Compares how many values were visited with the number of rows. An identifier added to an
    // enum without a row in Table makes total one larger and fails here.
    EXPECT_EQ(total, static_cast<int>(sizeof(Table) / sizeof(Table[0])));
    EXPECT_EQ(files.size(), static_cast<std::size_t>(total));
}

TEST(LoadingTableErrors, ValuesOutsideTheirTableAreImpossible)
{
    // Mostly the values just outside each range. The table has 13 images, numbered 0 to 12, so 13
    // is the first one refused; 24 sounds make 24 the first there. Loops are probed on both sides,
    // at 23 and 26. Music::None is a named value but has no file, so it must be refused too.
    const struct
    {
        const char* kind;
        int value;
    } cases[] = {{"font", 1},  {"font", -1},  {"shader", 3}, {"image", 13}, {"image", -1},
                 {"sound", 24}, {"sound", -1}, {"loop", 23},  {"loop", 26},  {"music", Music::None},
                 {"music", 20}, {"music", -1}};
    for (const auto& c : cases)
    {
        // The try sits inside the loop, so one refused value does not keep the remaining cases
        // from running.
        try
        {
            InfoOf(c.kind, c.value);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // leaving the test, so the later cases still run.
            ADD_FAILURE() << c.kind << " " << c.value << " was accepted";
        }
        catch (const std::logic_error& error)
        {
            // The type alone would not be enough: std::out_of_range and std::invalid_argument also
            // derive from std::logic_error and would land here. The text tells the intended
            // rejection from those, and EXPECT_STREQ compares characters rather than pointers.
            EXPECT_STREQ(error.what(), "impossible default") << c.kind << " " << c.value;
        }
    }
}
