/*
 * Maps resource identifiers to file names and texture flags through constant tables, one for each
 * kind of resource. The GetLoadingInfo overloads share one bounds-checked lookup and copy the
 * entry found into a LoadingInfo. Identifiers serve as table indexes, so the order of the entries
 * matters: moving a row silently makes an identifier load another file.
 */
#include "media/LoadingInfo.h"

#include <stdexcept>

LoadingInfo::LoadingInfo(const char* file, bool smooth, bool repeated) : file(file), smooth(smooth), repeated(repeated)
{
}

namespace LoadingInfoDetail
{
const char* const Fonts[] = {"Brlnsdb.ttf"};

// No assertion below counts the fonts or the shaders. A new identifier without a row here compiles
// and throws only when it is looked up.
const char* const Shaders[] = {"Shader/BilinearTile.frag", "Shader/HorizontalBlur.frag", "Shader/VerticalBlur.frag"};

struct ImageEntry
{
    const char* file;
    bool smooth;
    bool repeated;
};

// Rows follow SourceImage::Type, each with the file, then smooth, then repeated. The backgrounds,
// at indexes 3 to 5, set both flags.
const ImageEntry Images[] = {
    {"Gfx/NormalTiles.png", false, false}, {"Gfx/SpecialTiles.png", false, false},
    {"Gfx/Floor.png", false, false},       {"Gfx/Background1.png", true, true},
    {"Gfx/Background2.png", true, true},   {"Gfx/Background3.png", true, true},
    {"Gfx/Player.png", false, false},      {"Gfx/Object.png", false, false},
    {"Gfx/Item.png", false, false},        {"Gfx/Scenery.png", false, false},
    {"Gfx/Menu.png", false, false},        {"Gfx/Particles.png", false, false},
    {"Gfx/Victory.png", false, false},
};

const char* const Sounds[] = {
    "Sfx/Jump.wav",       "Sfx/Trampoline.wav", "Sfx/Spawn.wav",     "Sfx/Warp.wav",      "Sfx/Hurt.wav",
    "Sfx/Die.wav",        "Sfx/Item.wav",       "Sfx/Coin.wav",      "Sfx/Energy.wav",    "Sfx/Life.wav",
    "Sfx/Checkpoint.wav", "Sfx/Switch.wav",     "Sfx/Rocket.wav",    "Sfx/RollingBomb.wav", "Sfx/Mine.wav",
    "Sfx/Arrow.wav",      "Sfx/Fireball.wav",   "Sfx/Darkball.wav",  "Sfx/Ufo.wav",       "Sfx/Faller.wav",
    "Sfx/Explosion.wav",  "Sfx/HeavyExpl.wav",  "Sfx/Block.wav",     "Sfx/Enemy.wav",
};

// The first row belongs to LoopedSoundFX::First rather than to zero, so the lookup has to subtract
// that value.
const char* const LoopedSounds[] = {"Sfx/Jetpack.wav", "Sfx/Lava.wav"};

const char* const Tracks[] = {
    "Music/Forest1.ogg",         "Music/Forest2.ogg",        "Music/Forest3.ogg",  "Music/Forest4.ogg",
    "Music/Volcano1.ogg",        "Music/Volcano2.ogg",       "Music/Volcano3.ogg", "Music/Volcano4.ogg",
    "Music/Lab1.ogg",            "Music/Lab2.ogg",           "Music/Lab3.ogg",     "Music/Lab4.ogg",
    "Music/Invulnerability.ogg", "Music/TimeDistortion.ogg", "Music/Jetpack.ogg",  "Music/EndOfLevel.ogg",
    "Music/GameOver.ogg",        "Music/Victory.ogg",        "Music/Menu.ogg",
};

// These catch a missing or surplus row at compile time, but not two rows in the wrong order.
static_assert(sizeof(Images) / sizeof(Images[0]) == SourceImage::Count, "one entry per picture");
static_assert(sizeof(Sounds) / sizeof(Sounds[0]) == SoundFX::Count, "one entry per sound effect");
static_assert(sizeof(LoopedSounds) / sizeof(LoopedSounds[0]) == LoopedSoundFX::Count, "one entry per loop");
static_assert(sizeof(Tracks) / sizeof(Tracks[0]) == Music::Count, "one entry per track");

namespace detail
{
// The entry at value - first; anything outside the table is a programming error.
template <typename Entry, unsigned N>
const Entry& Lookup(const Entry (&table)[N], long value, long first = 0)
{
    // The index is signed, so a value below first becomes negative and is rejected instead of
    // wrapping round to a large number. With first = 10, the value 11 reads row 1 and the value 9
    // gives -1 and throws.
    const long index = value - first;
    if (index < 0 || index >= static_cast<long>(N))
        throw std::logic_error("impossible default");
    return table[index];
}

// For the kinds that have no use for the texture flags.
LoadingInfo Plain(const char* file)
{
    return LoadingInfo(file, false, false);
}
}
}

using namespace LoadingInfoDetail;

LoadingInfo GetLoadingInfo(Font::Type font)
{
    return detail::Plain(detail::Lookup(Fonts, font));
}

LoadingInfo GetLoadingInfo(Shader::Type shader)
{
    return detail::Plain(detail::Lookup(Shaders, shader));
}

LoadingInfo GetLoadingInfo(SourceImage::Type image)
{
    const ImageEntry& entry = detail::Lookup(Images, image);
    return LoadingInfo(entry.file, entry.smooth, entry.repeated);
}

LoadingInfo GetLoadingInfo(SoundFX::Type sound)
{
    return detail::Plain(detail::Lookup(Sounds, sound));
}

LoadingInfo GetLoadingInfo(LoopedSoundFX::Type sound)
{
    return detail::Plain(detail::Lookup(LoopedSounds, sound, LoopedSoundFX::First));
}

LoadingInfo GetLoadingInfo(Music::Type music)
{
    return detail::Plain(detail::Lookup(Tracks, music));
}
