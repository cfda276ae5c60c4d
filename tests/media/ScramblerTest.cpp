// The scrambler: whole 4-byte groups against the generator's raw outputs,
// the remaining bytes against outputs modulo 255, and the round trip.
#include "media/Scrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(Scrambler, GroupsUseRawOutputsAndTheRestOutputsModulo255)
{
    ResetSeed(1234);
    // Seven bytes cover both paths: one group of four and three remaining bytes.
    const std::string source = "ABCDEFG";
    std::string target(source.size(), '\0');
    Twist(source.data(), source.size(), &target[0]);

    std::mt19937 reference(1234);
    // One output serves the whole group, lowest byte first: target[1] uses bits 8 to 15.
    const std::uint32_t group = static_cast<std::uint32_t>(reference());
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(static_cast<unsigned char>(target[b]),
                  static_cast<unsigned char>(source[b] ^ static_cast<char>(group >> (8 * b))));
    // Each remaining byte draws an output of its own, so the seven bytes use four outputs.
    for (int b = 4; b < 7; ++b)
        EXPECT_EQ(static_cast<unsigned char>(target[b]),
                  static_cast<unsigned char>(source[b] ^ static_cast<char>(reference() % 255)));
}

TEST(Scrambler, TwistingAgainFromTheSameSeedRestores)
{
    std::string data = "The quick brown fox jumps over the lazy dog";
    const std::string original = data;
    ResetSeed(99);
    InplaceTwist(&data[0], data.size());
    EXPECT_NE(data, original);
    // XOR with the same outputs cancels itself; without this reset the generator would run on and
    // the text would not come back.
    ResetSeed(99);
    InplaceTwist(&data[0], data.size());
    EXPECT_EQ(data, original);
}
