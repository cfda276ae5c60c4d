/*
 * Turns a frame counter into the index of the texture step to show, over a repeating cycle. The
 * constructor adds up the cycle's length once and refuses step lists that cannot be searched.
 * GetStep reduces the counter plus offset to a place in the cycle, then walks the running sums
 * forwards and, for a ping-pong, back again.
 */
#include "world/Animation.h"

#include <stdexcept>

namespace
{
// A ping-pong cycle shows the middle steps twice and the end steps once.
std::uint32_t ComputeCycleLength(const std::vector<unsigned>& durations, bool pingPong)
{
    std::uint32_t total = 0;
    for (unsigned duration : durations)
        total += duration;
    // Four steps of 5 give 20 + (20 - 5 - 5) = 30 frames. The size test also keeps front() and
    // back() off an empty list, since this runs before the constructor's checks.
    if (pingPong && durations.size() > 2)
        total += total - durations.front() - durations.back();
    return total;
}
}

Animation::Animation()
    : pingPong(false), inverseTextureDirection(false), durations{1}, nbFrames(1), offset(0)
{
}

Animation::Animation(Flags flags, const std::vector<unsigned>& durations, unsigned offset)
    : pingPong((flags & PingPong) != 0),
      inverseTextureDirection((flags & InverseTextureDirection) != 0),
      durations(durations),
      nbFrames(ComputeCycleLength(durations, pingPong)),
      offset(offset)
{
    // Refused here, because the lookup would read outside the steps or divide by zero.
    if (durations.empty())
        throw std::invalid_argument("Animation - no steps");
    if (pingPong && durations.size() < 2)
        throw std::invalid_argument("Animation - a ping-pong animation needs two steps");
    if (nbFrames == 0)
        throw std::invalid_argument("Animation - a cycle of zero frames");
}

int Animation::GetStep(unsigned frame) const
{
    const std::uint32_t f = (offset + static_cast<std::uint32_t>(frame)) % nbFrames;
    const int nbSteps = GetNbSteps();

    // A step ends at its running sum inclusively.
    std::uint32_t sum = 0;
    for (int i = 0; i < nbSteps; ++i)
    {
        sum += durations[i];
        if (sum >= f)
            return i;
    }
    if (pingPong)
    {
        // The way back leaves out both ends: four steps run 0, 1, 2, 3, 2, 1, and step 0 follows
        // from the next cycle.
        for (int i = nbSteps - 2; i >= 1; --i)
        {
            sum += durations[i];
            if (sum >= f)
                return i;
        }
    }
    throw std::logic_error("Animation::GetStep - unreachable code");
}

int Animation::GetNbSteps() const
{
    return static_cast<int>(durations.size());
}

unsigned Animation::GetNbFrames() const
{
    return nbFrames;
}

bool Animation::HasInverseTextureDirection() const
{
    return inverseTextureDirection;
}

bool Animation::IsPingPong() const
{
    return pingPong;
}
