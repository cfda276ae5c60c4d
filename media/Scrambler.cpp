/*
 * XORs bytes with output drawn from one shared generator, so each draw, a direct NextRandom call
 * included, shifts the key for later Twist calls.
 */
#include "media/Scrambler.h"

namespace ScramblerDetail
{
constexpr std::uint32_t InitialSeed = 0x51A7E2u;
}

std::mt19937 engine(ScramblerDetail::InitialSeed);

void ResetSeed(std::uint32_t seed)
{
    engine.seed(seed);
}

std::uint32_t NextRandom()
{
    return static_cast<std::uint32_t>(engine());
}

void Twist(const char* source, std::size_t count, char* target)
{
    // Splitting a buffer changes the result: 6 bytes in one call take 3 draws, two calls of 3 take
    // 6.
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const std::uint32_t key = NextRandom();
        for (std::size_t b = 0; b < 4; ++b)
            target[i + b] = static_cast<char>(source[i + b] ^ static_cast<char>(key >> (8 * b)));
    }
    for (; i < count; ++i)
        target[i] = static_cast<char>(source[i] ^ static_cast<char>(NextRandom() % 255));
}

void InplaceTwist(char* buffer, std::size_t count)
{
    Twist(buffer, count, buffer);
}
