/*
 * Serves all draws from one engine without locking, so threads that draw at once need their own
 * lock.
 */
#include "mirel/Random.h"

#include <random>
#include <stdexcept>

namespace mirel
{
namespace detail
{
std::mt19937& Engine()
{
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}

int random(int min, int max)
{
    // The distribution's behaviour is undefined for an empty range.
    if (min > max)
        throw std::logic_error("mirel::random - the lower bound exceeds the upper one");
    std::uniform_int_distribution<int> dist(min, max);
    return dist(detail::Engine());
}

float random(float min, float max)
{
    // Equal bounds, reversed ones and NaN end here without a draw, so the engine does not advance.
    if (!(min < max))
        return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(detail::Engine());
}

float random(double min, double max)
{
    // The casts select the float overload; without them this would call itself endlessly.
    return random(static_cast<float>(min), static_cast<float>(max));
}

float randomDev(float middle, float deviation)
{
    return random(middle - deviation, middle + deviation);
}

void seedRandom(unsigned int seed)
{
    detail::Engine().seed(seed);
}
}
