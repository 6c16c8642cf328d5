#include "engine/graphics/bank_preload.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/core/memory_pages.h"
#include "engine/graphics/image.h"

namespace {

// Records are handed out in runs of this many, in the order given (bank order for the game):
// few enough hand-outs that the workers do not queue for them, small enough runs that they
// finish together.
constexpr std::size_t run_length = 32;

}  // namespace

BankPreload::BankPreload(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
    : bank_(bank)
{
    for (Image* record : records)
        if (!record->is_loaded() && record->offset >= 0 && std::size_t(record->offset) < bank.size())
            records_.push_back(record);
    for (const Image* record : records_)
        offsets_.push_back(record->offset);
    pictures_.resize(records_.size());
    runs_ = (records_.size() + run_length - 1) / run_length;
    for (std::size_t i = 1; i < std::min<std::size_t>(std::max(threads, 1u), runs_); ++i)
        workers_.emplace_back(&BankPreload::decode_runs, this);
}

BankPreload::~BankPreload()
{
    next_decode_ = runs_;  // no new runs: the workers stop after the one they hold
    for (std::thread& worker : workers_)
        worker.join();
}

// The records are written on this thread alone, once the workers are gone: the first write to a
// page of static records copies the page, and a copy made while other threads of the process
// run makes every core drop its cached translations of the page.
void BankPreload::finish()
{
    if (finished_)
        return;
    finished_ = true;
    decode_runs();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    if (!records_.empty()) {
        const auto [low, high] = std::minmax_element(records_.begin(), records_.end(), std::less<Image*>());
        prepare_pages_for_writing(*low, std::size_t(reinterpret_cast<const char*>(*high + 1) -
                                                    reinterpret_cast<const char*>(*low)));
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        PngPicture& picture = pictures_[i];
        if (!records_[i]->is_loaded())
            records_[i]->adopt_pixels(std::move(picture.pixels), picture.width, picture.height);
        picture.pixels.reset();
    }
}

// Takes runs until none is left. The pixels of a run are set aside together, as their headers
// claim them; a picture whose header lies gets memory of its own.
void BankPreload::decode_runs()
{
    PngDecoder& decoder = thread_png_decoder();
    for (std::size_t run = next_decode_++; run < runs_; run = next_decode_++) {
        const std::size_t first = run * run_length, end = std::min(first + run_length, records_.size());
        std::array<std::size_t, run_length> claims{};
        std::size_t total = 0;
        for (std::size_t i = first; i < end; ++i)
            total += claims[i - first] = PngDecoder::claimed_pixels(bank_.subspan(std::size_t(offsets_[i])));
        const std::shared_ptr<std::uint32_t[]> memory = arena_.allocate(total);
        std::size_t place = 0;
        for (std::size_t i = first; i < end; ++i) {
            PixelSlot slot;
            if (memory)
                slot = {std::shared_ptr<std::uint32_t[]>(memory, memory.get() + place), claims[i - first]};
            place += claims[i - first];
            pictures_[i] = decoder.decode(bank_.subspan(std::size_t(offsets_[i])), slot);
        }
    }
}

void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
{
    BankPreload(bank, records, threads).finish();
}
