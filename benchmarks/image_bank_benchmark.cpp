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

// Each decoder prepares a pass untimed, decodes the whole bank timed and gives its pictures back
// untimed.

// The engine's bank decoding on the calling thread alone, into fresh records.
class Engine {
public:
    void prepare(const LoadedBank& bank)
    {
        for (int offset : bank.bank.offsets) {
            records_.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
            pointers_.push_back(records_.back().get());
        }
    }
    bool decode(const LoadedBank& bank)
    {
        preload_bank_images(bank.file.bytes(), pointers_, 1);
        return std::all_of(pointers_.begin(), pointers_.end(), [](Image* record) { return record->is_loaded(); });
    }
    void release()
    {
        records_.clear();
        pointers_.clear();
    }

private:
    std::vector<std::unique_ptr<Image>> records_;
    std::vector<Image*> pointers_;
};

class LibpngSimplified {
public:
    void prepare(const LoadedBank& bank) { pictures_.reserve(bank.pngs.size()); }
    bool decode(const LoadedBank& bank)
    {
        bool all = true;
        for (Bytes png : bank.pngs) {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            all = png_image_begin_read_from_memory(&image, png.data(), png.size()) && all;
            image.format = PNG_FORMAT_RGBA;
            pictures_.emplace_back(new png_byte[PNG_IMAGE_SIZE(image)]);
            all = png_image_finish_read(&image, nullptr, pictures_.back().get(), 0, nullptr) && all;
        }
        return all;
    }
    void release() { pictures_.clear(); }

private:
    std::vector<std::unique_ptr<png_byte[]>> pictures_;
};

class Libspng {
public:
    void prepare(const LoadedBank& bank) { pictures_.reserve(bank.pngs.size()); }
    bool decode(const LoadedBank& bank)
    {
        bool all = true;
        for (Bytes png : bank.pngs) {
            spng_ctx* context = spng_ctx_new(0);
            std::size_t size = 0;
            all = spng_set_png_buffer(context, png.data(), png.size()) == 0 &&
                  spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0 && all;
            pictures_.emplace_back(new std::uint8_t[size]);
            all = spng_decode_image(context, pictures_.back().get(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0 && all;
            spng_ctx_free(context);
        }
        return all;
    }
    void release() { pictures_.clear(); }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> pictures_;
};

// Only the inflating: one inflate state, reset for each picture, into one reused buffer.
class BareInflate {
public:
    BareInflate()
    {
        std::memset(&stream_, 0, sizeof stream_);
        inflateInit(&stream_);
    }
    ~BareInflate() { inflateEnd(&stream_); }
    void prepare(const LoadedBank& bank) { out_.resize(bank.largest_inflated); }
    bool decode(const LoadedBank& bank)
    {
        bool all = true;
        for (const std::vector<Bytes>& data : bank.image_data) {
            inflateReset(&stream_);
            stream_.next_out = out_.data();
            stream_.avail_out = uInt(out_.size());
            int result = Z_OK;
            for (std::size_t i = 0; i < data.size() && result != Z_STREAM_END; ++i) {
                stream_.next_in = const_cast<Bytef*>(data[i].data());
                stream_.avail_in = uInt(data[i].size());
                result = inflate(&stream_, i + 1 == data.size() ? Z_FINISH : Z_NO_FLUSH);
            }
            all = result == Z_STREAM_END && all;
        }
        return all;
    }
    void release() {}

private:
    z_stream stream_;
    std::vector<std::uint8_t> out_;
};

// One untimed pass first, so that every decoder finds the heap grown and the bank's pages mapped.
template <typename Decoder>
void measure(benchmark::State& state, const LoadedBank& bank)
{
    Decoder decoder;
    decoder.prepare(bank);
    bool all = decoder.decode(bank);
    decoder.release();
    for (auto _ : state) {
        state.PauseTiming();
        decoder.prepare(bank);
        state.ResumeTiming();
        all = decoder.decode(bank) && all;
        state.PauseTiming();
        decoder.release();
        state.ResumeTiming();
    }
    if (!all)
        state.SkipWithError("a bank picture did not decode");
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
        {"engine", measure<Engine>},
        {"libpng_simplified", measure<LibpngSimplified>},
        {"libspng", measure<Libspng>},
        {"bare_inflate", measure<BareInflate>}};
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()})
        for (const auto& [decoder, run] : decoders)
            benchmark::RegisterBenchmark(name(*bank, decoder).c_str(),
                                         [bank, run = run](benchmark::State& state) { run(state, loaded(*bank)); })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(7)
                ->DisplayAggregatesOnly(true);
    const MeasuredTimes times = run_benchmarks(argc, argv);

    std::printf("\nOne thread, the whole bank (CPU time of one run, median of the repetitions):\n");
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()}) {
        // The goals are set on the generated bank, the one the game reads.
        const bool goals = bank == &generated_bank();
        const std::string engine_run = name(*bank, "engine"), label = bank->name + " bank: engine over ";
        print_ratio(times, label + "libpng simplified", engine_run, name(*bank, "libpng_simplified"), true,
                    goals ? "goal at most 1.1" : "for comparison");
        print_ratio(times, label + "bare inflate", engine_run, name(*bank, "bare_inflate"), true,
                    goals ? "goal at most 2.5" : "for comparison");
        print_ratio(times, label + "libspng", engine_run, name(*bank, "libspng"), true, "for comparison");
    }
    return 0;
}
