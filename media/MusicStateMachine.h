#pragma once

#include "media/MusicTracks.h"
#include "media/ResourceIdentifiers.h"

#include <string>

// The two kinds of music: a looping theme, and a temporary track that
// interrupts the theme once and then gives way to it. At most one track
// streams at a time: the theme is paused, and the pause has taken effect,
// before a temporary track starts, and a temporary track is stopped before the
// theme plays on, since both read from the one music archive.
class MusicStateMachine
{
public:
    // Single bits, so a set of states fits in an int.
    enum State
    {
        Stopped = 1,
        PlayingTheme = 2,
        PlayingTemporary = 4,
        PausedTheme = 8,
        PausedTemporary = 16
    };

    static std::string ToString(State state);

    State GetState() const { return state; }
    Music::Type GetTheme() const { return theme; }
    Music::Type GetTemporary() const { return temporary; }
    // The theme or the temporary track, as the state says; std::logic_error
    // "GetCurrentMusic: Music in stopped state" in Stopped.
    Music::Type GetCurrent() const;

    // The theme starts with the next Play.
    void SetTheme(Music::Type track);
    void ResetTheme();

    // Plays the theme, looped; ends a temporary track. Nothing while the theme plays.
    void Play(MusicTracks& tracks);
    // Pause and Resume act only from a playing or a paused state respectively.
    void Pause(MusicTracks& tracks);
    void Resume(MusicTracks& tracks);
    // Plays the track once over the paused theme, or in place of the
    // temporary track that sounds now.
    void PlayTemporary(Music::Type track, MusicTracks& tracks);
    // The current track from its start.
    void Restart(MusicTracks& tracks);
    // Stops the current track and forgets both tracks. In Stopped, does nothing
    // when allowed to, and throws otherwise.
    void Stop(bool allowStopped, MusicTracks& tracks);
    void ApplyVolume(MusicTracks& tracks);
    // One logic step: when a temporary track has played to its end, the theme
    // comes back.
    void Update(MusicTracks& tracks);

private:
    State state = Stopped;
    Music::Type theme = Music::None;
    Music::Type temporary = Music::None;
};
