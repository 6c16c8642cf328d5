#include "engine/graphics/bank_preload.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/pixel_arena.h"
#include "engine/graphics/png_decoder.h"

namespace {

// Records are handed out in runs of this many, in bank order: few enough hand-outs that the
// workers do not queue for them, small enough runs that they finish together.
constexpr std::size_t run_length = 32;

// The bytes of the PNG at a record's offset; empty when the offset lies outside the bank.
std::span<const std::uint8_t> png_at(std::span<const std::uint8_t> bank, const Image& record)
{
    if (record.offset < 0 || std::size_t(record.offset) >= bank.size())
        return {};
    return bank.subspan(std::size_t(record.offset));
}

// Bank order, and one place for each record, so that no two workers ever hold the same record.
bool before(const Image* a, const Image* b)
{
    return a->offset != b->offset ? a->offset < b->offset : std::less<const Image*>()(a, b);
}
void sort_and_drop_repeats(std::vector<Image*>& records)
{
    if (std::adjacent_find(records.begin(), records.end(), [](Image* a, Image* b) { return !before(a, b); }) ==
        records.end())
        return;  // already in strict bank order, as the game's records are
    std::sort(records.begin(), records.end(), before);
    records.erase(std::unique(records.begin(), records.end()), records.end());
}

// One worker: decodes runs of records until none is left and gives each record its pixels.
// The pixels of a run are set aside together, as their headers claim them; a picture whose
// header lies gets memory of its own.
void decode_records(std::span<const std::uint8_t> bank, std::span<Image* const> records,
                    std::atomic<std::size_t>& next, PixelArena& arena)
{
    PngDecoder& decoder = thread_png_decoder();
    for (std::size_t first = next.fetch_add(run_length); first < records.size();
         first = next.fetch_add(run_length)) {
        const std::size_t end = std::min(first + run_length, records.size());
        std::array<std::size_t, run_length> claims{};
        std::size_t total = 0;
        for (std::size_t i = first; i < end; ++i)
            total += claims[i - first] = PngDecoder::claimed_pixels(png_at(bank, *records[i]));
        const std::shared_ptr<std::uint32_t[]> run = arena.allocate(total);
        std::size_t place = 0;
        for (std::size_t i = first; i < end; ++i) {
            PixelSlot slot;
            if (run)
                slot = {std::shared_ptr<std::uint32_t[]>(run, run.get() + place), claims[i - first]};
            place += claims[i - first];
            const std::span<const std::uint8_t> png = png_at(bank, *records[i]);
            if (png.empty())
                continue;
            PngPicture picture = decoder.decode(png, slot);
            records[i]->adopt_pixels(std::move(picture.pixels), picture.width, picture.height);
        }
    }
}

}  // namespace

void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
{
    std::vector<Image*> pending;
    pending.reserve(records.size());
    for (Image* record : records)
        if (!record->is_loaded() && record->offset >= 0)
            pending.push_back(record);
    if (pending.empty() || bank.empty())
        return;
    sort_and_drop_repeats(pending);

    std::atomic<std::size_t> next = 0;
    PixelArena arena;
    const std::size_t runs = (pending.size() + run_length - 1) / run_length;
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < std::min<std::size_t>(std::max(threads, 1u), runs); ++i)
        workers.emplace_back(decode_records, bank, std::span<Image* const>(pending), std::ref(next), std::ref(arena));
    decode_records(bank, pending, next, arena);
    for (std::thread& worker : workers)
        worker.join();
}
