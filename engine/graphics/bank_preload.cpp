#include "engine/graphics/bank_preload.h"

#include <algorithm>
#include <functional>

#include "engine/core/memory_pages.h"
#include "engine/graphics/image.h"

BankPreload::BankPreload(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
    : bank_(bank)
{
    records_.reserve(records.size());
    for (Image* record : records)
        if (!record->is_loaded() && record->offset >= 0 && std::size_t(record->offset) < bank.size())
            records_.push_back(record);
    offsets_.reserve(records_.size());
    for (const Image* record : records_)
        offsets_.push_back(record->offset);
    runs_.resize((records_.size() + run_length - 1) / run_length);
    for (std::size_t i = 1; i < std::min<std::size_t>(std::max(threads, 1u), runs_.size()); ++i)
        workers_.emplace_back(&BankPreload::work, this);
}

BankPreload::~BankPreload()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        next_decode_ = runs_.size();  // no new runs: the workers stop after the one they hold
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void BankPreload::finish()
{
    if (finished_)
        return;
    finished_ = true;
    decode_runs();
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return decoded_runs_ == runs_.size(); });
    }
    // Static records' pages are copied on their first write. Copied one fault at a time while the
    // workers run, each copy would make every core drop its cached translations of the page.
    if (!records_.empty()) {
        const auto [low, high] = std::minmax_element(records_.begin(), records_.end(), std::less<Image*>());
        prepare_pages_for_writing(*low, std::size_t(reinterpret_cast<const char*>(*high + 1) -
                                                    reinterpret_cast<const char*>(*low)));
    }
    {
        std::lock_guard lock(mutex_);
        handing_over_ = true;
    }
    changed_.notify_all();
    hand_over_runs();
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    runs_.clear();
    release_file_pages(bank_.data(), bank_.size());
    give_back_free_heap_pages();  // what the workers' decoders held
}

// A worker decodes runs until none is left, then waits to hand its share of them over.
void BankPreload::work()
{
    decode_runs();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return handing_over_ || stopping_; });
    if (stopping_)
        return;
    lock.unlock();
    hand_over_runs();
}

void BankPreload::decode_runs()
{
    PngDecoder& decoder = thread_png_decoder();
    for (std::size_t run = next_decode_++; run < runs_.size(); run = next_decode_++) {
        decode_run(run, decoder);
        if (++decoded_runs_ == runs_.size()) {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        }
    }
}

void BankPreload::hand_over_runs()
{
    for (std::size_t index = next_hand_over_++; index < runs_.size(); index = next_hand_over_++) {
        Run& run = *runs_[index];
        for (std::size_t i = 0; i < run_length && index * run_length + i < records_.size(); ++i) {
            PngPicture& picture = run.pictures[i];
            if (picture.in_slot)
                picture.pixels = std::shared_ptr<std::uint32_t[]>(run.memory, run.slots[i]);
            Image& record = *records_[index * run_length + i];
            if (!record.is_loaded())
                record.adopt_pixels(std::move(picture.pixels), picture.width, picture.height);
        }
    }
}

// The pixels of a run are set aside together, as their headers claim them; a picture whose
// header lies gets memory of its own.
void BankPreload::decode_run(std::size_t run, PngDecoder& decoder)
{
    auto decoded = std::make_unique<Run>();
    const std::size_t first = run * run_length, count = std::min(run_length, records_.size() - first);
    std::array<std::size_t, run_length> claims{};
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += claims[i] = PngDecoder::claimed_pixels(bank_.subspan(std::size_t(offsets_[first + i])));
    decoded->memory = arena_.allocate(total);
    for (std::size_t i = 0, place = 0; i < count; place += claims[i], ++i) {
        std::span<std::uint32_t> slot;
        if (decoded->memory)
            slot = {decoded->memory.get() + place, claims[i]};
        decoded->slots[i] = slot.data();
        decoded->pictures[i] = decoder.decode(bank_.subspan(std::size_t(offsets_[first + i])), slot);
    }
    runs_[run] = std::move(decoded);
    // Each part of the bank is read once: its pages leave the process's memory again at once, so
    // that the whole bank is never resident beside its decoded pixels. The last picture's bytes
    // may reach past the pages given back; finish() gives back the rest.
    const auto [low, high] = std::minmax_element(offsets_.begin() + std::ptrdiff_t(first),
                                                 offsets_.begin() + std::ptrdiff_t(first + count));
    release_file_pages(bank_.data() + *low, std::size_t(*high - *low));
}

void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
{
    BankPreload(bank, records, threads).finish();
}
