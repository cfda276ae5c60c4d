/*
 * Checks the checksum against known CRC-32 values and the cipher against an independent model of
 * its keystream. SeededLike rebuilds the generator from the checksum of the text followed by the
 * key, while Enciphered runs a fresh Crypter over a copy of the data, so each call starts at the
 * head of the keystream. The cipher tests compare one with the other, or several runs of
 * Enciphered among themselves.
 */
#include "pakt/ChecksumHasher.h"
#include "pakt/Crypter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using pakt::ChecksumHasher;
using pakt::ComputeChecksum;
using pakt::detail::Crypter;

TEST(ChecksumHasher, StandardCrc32Vectors)
{
    EXPECT_EQ(ChecksumHasher().GetChecksum(), 0u);
    EXPECT_EQ(ComputeChecksum(std::string()), 0u);
    EXPECT_EQ(ComputeChecksum(std::string("123456789")), 0xCBF43926u);
    // Four zero bytes, as Combine(0u) feeds them.
    EXPECT_EQ(ComputeChecksum(0u), 558161692u);
}

TEST(ChecksumHasher, FeedsValuesLeastSignificantByteFirstAndGoesOnAfterReading)
{
    // The explicit length 4 matters: without it the string would end at the first zero byte and
    // hold just \x01.
    EXPECT_EQ(ComputeChecksum(1u), ComputeChecksum(std::string("\x01\x00\x00\x00", 4)));

    ChecksumHasher hasher;
    hasher.Combine(std::string("1234"));
    // Reading in mid-stream must not finalize the running state, or the second half would miss the
    // check value of the whole "123456789".
    const unsigned partial = hasher.GetChecksum();
    EXPECT_EQ(partial, ComputeChecksum(std::string("1234")));
    hasher.Combine(std::string("56789"));
    EXPECT_EQ(hasher.GetChecksum(), 0xCBF43926u);
}

namespace
{
std::mt19937 SeededLike(const std::string& text, unsigned key)
{
    ChecksumHasher hasher;
    hasher.Combine(text);
    // The order of text and key is part of the seed, and the unsigned parameter has already
    // dropped the higher key bits.
    hasher.Combine(key);
    return std::mt19937(hasher.GetChecksum());
}

std::string Enciphered(const std::string& plain, const std::string& text, unsigned long key)
{
    std::string data = plain;
    Crypter(text, key).XorRange(&data[0], data.size());
    return data;
}
}

TEST(Crypter, KeyZeroLeavesDataUnchanged)
{
    const std::string plain("some\0bytes", 10);
    EXPECT_EQ(Enciphered(plain, "name", 0), plain);
    EXPECT_EQ(Enciphered(plain, "", 0), plain);
}

TEST(Crypter, KeystreamIsTheLittleEndianOutputsOfTheSeededGenerator)
{
    std::mt19937 reference = SeededLike("Gfx/Player.png", 77);
    const unsigned first = reference();
    const unsigned second = reference();

    // Five bytes draw two outputs: four bytes take the whole first, the fifth
    // the lowest byte of the second.
    const std::string keystream = Enciphered(std::string(5, '\0'), "Gfx/Player.png", 77);
    ASSERT_EQ(keystream.size(), 5u);
    // Zero bytes XORed with the keystream yield the keystream itself; for i = 1 the shift by 8
    // picks bits 8 to 15.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<unsigned char>(keystream[i]), (first >> (8 * i)) & 0xFF) << i;
    EXPECT_EQ(static_cast<unsigned char>(keystream[4]), second & 0xFF);

    Crypter crypter("Gfx/Player.png", 77);
    EXPECT_EQ(crypter.NextValue(), first);
    EXPECT_EQ(crypter.NextValue(), second);
}

TEST(Crypter, OnlyTheLowKeyBitsSeedButTheWholeKeyEnables)
{
    const std::string zeros(12, '\0');
    // The sum has low 32 bits equal to 1, hence the same seed as key 1. The shift needs an
    // unsigned long wider than 32 bits.
    EXPECT_EQ(Enciphered(zeros, "x", (1ul << 32) + 1), Enciphered(zeros, "x", 1));
    EXPECT_NE(Enciphered(zeros, "x", 1ul << 32), zeros);
    EXPECT_NE(Enciphered(zeros, "x", 1), Enciphered(zeros, "x", 2));
    EXPECT_NE(Enciphered(zeros, "x", 1), Enciphered(zeros, "y", 1));
}

TEST(Crypter, DecipheringRestoresAndAPrefixRunMatchesTheWholeRun)
{
    const std::string plain = "0123456789";
    const std::string cipher = Enciphered(plain, "Lvl/Level 1-1.txt", 1234567);
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(Enciphered(cipher, "Lvl/Level 1-1.txt", 1234567), plain);
    EXPECT_EQ(Enciphered(cipher.substr(0, 8), "Lvl/Level 1-1.txt", 1234567), plain.substr(0, 8));
}

TEST(Crypter, MovedCipherGoesOnWhereTheOldOneStood)
{
    Crypter original("a", 5);
    Crypter reference("a", 5);
    // Both step once first, so a move that reseeded instead of carrying the position would show.
    original.NextValue();
    reference.NextValue();
    Crypter moved(std::move(original));
    EXPECT_EQ(moved.NextValue(), reference.NextValue());
}
