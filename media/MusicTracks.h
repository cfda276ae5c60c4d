#pragma once

#include "media/ResourceIdentifiers.h"

// What the music state machine does to a track. The audio manager carries
// these out on SFML's music objects; tests record them.
class MusicTracks
{
public:
    virtual ~MusicTracks() = default;

    // Sets the track to loop, gives it the music volume and plays it (a paused
    // track continues where it was paused).
    virtual void PlayLooped(Music::Type track) = 0;
    // Gives the track the music volume and plays it, loop flag untouched.
    virtual void PlayOnce(Music::Type track) = 0;
    // Plays a paused track on.
    virtual void Resume(Music::Type track) = 0;
    virtual void Pause(Music::Type track) = 0;
    // Returns once the track no longer reports playing.
    virtual void WaitWhilePlaying(Music::Type track) = 0;
    virtual void Stop(Music::Type track) = 0;
    virtual void ApplyVolume(Music::Type track) = 0;
    // Whether the track has stopped by itself or was stopped.
    virtual bool HasEnded(Music::Type track) = 0;
};
