/*
 * Builds two image bank files in the temporary folder and records where their pictures start. Each
 * bank is made on the first call for it and then kept for the process, so references to it stay
 * valid and its address can identify it. The file names are fixed, so each new process writes the
 * same paths again.
 */
#include "benchmarks/benchmark_banks.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "benchmarks/sprite_pictures.h"
#include "engine/graphics/image.h"
#include "game/frames/game_frame_images.h"

namespace fs = std::filesystem;

const BenchmarkBank& generated_bank()
{
    static const BenchmarkBank bank = [] {
        BenchmarkBank made{"generated", (fs::temp_directory_path() / "tarnok-benchmark-generated.dat").string(), {}};
        const std::string command = "python3 '" TARNOK_SOURCE_ROOT "/tools/make-bank' '" + made.path + "' >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::cerr << "tools/make-bank failed" << std::endl;
            std::abort();
        }
        for (const Image* record : game_frame_bank_records())
            made.offsets.push_back(record->offset);
        return made;
    }();
    return bank;
}

const BenchmarkBank& sprite_bank()
{
    static const BenchmarkBank bank = [] {
        BenchmarkBank made{"sprites", (fs::temp_directory_path() / "tarnok-benchmark-sprites.dat").string(), {}};
        std::mt19937 random(11);
        std::uniform_int_distribution<int> side(16, 120);
        // Closed when the lambda returns, so the file is flushed before a caller gets the bank's
        // path.
        std::ofstream out(made.path, std::ios::binary);
        std::size_t size = 0;
        for (int i = 0; i < 4000; ++i) {
            const int width = side(random), height = side(random);
            const std::string png = encode_sprite_png(width, height, sprite_pixels(width, height, random));
            // The bytes written so far are this picture's start: after PNGs of 900 and 700 bytes,
            // the third offset is 1600.
            made.offsets.push_back(int(size));
            size += png.size();
            out << png;
        }
        return made;
    }();
    return bank;
}

std::string read_bank(const BenchmarkBank& bank)
{
    std::ifstream in(bank.path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
