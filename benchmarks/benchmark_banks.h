// The image banks that the decoding benchmarks read, each written once per run into the
// temporary folder.
#pragma once

#include <string>
#include <vector>

struct BenchmarkBank {
    std::string name;  // one word, for benchmark names
    std::string path;
    std::vector<int> offsets;  // of the pictures to decode, in bank order
};

// The project's generated bank (written by tools/make-bank) with the pictures that the game
// frame's start decodes.
const BenchmarkBank& generated_bank();
// 4,000 sprite-like pictures of 16 to 120 pixels a side, closer to a drawn game's pictures.
const BenchmarkBank& sprite_bank();

// The PNG bytes of a bank file.
std::string read_bank(const BenchmarkBank& bank);
