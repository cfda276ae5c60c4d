#pragma once

#include "media/MovableSound.h"
#include "media/MusicStateMachine.h"
#include "media/ResourceIdentifiers.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Mutex.hpp>
#include <SFML/System/NonCopyable.hpp>
#include <SFML/System/Thread.hpp>
#include <SFML/System/Vector2.hpp>
#include <array>
#include <list>
#include <memory>
#include <string>

class ResourceManager;
class VolumeSettings;

namespace sf
{
class Music;
}

// The game's sound service: the theme and temporary music, positioned one-shot
// effects that may move while they sound, the two repeating effects, the 3-D
// listener, and the worker that loads every sound buffer in the background.
// Everything but the worker runs on the main thread.
class AudioManager : private sf::NonCopyable
{
public:
    using MusicState = MusicStateMachine::State;
    static constexpr MusicState Stopped = MusicStateMachine::Stopped;
    static constexpr MusicState PlayingTheme = MusicStateMachine::PlayingTheme;
    static constexpr MusicState PlayingTemporary = MusicStateMachine::PlayingTemporary;
    static constexpr MusicState PausedTheme = MusicStateMachine::PausedTheme;
    static constexpr MusicState PausedTemporary = MusicStateMachine::PausedTemporary;

    static std::string ToString(MusicState state);

    // Opens every music track, so that no later music change opens a file.
    AudioManager(ResourceManager& resources, const VolumeSettings& volumes);
    // Waits for the worker, telling it to stop first.
    ~AudioManager();

    void Initialize3DAudio();

    // Loads every sound buffer on the worker thread.
    void AsyncPreloadSounds();
    // Returns once the buffer being loaded is finished; the progress stays.
    void AbortPreloadSounds();
    // 0 to 1; the worker has finished at 1.
    float GetPreloadProgress();

    // Music. The theme starts with the next PlayMusic.
    void SetThemeMusic(Music::Type track);
    void ResetThemeMusic();
    void PlayMusic();
    void PauseMusic();
    void ResumeMusic();
    void RestartMusic();
    // Both forms may be called in any state; in Stopped they do nothing.
    void StopMusic(bool allowStopped);
    void PlayTemporaryMusic(Music::Type track);
    void ApplyConfig();
    sf::Music& GetCurrentMusic();
    MusicState GetMusicState() const;
    float GetMusicVolume() const;
    float GetSoundVolume() const;

    // Sounds and listener.
    void PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity);
    // Called every frame while the effect lasts: restarts it whenever it ended.
    void PlaySound(LoopedSoundFX::Type sound, sf::Vector2f position);
    void PauseSound(LoopedSoundFX::Type sound);
    void StopLoops();
    // While muted no sound starts; those playing go on.
    void MuteSounds(bool mute);
    void LocalizeListener(sf::Vector2f point);
    bool IsSoundAudible(sf::Vector2f& position) const;
    void SetupSound(MovableSound& sound, sf::Vector2f position, sf::Vector2f velocity) const;
    void SetupSound(sf::Sound& sound, sf::Vector2f position) const;

    // One logic step: moves the sounds and brings the theme back after a
    // temporary track.
    void UpdateAudio();
    // Drops finished one-shot sounds from the front of each list.
    void ClearUnusedSounds();
    // One-shot sounds kept for the effect, finished ones included until cleared.
    const std::list<MovableSound>& GetSounds(SoundFX::Type sound) const;
    const sf::Sound& GetLoopedSound(LoopedSoundFX::Type sound) const;

private:
    class Tracks;

    void LoadSoundThread();
    bool ReportProgress(float progress);
    void JoinWorker();
    static unsigned LoopIndex(LoopedSoundFX::Type sound);

    ResourceManager& resources;
    const VolumeSettings& volumes;
    std::unique_ptr<Tracks> tracks;
    // Oldest first, so finished sounds leave from the front.
    std::array<std::list<MovableSound>, SoundFX::Count> sounds;
    std::array<sf::Sound, LoopedSoundFX::Count> loops;
    MusicStateMachine music;
    bool muted = false;
    // Runs LoadSoundThread.
    sf::Thread worker;
    // Guards only the two fields below; never held while a buffer loads.
    sf::Mutex mutex;
    bool abortPreload = false;
    float preloadProgress = 0.f;
};
