/*
 * Loads resources from three archives on first request and returns references to cached objects. A
 * getter calls Acquire, which consults the loading table and the cache and, on a miss, runs the
 * Load overload for the type. That overload passes its SFML call to LoadGeneric, which fetches the
 * archive stream from AddResource and turns a failure into a ResourceException. The streams are
 * cached too, because SFML fonts and music go on reading from them after loading. One mutex guards
 * the caches and the streams.
 */
#include "media/ResourceManager.h"

#include "mirel/BigTexture.h"
#include "world/Globals.h"
#include "world/ResourceException.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Lock.hpp>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace ResourceManagerDetail
{
const char* const DefaultDataFolder = "Data";
const char* const GraphicsArchive = "Resources2.qrn";
const char* const MusicArchive = "Resources1.qrn";
const char* const SoundArchive = "Resources3.qrn";

namespace detail
{
// Called on every stream fetched for a resource; a hook for tracing loads.
void LogResource(const TwistedStream&)
{
}

void WriteToStandardError(const std::string& message)
{
    std::cerr << message << std::endl;
}
}
}

using namespace ResourceManagerDetail;

ResourceManager::ResourceManager() : ResourceManager(DefaultDataFolder)
{
}

ResourceManager::ResourceManager(const std::string& dataFolder) : logger(detail::WriteToStandardError)
{
    // An empty folder gives bare file names; adding the slash to it would point at the root
    // directory. "Data" gives "Data/Resources2.qrn".
    const std::string folder = dataFolder.empty() ? std::string() : dataFolder + "/";
    try
    {
        graphicsArchive.archive.Open(folder + GraphicsArchive, ArchivePassword);
        musicArchive.archive.Open(folder + MusicArchive, ArchivePassword);
        soundArchive.archive.Open(folder + SoundArchive, ArchivePassword);
    }
    catch (const std::runtime_error& error)
    {
        // Callers thus meet the same exception type for an archive that does not open as for a
        // resource that does not load.
        throw ResourceException(std::string("Failed to load resources: ") + error.what(), "", true);
    }
}

ResourceManager::~ResourceManager() = default;

sf::Font& ResourceManager::GetFont()
{
    return Acquire(fonts, Font::Main);
}

sf::Shader& ResourceManager::GetShader(Shader::Type shader)
{
    return Acquire(shaders, shader);
}

sf::Texture& ResourceManager::GetTexture(SourceImage::Type image)
{
    return Acquire(textures, image);
}

// Has its own cache, so a picture requested both ways is loaded twice, once as each type.
mirel::BigTexture& ResourceManager::GetBigTexture(SourceImage::Type image)
{
    return Acquire(bigTextures, image);
}

sf::SoundBuffer& ResourceManager::GetSoundBuffer(SoundFX::Type sound)
{
    return Acquire(soundBuffers, sound);
}

// Shares its cache with the other sound effects, and the key is the bare number, so the values of
// the two enums must not overlap.
sf::SoundBuffer& ResourceManager::GetSoundBuffer(LoopedSoundFX::Type sound)
{
    return Acquire(soundBuffers, sound);
}

sf::Music& ResourceManager::GetMusic(Music::Type track)
{
    return Acquire(music, track);
}

// Getting the music first makes sure its stream exists, so the search by file name finds it. The
// lock is taken again inside Acquire, which works because sf::Mutex is recursive.
TwistedStream& ResourceManager::GetMusicStream(Music::Type track)
{
    sf::Lock lock(mutex);
    GetMusic(track);
    return *streams.find(GetLoadingInfo(track).file)->second;
}

bool ResourceManager::TryLoadShaders()
{
    if (!sf::Shader::isAvailable())
    {
        logger("Shaders are not supported on your system.");
        return false;
    }
    // Loads all three at once so that the caller learns early whether effects can be used. If one
    // fails, those loaded before it stay cached.
    try
    {
        GetShader(Shader::BilinearTile);
        GetShader(Shader::HorizontalBlur);
        GetShader(Shader::VerticalBlur);
        return true;
    }
    catch (const ResourceException& error)
    {
        logger("Shaders not supported.\n" + error.GetDescription());
        return false;
    }
}

