/*
 * Plays the game's music and sound effects. Music calls go to a state machine that acts on the
 * tracks through the nested class Tracks, while effects are started here directly, one-shots as
 * new list entries and looped ones in a fixed slot each. A worker thread fills the sound buffers
 * in advance and communicates through two fields guarded by the mutex, the abort flag and the
 * progress. UpdateAudio moves the one-shots and drives the music; ClearUnusedSounds has to be
 * called as well, or finished one-shots pile up.
 */
#include "media/AudioManager.h"

#include "media/AudioRules.h"
#include "media/LoadingInfo.h"
#include "media/MusicTracks.h"
#include "media/ResourceManager.h"
#include "media/TwistedStream.h"
#include "media/VolumeSettings.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Lock.hpp>
#include <SFML/System/Sleep.hpp>

using namespace AudioManagerDetail;

namespace AudioManagerDetail
{
namespace detail
{
// A pause takes effect at once on every device seen; the bound only keeps a
// broken device from hanging the game.
constexpr int PausePolls = 2000;
const sf::Time PausePollInterval = sf::milliseconds(1);
}
}

// The state machine's actions on the resource manager's music objects. A
// track whose stream has failed is not played again: it would only refill its
// buffers with nothing for as long as it loops.
class AudioManager::Tracks : public MusicTracks
{
public:
    explicit Tracks(AudioManager& owner) : owner(owner) {}

    void Watch(Music::Type track, const TwistedStream& stream) { streams.at(track) = &stream; }
    // A track without a watched stream counts as intact.
    bool HasFailed(Music::Type track) const
    {
        const unsigned index = static_cast<unsigned>(track);
        return index < streams.size() && streams[index] && streams[index]->HasFailed();
    }
    void StopIfFailed(Music::Type track)
    {
        if (HasFailed(track) && Get(track).getStatus() != sf::SoundSource::Stopped)
            Get(track).stop();
    }

    void PlayLooped(Music::Type track) override
    {
        if (HasFailed(track))
            return;
        sf::Music& music = Get(track);
        music.setLoop(true);
        music.setVolume(owner.GetMusicVolume());
        music.play();
    }
    void PlayOnce(Music::Type track) override
    {
        if (HasFailed(track))
            return;
        sf::Music& music = Get(track);
        music.setVolume(owner.GetMusicVolume());
        music.play();
    }
    void Resume(Music::Type track) override
    {
        if (!HasFailed(track))
            Get(track).play();
    }
    void Pause(Music::Type track) override { Get(track).pause(); }
    // Waits about two seconds at most, 2000 polls of 1 ms, and then returns even if the track
    // still plays.
    void WaitWhilePlaying(Music::Type track) override
    {
        sf::Music& music = Get(track);
        for (int poll = 0; poll < detail::PausePolls && music.getStatus() == sf::SoundSource::Playing; ++poll)
            sf::sleep(detail::PausePollInterval);
    }
    void Stop(Music::Type track) override { Get(track).stop(); }
    void ApplyVolume(Music::Type track) override { Get(track).setVolume(owner.GetMusicVolume()); }
    // A failed track counts as ended whatever its status, so one that goes on refilling empty
    // buffers cannot hold up the return of the theme.
    bool HasEnded(Music::Type track) override
    {
        return HasFailed(track) || Get(track).getStatus() == sf::SoundSource::Stopped;
    }

private:
    sf::Music& Get(Music::Type track) { return owner.resources.GetMusic(track); }

    AudioManager& owner;
    // Asked without the resource manager's lock, which the preloader may hold.
    std::array<const TwistedStream*, Music::Count> streams{};
};

std::string AudioManager::ToString(MusicState state)
{
    return MusicStateMachine::ToString(state);
}

// The worker is only bound to its function here; no thread runs before AsyncPreloadSounds launches
// it. Tracks keeps pointers to the streams, so the resource manager must outlive this object.
AudioManager::AudioManager(ResourceManager& resources, const VolumeSettings& volumes)
    : resources(resources), volumes(volumes), tracks(std::make_unique<Tracks>(*this)),
      worker(&AudioManager::LoadSoundThread, this)
{
    Initialize3DAudio();
    for (unsigned track = 0; track < Music::Count; ++track)
    {
        const Music::Type type = static_cast<Music::Type>(track);
        tracks->Watch(type, resources.GetMusicStream(type));
    }
}

