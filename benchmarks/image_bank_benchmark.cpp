// Decoding the image bank: a set of sprite-like pictures read back from a bank file by
// Image::load, beside libpng's simplified API decoding the same PNGs from memory in the same run.
// Both report megabytes of PNG and megapixels decoded per second.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/sprite_pictures.h"
#include "engine/graphics/image.h"

namespace {

// 300 pictures of 32 to 200 pixels a side, written once to a bank file that the engine reads.
struct Bank {
    Bank();
    ~Bank() { std::filesystem::remove(path); }

    std::string path;
    std::string bytes;
    std::vector<int> offsets, sizes;
    std::int64_t pixels = 0;
};

Bank::Bank()
{
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> side(32, 200);
    for (int i = 0; i < 300; ++i) {
        int width = side(random), height = side(random);
        std::string png = encode_sprite_png(width, height, sprite_pixels(width, height, random));
        offsets.push_back(int(bytes.size()));
        sizes.push_back(int(png.size()));
        bytes += png;
        pixels += std::int64_t(width) * height;
    }
    path = (std::filesystem::temp_directory_path() / "tarnok-image-bank-benchmark.dat").string();
    std::ofstream(path, std::ios::binary) << bytes;
    set_image_bank_path(path);
}

bool decode_bank(const Bank& bank);
bool decode_with_libpng(const Bank& bank);

// The bank, made on first use and decoded once each way, so that whichever benchmark runs first
// finds the file cached and the heap grown, as the second one does.
const Bank& sprite_bank()
{
    static const Bank bank;
    static const bool warm = decode_bank(bank) && decode_with_libpng(bank);
    (void)warm;
    return bank;
}

void report(benchmark::State& state, const Bank& bank)
{
    const double runs = double(state.iterations());
    using benchmark::Counter;
    state.counters["PNG_MB/s"] = Counter(runs * double(bank.bytes.size()) / 1e6, Counter::kIsRate);
    state.counters["Mpx/s"] = Counter(runs * double(bank.pixels) / 1e6, Counter::kIsRate);
}

// Every picture of the bank through Image::load. Like the game's records, each keeps its pixels
// until the whole set is decoded.
bool decode_bank(const Bank& bank)
{
    std::vector<std::unique_ptr<Image>> records;
    records.reserve(bank.offsets.size());
    bool all = true;
    for (int offset : bank.offsets) {
        records.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
        records.back()->load();
        all = all && records.back()->is_loaded();
    }
    return all;
}

// The same pictures through libpng's simplified API, from memory, kept the same way.
bool decode_with_libpng(const Bank& bank)
{
    std::vector<std::unique_ptr<png_byte[]>> pictures;
    pictures.reserve(bank.offsets.size());
    bool all = true;
    for (std::size_t i = 0; i < bank.offsets.size(); ++i) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bank.bytes.data() + bank.offsets[i], bank.sizes[i]))
            return false;
        image.format = PNG_FORMAT_RGBA;
        pictures.emplace_back(new png_byte[PNG_IMAGE_SIZE(image)]);
        all = png_image_finish_read(&image, nullptr, pictures.back().get(), 0, nullptr) && all;
    }
    return all;
}

void BM_BankDecode(benchmark::State& state)
{
    const Bank& bank = sprite_bank();
    for (auto _ : state)
        if (!decode_bank(bank))
            state.SkipWithError("a bank picture did not decode");
    report(state, bank);
}
BENCHMARK(BM_BankDecode)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedDecode(benchmark::State& state)
{
    const Bank& bank = sprite_bank();
    for (auto _ : state)
        if (!decode_with_libpng(bank))
            state.SkipWithError("libpng did not decode a bank picture");
    report(state, bank);
}
BENCHMARK(BM_LibpngSimplifiedDecode)->Unit(benchmark::kMillisecond);

}  // namespace