void ResourceManager::SetLogger(Logger newLogger)
{
    sf::Lock lock(mutex);
    logger = std::move(newLogger);
}

template <typename T, typename Id>
T& ResourceManager::Acquire(Cache<T>& cache, Id id)
{
    // Held during the whole load, so two threads asking for the same resource cannot both load it.
    sf::Lock lock(mutex);
    // Asked first, so an identifier outside its table fails even when its
    // kind has something cached.
    const LoadingInfo info = GetLoadingInfo(id);
    const unsigned key = static_cast<unsigned>(id);
    const auto found = cache.find(key);
    if (found != cache.end())
        return *found->second;

    // A failed load leaves the cache as it was, so the next request tries again.
    auto resource = std::make_unique<T>();
    Load(*resource, info);
    // Taken before the move empties the pointer. The object itself stays at its address, so the
    // reference remains valid in the cache.
    T& result = *resource;
    cache.insert(key, std::move(resource));
    return result;
}

// Common path of the Load overloads: the loader makes the type's own SFML call and reports
// success, and kind names the resource type in the exception.
template <typename Loader>
void ResourceManager::LoadGeneric(GuardedArchive& archive, const LoadingInfo& info, const char* kind, Loader load)
{
    TwistedStream& stream = AddResource(info.file, &archive);
    detail::LogResource(stream);
    // A retry after a failure starts from the element's beginning again.
    bool loaded = stream.HasElement() && stream.seek(0) == 0;
    // The loader is skipped when the element is absent or cannot be rewound; both cases end in the
    // same exception as a failed load.
    loaded = loaded && load(stream);
    if (!loaded)
        throw ResourceException("Loading error at " + info.file, kind, true);
}

void ResourceManager::Load(sf::Font& font, const LoadingInfo& info)
{
    LoadGeneric(graphicsArchive, info, "Font", [&](TwistedStream& stream) { return font.loadFromStream(stream); });
}

void ResourceManager::Load(sf::Shader& shader, const LoadingInfo& info)
{
    LoadGeneric(graphicsArchive, info, "Shader",
                [&](TwistedStream& stream) { return shader.loadFromStream(stream, sf::Shader::Fragment); });
}

void ResourceManager::Load(sf::Texture& texture, const LoadingInfo& info)
{
    LoadGeneric(graphicsArchive, info, "Texture", [&](TwistedStream& stream) { return texture.loadFromStream(stream); });
    // Reached only after a successful load, since LoadGeneric throws otherwise.
    texture.setSmooth(info.smooth);
    texture.setRepeated(info.repeated);
}

// Unlike the plain texture overload, this one does not apply the smooth and repeated flags.
void ResourceManager::Load(mirel::BigTexture& texture, const LoadingInfo& info)
{
    LoadGeneric(graphicsArchive, info, "Big Texture",
                [&](TwistedStream& stream) { return texture.loadFromStream(stream); });
}

void ResourceManager::Load(sf::SoundBuffer& buffer, const LoadingInfo& info)
{
    LoadGeneric(soundArchive, info, "Sound Effects", [&](TwistedStream& stream) { return buffer.loadFromStream(stream); });
}

// Opening only prepares the track; SFML reads the samples from the stream during playback, so the
// stream has to outlive the music.
void ResourceManager::Load(sf::Music& track, const LoadingInfo& info)
{
    LoadGeneric(musicArchive, info, "Music", [&](TwistedStream& stream) { return track.openFromStream(stream); });
}

// Streams are keyed by name alone, not by archive, so a name must be unique across the three. A
// stream stays registered even when its load fails, and the next attempt gets the same one back.
TwistedStream& ResourceManager::AddResource(const std::string& name, GuardedArchive* archive)
{
    const auto found = streams.find(name);
    if (found != streams.end())
        return *found->second;
    // The stream receives the archive's lock because streams of one archive share that archive,
    // and SFML reads music on a thread of its own.
    auto stream = std::make_unique<TwistedStream>(name, archive->archive, &archive->lock, logger);
    TwistedStream& result = *stream;
    streams.insert(name, std::move(stream));
    return result;
}
