#pragma once

#include <SFML/System/Vector2.hpp>
#include <functional>

// The audio manager's constants and the parts of its work that need no
// sound device.
namespace AudioManagerDetail
{
// The listener floats this far above the plane in which sounds lie.
constexpr float ListenerHeight = 300.f;
// Sounds farther than 1000 pixels from the listener are not started.
constexpr float SquaredAudibleDistance = 1000.f * 1000.f;
// sqrt(200² + 300²): full volume up to this distance.
constexpr float MinimumDistance = 360.55513f;
constexpr float Attenuation = 8.05f;
constexpr float VolumeStep = 25.f;
// Sound-buffer keys 0 to 25: the one-shot and then the looped effects.
constexpr unsigned SoundBufferCount = 26;

// Percent of a volume value index.
float VolumeOfIndex(unsigned index);

// Whether a sound at position is heard by a listener at listener (both in the
// sounds' plane). (0, 0) stands for the listener itself and is moved there.
bool IsAudible(sf::Vector2f listener, sf::Vector2f& position);

// The preloader's steps over the buffers 0 to 25. Before each buffer k,
// reportProgress(k / 25) runs and tells whether to go on; after the last, 1 is
// reported. load must not throw.
void RunPreloader(const std::function<bool(float progress)>& reportProgress,
                  const std::function<void(unsigned key)>& load);
}
