#pragma once

namespace mirel
{
// Uniform integer in the closed range [min, max]; both bounds are reachable.
// Throws std::logic_error when min > max.
int random(int min, int max);
// Uniform float in [min, max].
float random(float min, float max);
// Callers sometimes pass double literals; they mean the float range.
float random(double min, double max);
// Uniform float in [middle - deviation, middle + deviation].
float randomDev(float middle, float deviation);

// Restarts the engine from a fixed seed, so that a run of draws repeats exactly.
// Until called, the engine is seeded once from std::random_device.
void seedRandom(unsigned int seed);
}
