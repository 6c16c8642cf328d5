// The generated world's image bank, written once per test process by tools/make-bank, with the
// numbering that the committed lock file gives it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BankRecord {
    int number = 0;
    int offset = 0;
    int hot_x = 0, hot_y = 0;
    int action_x = 0, action_y = 0;
};

// What the tool drew for a picture: its size and the CRC-32 of its RGBA bytes, rows top to bottom.
struct PictureDigest {
    int width = 0, height = 0;
    unsigned long crc = 0;
};

struct GeneratedBank {
    // Writes the bank on first use. `error` says why that failed (empty on success).
    static const GeneratedBank& get();

    std::string error;
    std::filesystem::path path;
    std::string bytes;
    std::vector<BankRecord> records;     // in bank order
    std::vector<PictureDigest> digests;  // by bank number
};

// The digest of decoded pixels (RGBA words, red lowest, as the decoders give them).
PictureDigest digest_of(const std::uint32_t* pixels, int width, int height);
