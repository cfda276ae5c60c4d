#pragma once

#include "media/LoadingInfo.h"
#include "media/ResourceIdentifiers.h"
#include "media/TwistedStream.h"
#include "pakt/Archive.h"

#include <SFML/System/Mutex.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <boost/ptr_container/ptr_map.hpp>
#include <functional>
#include <string>

namespace sf
{
class Font;
class Music;
class Shader;
class SoundBuffer;
class Texture;
}
namespace mirel
{
class BigTexture;
}

// The single owner of every font, shader, texture, sound buffer and music
// track. Each resource is loaded from its archive on its first request and
// kept until the manager dies, so the references handed out stay valid that
// long. Every request holds one recursive mutex for the whole of it: the main
// thread and the sound preloader both ask for resources, and they share the
// stream table and the sound-buffer cache.
class ResourceManager : private sf::NonCopyable
{
public:
    using Logger = std::function<void(const std::string&)>;

    // Opens "Data/Resources1.qrn" to "Data/Resources3.qrn".
    ResourceManager();
    // Opens the three archives in another folder.
    explicit ResourceManager(const std::string& dataFolder);
    ~ResourceManager();

    sf::Font& GetFont();
    sf::Shader& GetShader(Shader::Type shader);
    sf::Texture& GetTexture(SourceImage::Type image);
    mirel::BigTexture& GetBigTexture(SourceImage::Type image);
    sf::SoundBuffer& GetSoundBuffer(SoundFX::Type sound);
    sf::SoundBuffer& GetSoundBuffer(LoopedSoundFX::Type sound);
    // A track opened for streaming; it keeps reading its archive while it plays.
    sf::Music& GetMusic(Music::Type music);
    // The stream a track reads on SFML's music thread, opening the track first;
    // it lives as long as the manager. Reading it moves the track's position.
    TwistedStream& GetMusicStream(Music::Type music);

    // Whether the three shaders can be used; says why not in the log.
    bool TryLoadShaders();
    // Where TryLoadShaders and the streams made afterwards write (the standard
    // error stream by default). Streams report from the thread that failed,
    // the music threads too, so the logger must be safe on any thread.
    void SetLogger(Logger logger);

private:
    template <typename T>
    using Cache = boost::ptr_map<unsigned, T>;

    template <typename T, typename Id>
    T& Acquire(Cache<T>& cache, Id id);

    void Load(sf::Font& font, const LoadingInfo& info);
    void Load(sf::Shader& shader, const LoadingInfo& info);
    void Load(sf::Texture& texture, const LoadingInfo& info);
    void Load(mirel::BigTexture& texture, const LoadingInfo& info);
    void Load(sf::SoundBuffer& buffer, const LoadingInfo& info);
    void Load(sf::Music& music, const LoadingInfo& info);

    // An archive with the lock that every stream of it holds while it reads
    // the archive's file: music threads read without the resource mutex.
    struct GuardedArchive
    {
        pakt::Archive archive;
        sf::Mutex lock;
    };

    // Fetches the stream of the element and runs the loader on it; a missing
    // element or a failing loader is a ResourceException.
    template <typename Loader>
    void LoadGeneric(GuardedArchive& archive, const LoadingInfo& info, const char* kind, Loader load);

    // The one stream of an element: made on first use, kept for good.
    TwistedStream& AddResource(const std::string& name, GuardedArchive* archive);

    // Destroyed in reverse: the resources first (music stops streaming), then
    // the streams, and the archives last, which the streams read from.
    GuardedArchive graphicsArchive;
    GuardedArchive musicArchive;
    GuardedArchive soundArchive;
    boost::ptr_map<std::string, TwistedStream> streams;
    // Recursive: a getter may run inside another.
    sf::Mutex mutex;
    Logger logger;
    Cache<sf::Font> fonts;
    Cache<sf::Texture> textures;
    Cache<mirel::BigTexture> bigTextures;
    // Keys 0 to 25 for both the one-shot and the looped effects.
    Cache<sf::SoundBuffer> soundBuffers;
    Cache<sf::Music> music;
    Cache<sf::Shader> shaders;
};
