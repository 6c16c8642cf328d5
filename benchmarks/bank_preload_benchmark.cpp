// The game frame's first start decodes nearly the whole image bank. This compares decoding it on
// the calling thread alone with decoding it on worker threads, for the generated bank and for a
// bank of sprite-like pictures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmarks/sprite_pictures.h"
#include "engine/graphics/bank_preload.h"
#include "engine/graphics/image.h"
#include "game/assets/image_bank.h"

namespace {

namespace fs = std::filesystem;

struct BankFile {
    std::string path;
    std::vector<int> offsets;
};

// The project's generated bank, written by its tool into the temporary folder.
const BankFile& generated_bank()
{
    static const BankFile bank = [] {
        BankFile file{(fs::temp_directory_path() / "tarnok-preload-generated.dat").string(), {}};
        std::string command = "python3 '" TARNOK_SOURCE_ROOT "/tools/make-bank' '" + file.path + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            std::abort();
        for (const Image& record : image_bank)
            file.offsets.push_back(record.offset);
        return file;
    }();
    return bank;
}

// 4,000 sprites of 16 to 120 pixels a side.
const BankFile& sprite_bank()
{
    static const BankFile bank = [] {
        BankFile file{(fs::temp_directory_path() / "tarnok-preload-sprites.dat").string(), {}};
        std::mt19937 random(11);
        std::uniform_int_distribution<int> side(16, 120);
        std::ofstream out(file.path, std::ios::binary);
        std::size_t size = 0;
        for (int i = 0; i < 4000; ++i) {
            int width = side(random), height = side(random);
            std::string png = encode_sprite_png(width, height, sprite_pixels(width, height, random));
            file.offsets.push_back(int(size));
            size += png.size();
            out << png;
        }
        return file;
    }();
    return bank;
}

void preload(benchmark::State& state, const BankFile& bank)
{
    const unsigned threads = unsigned(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Image>> records;
        std::vector<Image*> pointers;
        for (int offset : bank.offsets) {
            records.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
            pointers.push_back(records.back().get());
        }
        state.ResumeTiming();
        preload_bank_images(bank.path, pointers, threads);
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(bank.offsets.size()));
}

void BM_PreloadGeneratedBank(benchmark::State& state)
{
    preload(state, generated_bank());
}
BENCHMARK(BM_PreloadGeneratedBank)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreloadSpriteBank(benchmark::State& state)
{
    preload(state, sprite_bank());
}
BENCHMARK(BM_PreloadSpriteBank)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
