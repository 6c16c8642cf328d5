// Decoding a whole image bank on one thread: the engine's bank decoding beside libpng's simplified
// API and libspng reading the same PNGs from memory, and beside a bare inflate of the pictures'
// image data, the one step that no decoder can skip. Every decoder keeps its pictures until the
// whole bank is decoded, as the game does. The run ends with the ratios between them, by CPU time.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "benchmarks/benchmark_banks.h"
#include "benchmarks/benchmark_times.h"
#include "engine/core/mapped_file.h"
#include "engine/graphics/bank_preload.h"
#include "engine/graphics/image.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t big_endian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// A bank mapped as the game maps it, with each picture's PNG and the image data inside it found
// beforehand, so that no decoder pays for finding them.
struct LoadedBank {
    explicit LoadedBank(const BenchmarkBank& source);

    const BenchmarkBank& bank;
    MappedFile file;
    std::vector<Bytes> pngs;
    std::vector<std::vector<Bytes>> image_data;  // the IDAT chunks' data of each picture
    std::size_t largest_inflated = 0;            // filtered rows of the largest 8-bit RGBA picture
    std::int64_t pixels = 0;
};

LoadedBank::LoadedBank(const BenchmarkBank& source) : bank(source), file(source.path)
{
    const Bytes all = file.bytes();
    for (int offset : bank.offsets) {
        std::vector<Bytes> data;
        std::size_t position = std::size_t(offset) + 8;
        for (bool end = false; !end;) {
            const std::uint8_t* chunk = all.data() + position;
            const std::size_t length = big_endian32(chunk);
            if (std::memcmp(chunk + 4, "IHDR", 4) == 0) {
                const std::size_t width = big_endian32(chunk + 8), height = big_endian32(chunk + 12);
                pixels += std::int64_t(width * height);
                largest_inflated = std::max(largest_inflated, height * (1 + 8 * width));
            }
            if (std::memcmp(chunk + 4, "IDAT", 4) == 0)
                data.push_back(all.subspan(position + 8, length));
            end = std::memcmp(chunk + 4, "IEND", 4) == 0;
            position += 12 + length;
        }
        pngs.push_back(all.subspan(std::size_t(offset), position - std::size_t(offset)));
        image_data.push_back(std::move(data));
    }
}

const LoadedBank& loaded(const BenchmarkBank& bank)
{
    static const LoadedBank generated(generated_bank()), sprites(sprite_bank());
    return &bank == &generated_bank() ? generated : sprites;
}

void count(benchmark::State& state, const LoadedBank& bank)
{
    const double runs = double(state.iterations());
    using benchmark::Counter;
    state.counters["pictures/s"] = Counter(runs * double(bank.pngs.size()), Counter::kIsRate);
    state.counters["Mpx/s"] = Counter(runs * double(bank.pixels) / 1e6, Counter::kIsRate);
}

// The engine's bank decoding on the calling thread alone, into fresh records each time.
void engine(benchmark::State& state, const LoadedBank& bank)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Image>> records;
        std::vector<Image*> pointers;
        for (int offset : bank.bank.offsets) {
            records.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
            pointers.push_back(records.back().get());
        }
        state.ResumeTiming();
        preload_bank_images(bank.file.bytes(), pointers, 1);
        state.PauseTiming();
        if (!std::all_of(pointers.begin(), pointers.end(), [](Image* record) { return record->is_loaded(); }))
            state.SkipWithError("a bank picture did not decode");
        records.clear();
        state.ResumeTiming();
    }
    count(state, bank);
}

void libpng_simplified(benchmark::State& state, const LoadedBank& bank)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<png_byte[]>> pictures;
        pictures.reserve(bank.pngs.size());
        bool all = true;
        for (Bytes png : bank.pngs) {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            all = png_image_begin_read_from_memory(&image, png.data(), png.size()) && all;
            image.format = PNG_FORMAT_RGBA;
            pictures.emplace_back(new png_byte[PNG_IMAGE_SIZE(image)]);
            all = png_image_finish_read(&image, nullptr, pictures.back().get(), 0, nullptr) && all;
        }
        state.PauseTiming();
        if (!all)
            state.SkipWithError("libpng did not decode a bank picture");
        pictures.clear();
        state.ResumeTiming();
    }
    count(state, bank);
}

void libspng(benchmark::State& state, const LoadedBank& bank)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<std::uint8_t[]>> pictures;
        pictures.reserve(bank.pngs.size());
        bool all = true;
        for (Bytes png : bank.pngs) {
            spng_ctx* context = spng_ctx_new(0);
            std::size_t size = 0;
            all = spng_set_png_buffer(context, png.data(), png.size()) == 0 &&
                  spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0 && all;
            pictures.emplace_back(new std::uint8_t[size]);
            all = spng_decode_image(context, pictures.back().get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0 && all;
            spng_ctx_free(context);
        }
        state.PauseTiming();
        if (!all)
            state.SkipWithError("libspng did not decode a bank picture");
        pictures.clear();
        state.ResumeTiming();
    }
    count(state, bank);
}

// Only the inflating: one inflate state reset for each picture, into one reused buffer.
void bare_inflate(benchmark::State& state, const LoadedBank& bank)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    inflateInit(&stream);
    std::vector<std::uint8_t> out(bank.largest_inflated);
    for (auto _ : state) {
        bool all = true;
        for (const std::vector<Bytes>& data : bank.image_data) {
            inflateReset(&stream);
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            int result = Z_OK;
            for (std::size_t i = 0; i < data.size() && result != Z_STREAM_END; ++i) {
                stream.next_in = const_cast<Bytef*>(data[i].data());
                stream.avail_in = uInt(data[i].size());
                result = inflate(&stream, i + 1 == data.size() ? Z_FINISH : Z_NO_FLUSH);
            }
            all = result == Z_STREAM_END && all;
        }
        if (!all)
            state.SkipWithError("the image data did not inflate");
    }
    inflateEnd(&stream);
    count(state, bank);
}

std::string name(const BenchmarkBank& bank, const std::string& decoder)
{
    return "decode/" + bank.name + "/" + decoder;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::pair<std::string, void (*)(benchmark::State&, const LoadedBank&)>> decoders = {
        {"engine", engine}, {"libpng_simplified", libpng_simplified}, {"libspng", libspng}, {"bare_inflate", bare_inflate}};
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()})
        for (const auto& [decoder, run] : decoders)
            benchmark::RegisterBenchmark(name(*bank, decoder).c_str(),
                                         [bank, run = run](benchmark::State& state) { run(state, loaded(*bank)); })
                ->Unit(benchmark::kMillisecond);
    const MeasuredTimes times = run_benchmarks(argc, argv);

    std::printf("\nOne thread, the whole bank (CPU time of one run):\n");
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()}) {
        const std::string engine_run = name(*bank, "engine"), label = bank->name + " bank: engine over ";
        print_ratio(times, label + "libpng simplified", engine_run, name(*bank, "libpng_simplified"), true,
                    "goal at most 1.1");
        print_ratio(times, label + "bare inflate", engine_run, name(*bank, "bare_inflate"), true, "goal at most 2.5");
        print_ratio(times, label + "libspng", engine_run, name(*bank, "libspng"), true, "for comparison");
    }
    return 0;
}
