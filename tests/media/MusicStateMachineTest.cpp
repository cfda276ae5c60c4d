// The music state machine against recorded track actions: every transition
// of the theme and the temporary track, the rule that one track streams at a
// time, and the calls refused in Stopped.
#include "media/MusicStateMachine.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using State = MusicStateMachine;

// Records every action as "<verb> <track>" and keeps which tracks play.
class RecordedTracks : public MusicTracks
{
public:
    // The three ways to start a track share Start and differ only in the verb they log, so a test
    // can tell a looped start from a resumed one.
    void PlayLooped(Music::Type t) override { Start("loop", t); }
    void PlayOnce(Music::Type t) override { Start("once", t); }
    void Resume(Music::Type t) override { Start("resume", t); }
    void Pause(Music::Type t) override
    {
        Record("pause", t);
        // The track leaves playing at once, so the WaitWhilePlaying and the Start that follow a
        // pause no longer count it as streaming.
        playing.erase(t);
        paused.insert(t);
    }
    void WaitWhilePlaying(Music::Type t) override
    {
        Record("wait", t);
        EXPECT_EQ(playing.count(t), 0u) << "waiting for a track that was not paused";
    }
    void Stop(Music::Type t) override
    {
        Record("stop", t);
        playing.erase(t);
        paused.erase(t);
    }
    void ApplyVolume(Music::Type t) override { Record("volume", t); }
    // Nothing ends by itself here: a track has ended once a test puts it into the ended set, which
    // no action clears.
    bool HasEnded(Music::Type t) override { return ended.count(t) != 0; }

    // Hands over the log and leaves it empty, so each expectation sees only the actions since the
    // previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> result;
        result.swap(actions);
        return result;
    }

    // A track is never in playing and paused at once: Start and Pause move it from one to the
    // other, and Stop takes it out of both.
    std::set<Music::Type> playing, paused, ended;

private:
    // The check comes before the insert: starting the track that already plays passes, while a
    // start beside another playing track fails the test. A machine that loops the theme before
    // stopping the temporary track is caught here.
    void Start(const char* verb, Music::Type t)
    {
        Record(verb, t);
        // The music archive is read by one track at a time.
        EXPECT_TRUE(playing.empty() || playing == std::set<Music::Type>{t}) << verb << " while another plays";
        playing.insert(t);
        paused.erase(t);
    }
    void Record(const char* verb, Music::Type t)
    {
        actions.push_back(std::string(verb) + " " + std::to_string(static_cast<int>(t)));
    }

    std::vector<std::string> actions;
};

using Actions = std::vector<std::string>;
// The enumerators' numbers as text, the same form Record appends, so "loop " + Menu equals the
// logged action.
const std::string Menu = std::to_string(Music::Menu);
const std::string Jetpack = std::to_string(Music::Jetpack);
const std::string GameOver = std::to_string(Music::GameOver);

// Googletest builds a new fixture for each test, so each one begins with a stopped machine and an
// empty log.
class MusicStateMachineTest : public ::testing::Test
{
protected:
    // The theme Menu playing.
    void PlayTheme()
    {
        machine.SetTheme(Music::Menu);
        machine.Play(tracks);
        // Drops the "loop" action of the setup, so a test's next Take begins with its own steps.
        tracks.Take();
    }

    // Turns the expected exception into its text. An action that does not throw gives "(no
    // error)", which then shows up in the failed comparison; exceptions not derived from
    // std::logic_error pass through and fail the test.
    std::string ErrorOf(const std::function<void()>& action)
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

    MusicStateMachine machine;
    RecordedTracks tracks;
};
}

TEST_F(MusicStateMachineTest, StartsStoppedWithoutTracks)
{
    EXPECT_EQ(machine.GetState(), State::Stopped);
    EXPECT_EQ(machine.GetTheme(), Music::None);
    EXPECT_EQ(machine.GetTemporary(), Music::None);
    EXPECT_EQ(ErrorOf([&] { machine.GetCurrent(); }), "GetCurrentMusic: Music in stopped state");
}

TEST_F(MusicStateMachineTest, PlayStartsTheThemeOnce)
{
    machine.SetTheme(Music::Menu);
    machine.Play(tracks);
    EXPECT_EQ(tracks.Take(), Actions{"loop " + Menu});
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
    EXPECT_EQ(machine.GetCurrent(), Music::Menu);
    // A second Play while the theme already plays must not reach the tracks, or the music would
    // start over.
    machine.Play(tracks);
    EXPECT_TRUE(tracks.Take().empty());
}

