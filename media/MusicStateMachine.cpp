/*
 * Keeps track of which music should sound, a theme or a temporary track, and turns requests into
 * orders for a MusicTracks object. The state alone decides which of the two stored tracks is
 * current, and the methods ask GetCurrent for it rather than choosing themselves. Update has to be
 * called regularly, as it is what notices the end of a temporary track and starts the theme
 * through Play.
 */
#include "media/MusicStateMachine.h"

#include "media/LoadingInfo.h"

#include <stdexcept>

namespace MusicStateMachineDetail
{
namespace detail
{
// Rejects Music::None and anything outside the loading table before any state
// changes, so a failed request leaves the machine as it was.
void RequireTrack(Music::Type track)
{
    // Called only for the exception it throws; the result is dropped.
    GetLoadingInfo(track);
}

bool IsTemporary(MusicStateMachine::State state)
{
    return state == MusicStateMachine::PlayingTemporary || state == MusicStateMachine::PausedTemporary;
}
}
}

using namespace MusicStateMachineDetail;

std::string MusicStateMachine::ToString(State state)
{
    switch (state)
    {
    case Stopped:
        return "Stopped";
    case PlayingTheme:
        return "PlayingTheme";
    case PlayingTemporary:
        return "PlayingTemporary";
    case PausedTheme:
        return "PausedTheme";
    case PausedTemporary:
        return "PausedTemporary";
    }
    // Reached only by a value that is no enumerator, such as a combination of state bits.
    return "(invalid)";
}

Music::Type MusicStateMachine::GetCurrent() const
{
    switch (state)
    {
    case PlayingTheme:
    case PausedTheme:
        return theme;
    case PlayingTemporary:
    case PausedTemporary:
        return temporary;
    case Stopped:
        break;
    }
    throw std::logic_error("GetCurrentMusic: Music in stopped state");
}

// Stores the track unchecked; Play is where an unusable theme is rejected.
void MusicStateMachine::SetTheme(Music::Type track)
{
    theme = track;
}

void MusicStateMachine::ResetTheme()
{
    theme = Music::None;
}

void MusicStateMachine::Play(MusicTracks& tracks)
{
    if (state == PlayingTheme)
        return;
    // Comes before the temporary track is stopped, so a missing theme throws while that track is
    // still untouched.
    detail::RequireTrack(theme);
    // A paused temporary track is ended too: it would otherwise resume from
    // its middle the next time it is played.
    if (detail::IsTemporary(state))
        tracks.Stop(temporary);
    state = PlayingTheme;
    tracks.PlayLooped(theme);
}

void MusicStateMachine::Pause(MusicTracks& tracks)
{
    if (state == PlayingTheme)
        state = PausedTheme;
    else if (state == PlayingTemporary)
        state = PausedTemporary;
    else
        return;
    // The switch from playing to paused does not change which track is current, so asking after it
    // is fine.
    tracks.Pause(GetCurrent());
}

void MusicStateMachine::Resume(MusicTracks& tracks)
{
    if (state == PausedTheme)
        state = PlayingTheme;
    else if (state == PausedTemporary)
        state = PlayingTemporary;
    else
        return;
    tracks.Resume(GetCurrent());
}

void MusicStateMachine::PlayTemporary(Music::Type track, MusicTracks& tracks)
{
    // Throws in Stopped, so a temporary track can only interrupt music that is already playing or
    // paused.
    const Music::Type current = GetCurrent();
    detail::RequireTrack(track);
    if (detail::IsTemporary(state))
    {
        tracks.Stop(current);
    }
    else
    {
        tracks.Pause(current);
        tracks.WaitWhilePlaying(current);
    }
    temporary = track;
    state = PlayingTemporary;
    tracks.PlayOnce(temporary);
}

void MusicStateMachine::Restart(MusicTracks& tracks)
{
    const Music::Type current = GetCurrent();
    // Stopping rewinds the track, so the resume that follows begins at its start.
    tracks.Stop(current);
    tracks.Resume(current);
}

void MusicStateMachine::Stop(bool allowStopped, MusicTracks& tracks)
{
    if (state == Stopped && allowStopped)
        return;
    // In Stopped without permission, GetCurrent throws here, before the fields are cleared.
    tracks.Stop(GetCurrent());
    theme = Music::None;
    temporary = Music::None;
    state = Stopped;
}

void MusicStateMachine::ApplyVolume(MusicTracks& tracks)
{
    if (state != Stopped)
        tracks.ApplyVolume(GetCurrent());
}

void MusicStateMachine::Update(MusicTracks& tracks)
{
    // A theme that reports its end changes nothing, because Play returns at once in PlayingTheme.
    // After a temporary track a theme must still be set, or Play throws.
    if (state != Stopped && tracks.HasEnded(GetCurrent()))
        Play(tracks);
}
