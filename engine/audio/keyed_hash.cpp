/*
 * Mixes a byte string into four 64-bit words seeded from the key, eight bytes at a time, then
 * folds them into one. The overload without a key draws its own, so its hashes hold only within
 * one run and must not be kept for another.
 */
#include "engine/audio/keyed_hash.h"

#include <bit>
#include <random>

namespace TarnokAudio {

namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round()
    {
        v0 += v1, v1 = std::rotl(v1, 13), v1 ^= v0, v0 = std::rotl(v0, 32);
        v2 += v3, v3 = std::rotl(v3, 16), v3 ^= v2;
        v0 += v3, v3 = std::rotl(v3, 21), v3 ^= v0;
        v2 += v1, v1 = std::rotl(v1, 17), v1 ^= v2, v2 = std::rotl(v2, 32);
    }

    void take(std::uint64_t word)
    {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

// Up to eight bytes, the first in the lowest byte.
std::uint64_t little_endian(std::string_view bytes)
{
    std::uint64_t word = 0;
    // Going from the last byte down leaves the first one lowest: bytes 01 02 give 0x0201.
    for (std::size_t i = bytes.size(); i-- > 0;)
        word = word << 8 | static_cast<unsigned char>(bytes[i]);
    return word;
}

}  // namespace

std::uint64_t keyed_hash(const HashKey& key, std::string_view bytes)
{
    State state{key[0] ^ 0x736f6d6570736575, key[1] ^ 0x646f72616e646f6d, key[0] ^ 0x6c7967656e657261,
                key[1] ^ 0x7465646279746573};
    std::size_t at = 0;
    for (; bytes.size() - at >= 8; at += 8)
        state.take(little_endian(bytes.substr(at, 8)));
    // At most seven bytes remain, so the top byte is free for the length modulo 256. It tells a
    // string from the same one with zero bytes added.
    state.take(static_cast<std::uint64_t>(bytes.size()) << 56 | little_endian(bytes.substr(at)));
    state.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::uint64_t keyed_hash(std::string_view bytes)
{
    // A static local is initialized once even when several threads arrive together, so they share
    // one key.
    static const HashKey key = [] {
        std::random_device device;
        auto word = [&] { return static_cast<std::uint64_t>(device()) << 32 | device(); };
        return HashKey{word(), word()};
    }();
    return keyed_hash(key, bytes);
}

}  // namespace TarnokAudio
