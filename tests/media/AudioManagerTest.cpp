// The audio manager on OpenAL's null device (ALSOFT_DRIVERS=null): music
// transitions on real tracks that play in real time, positioned and moving
// sounds, the repeating effects, and the background preloader.
#include "media/AudioManager.h"

#include "MediaTestSupport.h"
#include "media/LoadingInfo.h"
#include "media/ResourceManager.h"
#include "media/VolumeSettings.h"
#include "world/ResourceException.h"

#include <SFML/Audio/Listener.hpp>
#include <SFML/Audio/Music.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Stands in for the settings of the player. The fields are public so that a test can change an
// index while the manager is already running; the default index 4 is full volume, 4 × 25 = 100.
class TestVolumes : public VolumeSettings
{
public:
    unsigned GetMusicVolumeIndex() const override { return music; }
    unsigned GetSoundVolumeIndex() const override { return sound; }
    unsigned music = 4;
    unsigned sound = 4;
};

// Every track and effect of the loading table, short but long enough to still
// play a few calls later on a busy machine. Music is stored as WAV
// data under the tracks' names: SFML tells formats by their content.
class AudioArchives
{
public:
    // Writes all three archives at once. Without the lava loop, the sound archive lacks
    // Sfx/Lava.wav and loading that one buffer fails, which the preload failure test relies on.
    explicit AudioArchives(bool withLava = true)
    {
        using namespace mediatest;
        // Themes last two seconds and temporary tracks one, so a temporary track ends well within
        // the five seconds the tests wait for it.
        const std::string theme = WavBytes(folder, 2.f, 2);
        // Vorbis as the shipped tracks: its decoder goes on asking a failed
        // stream for data where the WAV decoder gives up.
        const std::string vorbisTheme = ToneBytes(folder, 2.f, 2, ".ogg");
        const std::string temporary = WavBytes(folder, 1.f, 2);
        Elements music;
        for (unsigned t = 0; t < Music::Count; ++t)
        {
            // Relies on the order of Music::Type: the tracks from Invulnerability to GameOver,
            // both included, must stay next to each other in the enumeration.
            const bool isTemporary = t >= Music::Invulnerability && t <= Music::GameOver;
            const std::string& bytes = t == Music::Forest1 ? vorbisTheme : (isTemporary ? temporary : theme);
            music.push_back({GetLoadingInfo(static_cast<Music::Type>(t)).file, bytes});
        }
        const std::string effect = WavBytes(folder, 1.f);
        // Ahead of the sounds, so that none of them lies in what the archive
        // file's buffer still holds once the file has been cut short.
        Elements sounds{{"Padding.bin", std::string(256 * 1024, 'p')}};
        // Runs over the one-shot effects only. The two repeating effects have a type of their own
        // and are added by name below.
        for (unsigned s = 0; s < SoundFX::Count; ++s)
            sounds.push_back({GetLoadingInfo(static_cast<SoundFX::Type>(s)).file, effect});
        sounds.push_back({"Sfx/Jetpack.wav", effect});
        if (withLava)
            sounds.push_back({"Sfx/Lava.wav", effect});
        MakeArchive(folder, folder / "Data/Resources1.qrn", ArchivePassword, music);
        MakeArchive(folder, folder / "Data/Resources2.qrn", ArchivePassword, {{"Brlnsdb.ttf", FontBytes()}});
        MakeArchive(folder, folder / "Data/Resources3.qrn", ArchivePassword, sounds);
    }

    // Points into the folder this object owns. The tests create the archives before the
    // ResourceManager that reads them, so that they are destroyed after it.
    std::string DataFolder() const { return folder / "Data"; }

private:
    TempFolder folder;
};

// Polls until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, float seconds)
{
    sf::Clock clock;
    // The condition is asked before the clock, so it runs at least once even with no time to
    // spare. It may do work of its own: some callers step the audio manager in it.
    while (!condition())
    {
        if (clock.getElapsedTime().asSeconds() > seconds)
            return false;
        sf::sleep(sf::milliseconds(5));
    }
    return true;
}