TEST_F(MusicStateMachineTest, PlayWithoutAThemeFailsAndChangesNothing)
{
    EXPECT_EQ(ErrorOf([&] { machine.Play(tracks); }), "impossible default");
    EXPECT_EQ(machine.GetState(), State::Stopped);
    EXPECT_TRUE(tracks.Take().empty());
}

TEST_F(MusicStateMachineTest, TemporaryTrackPausesTheThemeAndGivesWayToItAtItsEnd)
{
    PlayTheme();
    machine.PlayTemporary(Music::Jetpack, tracks);
    EXPECT_EQ(tracks.Take(), (Actions{"pause " + Menu, "wait " + Menu, "once " + Jetpack}));
    EXPECT_EQ(machine.GetState(), State::PlayingTemporary);
    EXPECT_EQ(machine.GetCurrent(), Music::Jetpack);

    // Jetpack is not yet in the ended set, so this Update has nothing to do.
    machine.Update(tracks);
    EXPECT_TRUE(tracks.Take().empty());

    tracks.ended.insert(Music::Jetpack);
    machine.Update(tracks);
    // Played on, not restarted: the theme is played again from its pause.
    EXPECT_EQ(tracks.Take(), (Actions{"stop " + Jetpack, "loop " + Menu}));
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
}

TEST_F(MusicStateMachineTest, TemporaryTrackReplacesAnotherWhileTheThemeStaysPaused)
{
    PlayTheme();
    machine.PlayTemporary(Music::Jetpack, tracks);
    tracks.Take();
    // The theme was paused by the first temporary track, so the second one needs neither "pause"
    // nor "wait": it only replaces Jetpack.
    machine.PlayTemporary(Music::GameOver, tracks);
    EXPECT_EQ(tracks.Take(), (Actions{"stop " + Jetpack, "once " + GameOver}));
    EXPECT_EQ(tracks.paused, std::set<Music::Type>{Music::Menu});
    EXPECT_EQ(machine.GetCurrent(), Music::GameOver);
}

TEST_F(MusicStateMachineTest, PauseAndResumeKeepTheCurrentTrack)
{
    PlayTheme();
    machine.Pause(tracks);
    EXPECT_EQ(machine.GetState(), State::PausedTheme);
    machine.Resume(tracks);
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
    EXPECT_EQ(tracks.Take(), (Actions{"pause " + Menu, "resume " + Menu}));

    machine.PlayTemporary(Music::Jetpack, tracks);
    tracks.Take();
    machine.Pause(tracks);
    EXPECT_EQ(machine.GetState(), State::PausedTemporary);
    // A paused track has not ended, and no theme comes back meanwhile.
    machine.Update(tracks);
    machine.Resume(tracks);
    EXPECT_EQ(machine.GetState(), State::PlayingTemporary);
    EXPECT_EQ(machine.GetCurrent(), Music::Jetpack);
    // One Take covers Pause, Update and Resume, so it also proves that Update logged nothing in
    // between.
    EXPECT_EQ(tracks.Take(), (Actions{"pause " + Jetpack, "resume " + Jetpack}));
}

TEST_F(MusicStateMachineTest, PauseAndResumeOutsideTheirStatesDoNothing)
{
    machine.Pause(tracks);
    machine.Resume(tracks);
    EXPECT_EQ(machine.GetState(), State::Stopped);
    PlayTheme();
    machine.Resume(tracks);
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
    machine.Pause(tracks);
    // The second Pause finds the theme already paused and must not log again.
    machine.Pause(tracks);
    EXPECT_EQ(machine.GetState(), State::PausedTheme);
    EXPECT_EQ(tracks.Take(), Actions{"pause " + Menu});
}