// The wait belongs in this body: the mutex and the two fields it guards are declared after the
// worker and so are destroyed before it, while a running worker still uses them. The lock ends
// before JoinWorker because ReportProgress needs it to read the flag; holding it through the wait
// would block both threads.
AudioManager::~AudioManager()
{
    {
        sf::Lock lock(mutex);
        abortPreload = true;
    }
    JoinWorker();
}

void AudioManager::Initialize3DAudio()
{
    sf::Listener::setPosition(0.f, 0.f, ListenerHeight);
}

void AudioManager::AsyncPreloadSounds()
{
    // Like a relaunched thread: the previous run ends first.
    JoinWorker();
    {
        // An abort leaves the flag set, so without this reset the new run would end before its
        // first buffer.
        sf::Lock lock(mutex);
        abortPreload = false;
    }
    worker.launch();
}

void AudioManager::AbortPreloadSounds()
{
    {
        sf::Lock lock(mutex);
        abortPreload = true;
    }
    JoinWorker();
}

float AudioManager::GetPreloadProgress()
{
    sf::Lock lock(mutex);
    return preloadProgress;
}

void AudioManager::JoinWorker()
{
    worker.wait();
}

// Stores the progress and reads the flag under one lock. False makes RunPreloader return before
// its next load, so a buffer already being loaded is still finished.
bool AudioManager::ReportProgress(float progress)
{
    sf::Lock lock(mutex);
    preloadProgress = progress;
    return !abortPreload;
}

void AudioManager::LoadSoundThread()
{
    RunPreloader([this](float progress) { return ReportProgress(progress); },
                 [this](unsigned key) {
                     // A failure must not end the process from this thread: the
                     // buffer stays unloaded, and the next request of the sound
                     // on the main thread raises the error again.
                     try
                     {
                         if (key < SoundFX::Count)
                             resources.GetSoundBuffer(static_cast<SoundFX::Type>(key));
                         else
                             resources.GetSoundBuffer(static_cast<LoopedSoundFX::Type>(key));
                     }
                     catch (...)
                     {
                     }
                 });
}

void AudioManager::SetThemeMusic(Music::Type track)
{
    music.SetTheme(track);
}

void AudioManager::ResetThemeMusic()
{
    music.ResetTheme();
}

void AudioManager::PlayMusic()
{
    music.Play(*tracks);
}

void AudioManager::PauseMusic()
{
    music.Pause(*tracks);
}

void AudioManager::ResumeMusic()
{
    music.Resume(*tracks);
}

void AudioManager::RestartMusic()
{
    music.Restart(*tracks);
}

void AudioManager::StopMusic(bool)
{
    // Music that has already stopped stays stopped, whichever form is asked:
    // a screen change may stop what a level's end has stopped before it.
    music.Stop(true, *tracks);
}

void AudioManager::PlayTemporaryMusic(Music::Type track)
{
    music.PlayTemporary(track, *tracks);
}

// Tracks take the volume setting when they start, so a change reaches music that is already
// playing only through this call.
void AudioManager::ApplyConfig()
{
    music.ApplyVolume(*tracks);
}

sf::Music& AudioManager::GetCurrentMusic()
{
    return resources.GetMusic(music.GetCurrent());
}

AudioManager::MusicState AudioManager::GetMusicState() const
{
    return music.GetState();
}

float AudioManager::GetMusicVolume() const
{
    return VolumeOfIndex(volumes.GetMusicVolumeIndex());
}

float AudioManager::GetSoundVolume() const
{
    return VolumeOfIndex(volumes.GetSoundVolumeIndex());
}

