/*
 * Turns volume indexes into percent, decides by distance which sounds are heard, and steps through
 * the sound buffers, asking before each whether to go on.
 */
#include "media/AudioRules.h"

#include "mirel/Vector.h"

namespace AudioManagerDetail
{
float VolumeOfIndex(unsigned index)
{
    return static_cast<float>(index) * VolumeStep;
}

// Squares are compared, so no root is needed: an offset of (600, 800) gives 1000000 and is still
// heard.
bool IsAudible(sf::Vector2f listener, sf::Vector2f& position)
{
    if (position == sf::Vector2f(0.f, 0.f))
    {
        position = listener;
        return true;
    }
    return mirel::squaredLength(position - listener) <= SquaredAudibleDistance;
}

void RunPreloader(const std::function<bool(float progress)>& reportProgress,
                  const std::function<void(unsigned key)>& load)
{
    const unsigned last = SoundBufferCount - 1;
    for (unsigned key = 0; key < SoundBufferCount; ++key)
    {
        // 25 steps for 26 buffers: the last buffer loads with the progress at 1.
        if (!reportProgress(static_cast<float>(key) / static_cast<float>(last)))
            return;
        load(key);
    }
    reportProgress(1.f);
}
}