// The archives are written once and shared by the tests of this fixture, while resources, volumes
// and manager are new for each test. A test that damages or omits archive data therefore builds
// its own AudioArchives, as the free-standing tests at the end do.
class AudioManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { archives = std::make_unique<AudioArchives>(); }
    static void TearDownTestSuite() { archives.reset(); }

    // Runs before the members are destroyed, so no track is left playing by a test that ended
    // early. With the music already stopped it does nothing.
    void TearDown() override { audio.StopMusic(true); }

    sf::Music& Track(Music::Type track) { return resources.GetMusic(track); }

    static std::unique_ptr<AudioArchives> archives;
    // The initializer reads the shared archives, so SetUpTestSuite must have run. The order of the
    // members matters too: the manager is built from resources and volumes, and being declared
    // last it is destroyed first.
    ResourceManager resources{archives->DataFolder()};
    TestVolumes volumes;
    AudioManager audio{resources, volumes};
};

std::unique_ptr<AudioArchives> AudioManagerTest::archives;

// Turns the outcome into text, so that one comparison covers both the error and its absence.
// Exceptions that are not a std::logic_error pass through to the test framework.
std::string LogicErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::logic_error& error)
    {
        return error.what();
    }
    return "(no error)";
}
}

TEST_F(AudioManagerTest, StartsStoppedWithEveryTrackOpenAndTheListenerPlaced)
{
    EXPECT_EQ(audio.GetMusicState(), AudioManager::Stopped);
    for (unsigned t = 0; t < Music::Count; ++t)
        EXPECT_GT(Track(static_cast<Music::Type>(t)).getDuration().asSeconds(), 0.f) << t;
    // The listener starts 300 in front of the plane in which the sounds lie; later moves change x
    // and y and keep this distance.
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(0.f, 0.f, 300.f));
    const std::string stopped = "GetCurrentMusic: Music in stopped state";
    EXPECT_EQ(LogicErrorOf([&] { audio.GetCurrentMusic(); }), stopped);
    // Stopping music that is stopped does nothing, in either form.
    EXPECT_EQ(LogicErrorOf([&] { audio.StopMusic(false); }), "(no error)");
    EXPECT_EQ(LogicErrorOf([&] { audio.StopMusic(true); }), "(no error)");
    EXPECT_EQ(audio.GetMusicState(), AudioManager::Stopped);
    EXPECT_EQ(AudioManager::ToString(audio.GetMusicState()), "Stopped");
}

