// SipHash-2-4: a 64-bit hash of bytes under a 128-bit key. Without the key, nobody can make two
// different byte strings share a hash other than by chance: files are known by it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace TarnokAudio {

using HashKey = std::array<std::uint64_t, 2>;

std::uint64_t keyed_hash(const HashKey& key, std::string_view bytes);

// Under a key drawn at random once per run.
std::uint64_t keyed_hash(std::string_view bytes);

}  // namespace TarnokAudio
