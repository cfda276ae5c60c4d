#pragma once

#include <cstdint>
#include <vector>

// A sequence of texture steps, each shown for a number of frames. Maps an
// owner's frame counter to the step to draw.
class Animation
{
public:
    enum Flags
    {
        NoFlags = 0,
        PingPong = 1,
        InverseTextureDirection = 2
    };

    // One step of one frame: always step 0.
    Animation();
    // Throws std::invalid_argument for steps that cannot be looked up: no step,
    // a ping-pong of one step, or a cycle of zero frames.
    Animation(Flags flags, const std::vector<unsigned>& durations, unsigned offset);

    // Step to show at the frame; the counter wraps in unsigned 32-bit arithmetic.
    int GetStep(unsigned frame) const;
    int GetNbSteps() const;
    unsigned GetNbFrames() const;
    bool HasInverseTextureDirection() const;
    bool IsPingPong() const;

private:
    bool pingPong;
    bool inverseTextureDirection;
    std::vector<unsigned> durations;
    std::uint32_t nbFrames;
    std::uint32_t offset;
};