// Follows one theme through playing, a change of volume, pausing, resuming and stopping. The
// second PlayMusic checks that asking again for a theme that already plays leaves it playing.
TEST_F(AudioManagerTest, ThemeLoopsAtTheMusicVolume)
{
    volumes.music = 3;
    audio.SetThemeMusic(Music::Menu);
    audio.PlayMusic();
    audio.PlayMusic();
    sf::Music& menu = Track(Music::Menu);
    EXPECT_EQ(&audio.GetCurrentMusic(), &menu);
    EXPECT_EQ(menu.getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(menu.getLoop());
    // Index 3 × 25 = 75.
    EXPECT_FLOAT_EQ(menu.getVolume(), 75.f);

    volumes.music = 1;
    // Hands the changed index to the track that is already playing, without a restart: 1 × 25 =
    // 25.
    audio.ApplyConfig();
    EXPECT_FLOAT_EQ(menu.getVolume(), 25.f);

    audio.PauseMusic();
    // The paused state tells a theme from a temporary track, and so which of the two ResumeMusic
    // has to continue.
    EXPECT_EQ(audio.GetMusicState(), AudioManager::PausedTheme);
    EXPECT_EQ(menu.getStatus(), sf::SoundSource::Paused);
    audio.ResumeMusic();
    EXPECT_EQ(menu.getStatus(), sf::SoundSource::Playing);

    audio.StopMusic(false);
    EXPECT_EQ(menu.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(audio.GetMusicState(), AudioManager::Stopped);
}

TEST_F(AudioManagerTest, TemporaryTrackPlaysOnceAndTheThemeGoesOnWhereItPaused)
{
    audio.SetThemeMusic(Music::Forest2);
    audio.PlayMusic();
    sf::Music& theme = Track(Music::Forest2);
    sf::Music& jetpack = Track(Music::Jetpack);
    // Lets the theme get past 0.2 seconds first. Otherwise a theme that started anew could not be
    // told from one that went on.
    ASSERT_TRUE(WaitFor([&] { return theme.getPlayingOffset().asSeconds() > 0.2f; }, 5.f));

    // Pauses the theme instead of stopping it, which keeps its playing offset for the return.
    audio.PlayTemporaryMusic(Music::Jetpack);
    EXPECT_EQ(theme.getStatus(), sf::SoundSource::Paused);
    const float pausedAt = theme.getPlayingOffset().asSeconds();
    EXPECT_EQ(audio.GetMusicState(), AudioManager::PlayingTemporary);
    EXPECT_EQ(&audio.GetCurrentMusic(), &jetpack);
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Playing);
    EXPECT_FALSE(jetpack.getLoop());

    // The next step after the jetpack track has ended brings the theme back.
    ASSERT_TRUE(WaitFor(
        [&] {
            audio.UpdateAudio();
            return audio.GetMusicState() == AudioManager::PlayingTheme;
        },
        5.f));
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(theme.getStatus(), sf::SoundSource::Playing);
    // The wait above looks about every 5 ms, so a restarted theme would still be near 0 here,
    // below the 0.15 seconds or more this asks for. The 0.05 allows for an inexact offset.
    EXPECT_GE(theme.getPlayingOffset().asSeconds(), pausedAt - 0.05f);
}

TEST_F(AudioManagerTest, PausingATemporaryTrackKeepsIt)
{
    audio.SetThemeMusic(Music::Menu);
    audio.PlayMusic();
    audio.PlayTemporaryMusic(Music::Invulnerability);
    // A second temporary track takes the place of the first, which is stopped for good, while the
    // theme stays paused beneath both.
    audio.PlayTemporaryMusic(Music::GameOver);
    EXPECT_EQ(Track(Music::Invulnerability).getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(Track(Music::Menu).getStatus(), sf::SoundSource::Paused);

    audio.PauseMusic();
    EXPECT_EQ(audio.GetMusicState(), AudioManager::PausedTemporary);
    EXPECT_EQ(Track(Music::GameOver).getStatus(), sf::SoundSource::Paused);
    // A step during the pause must not take the silent track for a finished one; that would bring
    // the theme back and lose the temporary track.
    audio.UpdateAudio();
    audio.ResumeMusic();
    EXPECT_EQ(audio.GetMusicState(), AudioManager::PlayingTemporary);
    EXPECT_EQ(&audio.GetCurrentMusic(), &Track(Music::GameOver));
    EXPECT_EQ(Track(Music::GameOver).getStatus(), sf::SoundSource::Playing);
}

TEST_F(AudioManagerTest, PlayWithoutAThemeIsImpossible)
{
    // With no theme set there is no track to start: PlayMusic throws and the state remains
    // Stopped.
    EXPECT_EQ(LogicErrorOf([&] { audio.PlayMusic(); }), "impossible default");
    EXPECT_EQ(audio.GetMusicState(), AudioManager::Stopped);
}

TEST_F(AudioManagerTest, OneShotSoundsArePlacedAndMoveEachStep)
{
    volumes.sound = 2;
    audio.LocalizeListener(sf::Vector2f(500.f, 400.f));
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(500.f, 400.f, 300.f));

    // The position (0, 0) stands for the listener, so the coin is expected at (500, 400) and not
    // at the origin of the level.
    audio.PlaySound(SoundFX::Coin, sf::Vector2f(0.f, 0.f), sf::Vector2f(3.f, -2.f));
    const std::list<MovableSound>& coins = audio.GetSounds(SoundFX::Coin);
    ASSERT_EQ(coins.size(), 1u);
    // A reference into a std::list stays valid when other sounds are added, so the same coin can
    // be followed over the steps below.
    const MovableSound& coin = coins.front();
    EXPECT_EQ(coin.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(coin.getPosition(), sf::Vector3f(500.f, 400.f, 0.f));
    EXPECT_EQ(coin.GetVelocity(), sf::Vector3f(3.f, -2.f, 0.f));
    EXPECT_FLOAT_EQ(coin.getVolume(), 50.f);
    EXPECT_FLOAT_EQ(coin.getAttenuation(), 8.05f);
    // 360.555 is the root of 300² + 200². With the listener 300 off the plane, a sound up to 200
    // pixels away within the plane is thus not yet attenuated.
    EXPECT_NEAR(coin.getMinDistance(), 360.555f, 0.001f);
    EXPECT_FALSE(coin.getLoop());
    EXPECT_FLOAT_EQ(coin.getPitch(), 1.f);

    // The velocity counts per call of UpdateAudio, not per second: two steps give 500 + 2 × 3 =
    // 506 and 400 - 2 × 2 = 396.
    audio.UpdateAudio();
    audio.UpdateAudio();
    EXPECT_EQ(coin.getPosition(), sf::Vector3f(506.f, 396.f, 0.f));
}

TEST_F(AudioManagerTest, OnlySoundsWithin1000PixelsStart)
{
    audio.LocalizeListener(sf::Vector2f(100.f, 100.f));
    // 1100 - 100 is exactly 1000 and still starts; half a pixel more does not, nor does the lava
    // 1001 pixels away in y.
    audio.PlaySound(SoundFX::Hurt, sf::Vector2f(1100.f, 100.f), sf::Vector2f());
    audio.PlaySound(SoundFX::Hurt, sf::Vector2f(1100.5f, 100.f), sf::Vector2f());
    audio.PlaySound(LoopedSoundFX::Lava, sf::Vector2f(100.f, 1101.f));
    EXPECT_EQ(audio.GetSounds(SoundFX::Hurt).size(), 1u);
    // A repeating effect that was refused for its distance has not been given a buffer either.
    EXPECT_EQ(audio.GetLoopedSound(LoopedSoundFX::Lava).getBuffer(), nullptr);
}

TEST_F(AudioManagerTest, MutedSoundsDoNotStartWhilePlayingOnesGoOn)
{
    audio.PlaySound(SoundFX::Jump, sf::Vector2f(), sf::Vector2f());
    // Muting refuses new sounds, one-shot and repeating alike, but does not silence what already
    // plays.
    audio.MuteSounds(true);
    audio.PlaySound(SoundFX::Jump, sf::Vector2f(), sf::Vector2f());
    audio.PlaySound(LoopedSoundFX::Jetpack, sf::Vector2f());
    ASSERT_EQ(audio.GetSounds(SoundFX::Jump).size(), 1u);
    EXPECT_EQ(audio.GetSounds(SoundFX::Jump).front().getStatus(), sf::SoundSource::Playing);
    EXPECT_NE(audio.GetLoopedSound(LoopedSoundFX::Jetpack).getStatus(), sf::SoundSource::Playing);
    audio.MuteSounds(false);
    audio.PlaySound(SoundFX::Jump, sf::Vector2f(), sf::Vector2f());
    // The first and the last jump. The one asked for while muted was dropped, not kept for later.
    EXPECT_EQ(audio.GetSounds(SoundFX::Jump).size(), 2u);
}

TEST_F(AudioManagerTest, RepeatingEffectsPlayPauseAndStop)
{
    // Never played: nothing to pause.
    audio.PauseSound(LoopedSoundFX::Lava);
    EXPECT_EQ(audio.GetLoopedSound(LoopedSoundFX::Lava).getBuffer(), nullptr);
    EXPECT_EQ(audio.GetLoopedSound(LoopedSoundFX::Lava).getStatus(), sf::SoundSource::Stopped);

    audio.LocalizeListener(sf::Vector2f(0.f, 0.f));
    audio.PlaySound(LoopedSoundFX::Jetpack, sf::Vector2f(40.f, 30.f));
    // Each repeating effect has one sound object, so this reference shows the result of the later
    // calls. One-shot effects get a new list entry per call instead.
    const sf::Sound& jetpack = audio.GetLoopedSound(LoopedSoundFX::Jetpack);
    EXPECT_EQ(jetpack.getBuffer(), &resources.GetSoundBuffer(LoopedSoundFX::Jetpack));
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Playing);
    // Kept sounding by the callers, not by a loop flag.
    EXPECT_FALSE(jetpack.getLoop());
    // Called again every frame: it follows the position.
    audio.PlaySound(LoopedSoundFX::Jetpack, sf::Vector2f(60.f, 30.f));
    // The second call moved the sound that was already playing.
    EXPECT_EQ(jetpack.getPosition(), sf::Vector3f(60.f, 30.f, 0.f));

    audio.PauseSound(LoopedSoundFX::Jetpack);
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Paused);
    // The same call that starts the effect also continues it after a pause.
    audio.PlaySound(LoopedSoundFX::Jetpack, sf::Vector2f(60.f, 30.f));
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Playing);
    audio.StopLoops();
    EXPECT_EQ(jetpack.getStatus(), sf::SoundSource::Stopped);

    // The keys of both types share one numbering: one-shot effects end at 23, and the loops are 24
    // and 25. So 26 lies just past the last loop, 23 just before the first, and 24 just past the
    // one-shot effects. Such keys throw instead of reaching a wrong sound.
    EXPECT_THROW(audio.PlaySound(static_cast<LoopedSoundFX::Type>(26), sf::Vector2f()), std::logic_error);
    EXPECT_THROW(audio.PauseSound(static_cast<LoopedSoundFX::Type>(23)), std::logic_error);
    EXPECT_THROW(audio.PlaySound(static_cast<SoundFX::Type>(24), sf::Vector2f(), sf::Vector2f()),
                 std::logic_error);
}

