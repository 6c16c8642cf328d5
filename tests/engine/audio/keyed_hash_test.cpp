/*
 * Pins the hash to known results, then checks that key and input both change it and that the
 * keyless form repeats itself.
 */
#include "engine/audio/keyed_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TarnokAudio::HashKey;
using TarnokAudio::keyed_hash;

// The bytes 0, 1, 2, ... count - 1.
std::string counting(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// The published SipHash-2-4 results for the key 00 01 ... 0f.
TEST(KeyedHash, IsSipHash24)
{
    // Each key word is read little-endian: byte 00 is the lowest of the first word.
    const HashKey key{0x0706050403020100, 0x0f0e0d0c0b0a0908};
    // Lengths 0, 1, 8 and 15 cover no input, a partial word, one whole word and the longest tail,
    // 7 bytes.
    EXPECT_EQ(keyed_hash(key, counting(0)), 0x726fdb47dd0e0e31u);
    EXPECT_EQ(keyed_hash(key, counting(1)), 0x74f839c593dc67fdu);
    EXPECT_EQ(keyed_hash(key, counting(8)), 0x93f5f5799a932462u);
    EXPECT_EQ(keyed_hash(key, counting(15)), 0xa129ca6149be45e5u);
}

TEST(KeyedHash, DependsOnTheKey)
{
    const std::string bytes = counting(64);
    EXPECT_NE(keyed_hash({1, 2}, bytes), keyed_hash({1, 3}, bytes));
    EXPECT_EQ(keyed_hash(bytes), keyed_hash(bytes));
    EXPECT_NE(keyed_hash(bytes), keyed_hash(counting(63)));
}

}  // namespace