// The range check may rewrite position: (0, 0) becomes the listener's place, and SetupSound then
// uses that.
void AudioManager::PlaySound(SoundFX::Type sound, sf::Vector2f position, sf::Vector2f velocity)
{
    if (muted || !IsSoundAudible(position))
        return;
    // Asked first: it rejects a sound outside the table before the lists are used.
    const sf::SoundBuffer& buffer = resources.GetSoundBuffer(sound);
    MovableSound movable(buffer, false, 1.f, 100.f, sf::Vector3f(), sf::Vector3f());
    SetupSound(movable, position, velocity);
    std::list<MovableSound>& list = sounds[static_cast<unsigned>(sound)];
    // The copy in the list is the one to start: movable is destroyed on return, and destroying an
    // sf::Sound stops it.
    list.push_back(movable);
    list.back().play();
}

// Position and volume are refreshed on every audible call, even while the effect plays. After a
// pause, play goes on from where the effect stopped. No loop flag is set, so once the calls cease
// the effect ends with its buffer.
void AudioManager::PlaySound(LoopedSoundFX::Type sound, sf::Vector2f position)
{
    if (muted || !IsSoundAudible(position))
        return;
    sf::Sound& loop = loops[LoopIndex(sound)];
    if (!loop.getBuffer())
        loop.setBuffer(resources.GetSoundBuffer(sound));
    SetupSound(loop, position);
    if (loop.getStatus() != sf::SoundSource::Playing)
        loop.play();
}

void AudioManager::PauseSound(LoopedSoundFX::Type sound)
{
    sf::Sound& loop = loops[LoopIndex(sound)];
    if (loop.getBuffer())
        loop.pause();
}

void AudioManager::StopLoops()
{
    for (sf::Sound& loop : loops)
        loop.stop();
}

void AudioManager::MuteSounds(bool mute)
{
    muted = mute;
}

void AudioManager::LocalizeListener(sf::Vector2f point)
{
    sf::Listener::setPosition(point.x, point.y, ListenerHeight);
}

bool AudioManager::IsSoundAudible(sf::Vector2f& position) const
{
    const sf::Vector3f listener = sf::Listener::getPosition();
    return IsAudible(sf::Vector2f(listener.x, listener.y), position);
}

void AudioManager::SetupSound(MovableSound& sound, sf::Vector2f position, sf::Vector2f velocity) const
{
    sound.SetVelocity(velocity.x, velocity.y, 0.f);
    SetupSound(static_cast<sf::Sound&>(sound), position);
}

void AudioManager::SetupSound(sf::Sound& sound, sf::Vector2f position) const
{
    sound.setPosition(position.x, position.y, 0.f);
    sound.setAttenuation(Attenuation);
    sound.setMinDistance(MinimumDistance);
    sound.setVolume(GetSoundVolume());
}

void AudioManager::UpdateAudio()
{
    for (std::list<MovableSound>& list : sounds)
        for (MovableSound& sound : list)
            sound.ApplyMovement();
    // Runs before Update, which may switch to another track; the failed one would then no longer
    // be the current one and would keep running.
    if (music.GetState() != Stopped)
        tracks->StopIfFailed(music.GetCurrent());
    music.Update(*tracks);
}

// Each list is cleared up to its first unfinished sound: of Stopped, Playing, Stopped only the
// first goes, and the third waits until the second has ended.
void AudioManager::ClearUnusedSounds()
{
    for (std::list<MovableSound>& list : sounds)
        while (!list.empty() && list.front().getStatus() == sf::SoundSource::Stopped)
            list.pop_front();
}

const std::list<MovableSound>& AudioManager::GetSounds(SoundFX::Type sound) const
{
    // Called for its check alone, which rejects an effect outside the table before it indexes the
    // array.
    GetLoadingInfo(sound);
    return sounds[static_cast<unsigned>(sound)];
}

const sf::Sound& AudioManager::GetLoopedSound(LoopedSoundFX::Type sound) const
{
    return loops[LoopIndex(sound)];
}

unsigned AudioManager::LoopIndex(LoopedSoundFX::Type sound)
{
    // Rejects values outside the table before they index the array.
    GetLoadingInfo(sound);
    return static_cast<unsigned>(sound) - LoopedSoundFX::First;
}