TEST_F(AudioManagerTest, FinishedSoundsAreClearedFromTheFront)
{
    audio.PlaySound(SoundFX::Arrow, sf::Vector2f(), sf::Vector2f());
    const std::list<MovableSound>& arrows = audio.GetSounds(SoundFX::Arrow);
    ASSERT_TRUE(WaitFor([&] { return arrows.front().getStatus() == sf::SoundSource::Stopped; }, 5.f));
    // The new arrow joins the list behind the finished one, so the clearing has to remove the
    // first entry and keep the second.
    audio.PlaySound(SoundFX::Arrow, sf::Vector2f(), sf::Vector2f());
    audio.ClearUnusedSounds();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows.front().getStatus(), sf::SoundSource::Playing);
    // The condition reads the front of the list, which must not be empty; the size check above
    // ends the test before that could happen.
    ASSERT_TRUE(WaitFor([&] { return arrows.front().getStatus() == sf::SoundSource::Stopped; }, 5.f));
    audio.ClearUnusedSounds();
    EXPECT_TRUE(arrows.empty());
}

TEST_F(AudioManagerTest, PreloaderLoadsEveryBufferAndReachesOne)
{
    EXPECT_EQ(audio.GetPreloadProgress(), 0.f);
    audio.AsyncPreloadSounds();
    // The main thread may ask for sounds meanwhile.
    audio.PlaySound(SoundFX::Block, sf::Vector2f(), sf::Vector2f());
    // An exact comparison is right here, as the preloader ends on precisely 1 and not on a rounded
    // sum.
    ASSERT_TRUE(WaitFor([&] { return audio.GetPreloadProgress() == 1.f; }, 20.f));
    // The levels are offered now, while the last buffer (the lava) may still
    // load: a volcano level asks for it as soon as its lava shows.
    audio.PlaySound(LoopedSoundFX::Lava, sf::Vector2f());
    // Aborting once the progress has reached 1 must neither lower it nor cost the lava its buffer.
    audio.AbortPreloadSounds();
    EXPECT_EQ(audio.GetPreloadProgress(), 1.f);
    EXPECT_EQ(audio.GetSounds(SoundFX::Block).size(), 1u);
    EXPECT_EQ(audio.GetLoopedSound(LoopedSoundFX::Lava).getStatus(), sf::SoundSource::Playing);
}

