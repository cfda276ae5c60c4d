#pragma once

#include <cstdint>
#include <random>

// A byte scrambler over one process-wide MT19937 generator. Each whole 4-byte
// group is XORed with the next raw output (least significant byte first), each
// of the 0 to 3 bytes left over with the next output modulo 255. Applying it
// twice from the same seed restores the data. The archive streams do not use it.
extern std::mt19937 engine;

void ResetSeed(std::uint32_t seed);
std::uint32_t NextRandom();
void Twist(const char* source, std::size_t count, char* target);
void InplaceTwist(char* buffer, std::size_t count);