TEST_F(MusicStateMachineTest, TemporaryTrackWhileThePauseMenuIsOpen)
{
    PlayTheme();
    machine.Pause(tracks);
    // Starting from PausedTheme takes the same path as from PlayingTheme: the theme is paused once
    // more and waited for, hence the two "pause" entries for Menu below.
    machine.PlayTemporary(Music::Jetpack, tracks);
    EXPECT_EQ(machine.GetState(), State::PlayingTemporary);
    // A paused temporary track is ended before another one starts.
    machine.Pause(tracks);
    machine.PlayTemporary(Music::GameOver, tracks);
    EXPECT_EQ(tracks.Take(), (Actions{"pause " + Menu, "pause " + Menu, "wait " + Menu, "once " + Jetpack,
                                      "pause " + Jetpack, "stop " + Jetpack, "once " + GameOver}));
}

TEST_F(MusicStateMachineTest, PlayEndsAPausedTemporaryTrack)
{
    PlayTheme();
    machine.PlayTemporary(Music::Jetpack, tracks);
    machine.Pause(tracks);
    tracks.Take();
    machine.Play(tracks);
    EXPECT_EQ(tracks.Take(), (Actions{"stop " + Jetpack, "loop " + Menu}));
    // Stop removed Jetpack from the set and the looped start removed Menu, so no track is left
    // paused.
    EXPECT_TRUE(tracks.paused.empty());
}

TEST_F(MusicStateMachineTest, StopForgetsBothTracks)
{
    PlayTheme();
    machine.PlayTemporary(Music::Jetpack, tracks);
    tracks.Take();
    machine.Stop(false, tracks);
    // Only the current track is stopped: the theme stays paused.
    EXPECT_EQ(tracks.Take(), Actions{"stop " + Jetpack});
    EXPECT_EQ(machine.GetState(), State::Stopped);
    EXPECT_EQ(machine.GetTheme(), Music::None);
    EXPECT_EQ(machine.GetTemporary(), Music::None);
}

TEST_F(MusicStateMachineTest, StoppedRefusesWhatNeedsACurrentTrack)
{
    // With true, Stop is accepted in Stopped; with false, the same call throws, as the next check
    // shows.
    machine.Stop(true, tracks);
    const std::string stopped = "GetCurrentMusic: Music in stopped state";
    EXPECT_EQ(ErrorOf([&] { machine.Stop(false, tracks); }), stopped);
    EXPECT_EQ(ErrorOf([&] { machine.Restart(tracks); }), stopped);
    EXPECT_EQ(ErrorOf([&] { machine.PlayTemporary(Music::Jetpack, tracks); }), stopped);
    // Unlike Stop(false), Restart and PlayTemporary, these two calls are harmless without a
    // current track: they neither throw nor log.
    machine.ApplyVolume(tracks);
    machine.Update(tracks);
    EXPECT_TRUE(tracks.Take().empty());
    EXPECT_EQ(machine.GetState(), State::Stopped);
}

TEST_F(MusicStateMachineTest, TemporaryTrackOutsideTheTableChangesNothing)
{
    PlayTheme();
    EXPECT_EQ(ErrorOf([&] { machine.PlayTemporary(Music::None, tracks); }), "impossible default");
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
    // The refusal has to come before the theme is paused; otherwise a "pause" would be logged and
    // the music would fall silent.
    EXPECT_TRUE(tracks.Take().empty());
}

TEST_F(MusicStateMachineTest, RestartAndVolumeActOnTheCurrentTrack)
{
    PlayTheme();
    machine.Restart(tracks);
    machine.ApplyVolume(tracks);
    // Restart is a stop followed by a resume, not a new "loop", and the state stays as it was.
    EXPECT_EQ(tracks.Take(), (Actions{"stop " + Menu, "resume " + Menu, "volume " + Menu}));
    EXPECT_EQ(machine.GetState(), State::PlayingTheme);
}

TEST(MusicStateNames, AreTheirTexts)
{
    EXPECT_EQ(MusicStateMachine::ToString(State::Stopped), "Stopped");
    EXPECT_EQ(MusicStateMachine::ToString(State::PlayingTheme), "PlayingTheme");
    EXPECT_EQ(MusicStateMachine::ToString(State::PlayingTemporary), "PlayingTemporary");
    EXPECT_EQ(MusicStateMachine::ToString(State::PausedTheme), "PausedTheme");
    EXPECT_EQ(MusicStateMachine::ToString(State::PausedTemporary), "PausedTemporary");
    // No named state has the value 3, so the cast yields a value that must get the fallback text.
    EXPECT_EQ(MusicStateMachine::ToString(static_cast<State::State>(3)), "(invalid)");
}