TEST_F(AudioManagerTest, AbortedPreloaderStopsEarly)
{
    audio.AsyncPreloadSounds();
    audio.AbortPreloadSounds();
    // Read once the abort has returned, then again 50 ms later. A worker still running would have
    // moved the value in between.
    const float progress = audio.GetPreloadProgress();
    sf::sleep(sf::milliseconds(50));
    EXPECT_EQ(audio.GetPreloadProgress(), progress);
    // A fresh run goes on to the end.
    audio.AsyncPreloadSounds();
    // The new run must not be ended by the abort of the previous one.
    EXPECT_TRUE(WaitFor([&] { return audio.GetPreloadProgress() == 1.f; }, 20.f));
}

TEST(AudioManagerPreloadAbort, TellsTheWorkerToStopAfterTheBufferItLoads)
{
    // The worker is held inside its first buffer: the sound archive has lost
    // its data, and the log it reports the failure to waits for the test.
    AudioArchives archives;
    ResourceManager resources(archives.DataFolder());
    // Guards reports and release, which the worker's logger and the test thread share.
    std::mutex mutex;
    std::condition_variable changed;
    int reports = 0;
    bool release = false;
    // Runs on the worker. Waiting gives the mutex back, so the test can read the count and set
    // release meanwhile. The limit of 20 seconds keeps a failed test from holding the worker
    // forever.
    resources.SetLogger([&](const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        ++reports;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
    });
    TestVolumes volumes;
    AudioManager audio(resources, volumes);
    // The index and the padding ahead of the sounds stay readable.
    boost::filesystem::resize_file(archives.DataFolder() + "/Resources3.qrn", 128 * 1024);
    // Cut to 128 KB, the archive ends inside its 256 KB of padding, so the data of every sound is
    // gone. The cut comes before the start, so that the very first buffer fails and takes the
    // worker into the logger.
    audio.AsyncPreloadSounds();
    {
        // The wait checks the count itself, so a report made before the wait began is not missed.
        // The block ends to free the mutex before the next steps.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return reports == 1; }));
    }
    // On a thread of its own, because an abort that waits for the worker could not return while
    // the logger holds it, and this thread has to let the logger go.
    std::thread aborting([&] { audio.AbortPreloadSounds(); });
    // Time for the abort to be told before the worker is let go.
    sf::sleep(sf::milliseconds(200));
    {
        // Changed under the mutex, so that the logger cannot miss it between testing the flag and
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    aborting.join();
    std::lock_guard<std::mutex> lock(mutex);
    // Each further buffer would fail as well and add a report, so the count shows how many were
    // tried.
    EXPECT_EQ(reports, 1) << "the worker went on to further buffers after the abort";
    EXPECT_LT(audio.GetPreloadProgress(), 1.f);
}

TEST(AudioManagerStreamFailure, ATrackWhoseStreamFailsStopsAndIsLoggedOnce)
{
    // Its own archives, since the music file is emptied below.
    AudioArchives archives;
    ResourceManager resources(archives.DataFolder());
    std::mutex mutex;
    std::vector<std::string> log;
    // Called on SFML's music thread.
    resources.SetLogger([&](const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(message);
    });
    TestVolumes volumes;
    AudioManager audio(resources, volumes);
    // Forest1 is the one track stored as Vorbis, whose decoder keeps asking after a failure. That
    // makes it the case in which repeated log entries could arise.
    audio.SetThemeMusic(Music::Forest1);
    audio.PlayMusic();
    sf::Music& theme = resources.GetMusic(Music::Forest1);
    ASSERT_EQ(theme.getStatus(), sf::SoundSource::Playing);
    // Emptied while the theme plays: the track is already open, so the failure shows only when the
    // stream reads from the file again.
    WriteBytes(archives.DataFolder() + "/Resources1.qrn", "");
    // The looping theme reads its start again within its two seconds.
    ASSERT_TRUE(WaitFor([&] { return resources.GetMusicStream(Music::Forest1).HasFailed(); }, 20.f));
    // The failure happens on the music thread; the track is stopped by the next step of the
    // manager.
    audio.UpdateAudio();
    EXPECT_EQ(theme.getStatus(), sf::SoundSource::Stopped);
    // It is not played again, by the next steps or by asking for the theme anew.
    for (int step = 0; step < 5; ++step)
        audio.UpdateAudio();
    // Resuming would normally play the theme, so this checks that the failure outlasts a pause.
    audio.PauseMusic();
    audio.ResumeMusic();
    sf::sleep(sf::milliseconds(100));
    EXPECT_EQ(theme.getStatus(), sf::SoundSource::Stopped);
    // The logger may be called from the music thread, so the log is read under the same mutex.
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("(Music/Forest1.ogg)"), std::string::npos) << log[0];
}

TEST(AudioManagerPreloadFailure, IsReportedOnTheMainThreadLater)
{
    AudioArchives archives(false);
    ResourceManager resources(archives.DataFolder());
    TestVolumes volumes;
    AudioManager audio(resources, volumes);
    audio.AsyncPreloadSounds();
    // Progress 1 is reported before the last buffer, the lava, is loaded. It is therefore reached
    // although that buffer is missing.
    ASSERT_TRUE(WaitFor([&] { return audio.GetPreloadProgress() == 1.f; }, 20.f));
    audio.AbortPreloadSounds();
    try
    {
        // The failure has not escaped from the worker. It surfaces as an exception when the loop
        // is asked for on this thread, and names the file and the group it belongs to.
        audio.PlaySound(LoopedSoundFX::Lava, sf::Vector2f());
        ADD_FAILURE() << "the missing loop played";
    }
    catch (const ResourceException& error)
    {
        EXPECT_EQ(error.GetDescription(), "Loading error at Sfx/Lava.wav");
        EXPECT_EQ(error.GetAdditionalInfo(), "Sound Effects");
    }
}
