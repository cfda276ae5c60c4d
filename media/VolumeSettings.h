#pragma once

// The configured volumes as the audio manager reads them: value indices 0 to
// 4, each step 25 percent. Read anew at each use, so changes apply at once.
class VolumeSettings
{
public:
    virtual ~VolumeSettings() = default;
    virtual unsigned GetMusicVolumeIndex() const = 0;
    virtual unsigned GetSoundVolumeIndex() const = 0;
};
