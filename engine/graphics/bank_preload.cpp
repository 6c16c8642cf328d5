#include "engine/graphics/bank_preload.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/png_decoder.h"

namespace {

// Records are handed out in runs of this many, in bank order: few enough hand-outs that the
// workers do not queue for them, small enough runs that they finish together.
constexpr std::size_t run_length = 32;

// One worker: decodes runs of records until none is left.
void decode_records(std::span<const std::uint8_t> bank, std::span<Image* const> records,
                    std::vector<PngPicture>& results, std::atomic<std::size_t>& next)
{
    PngDecoder& decoder = thread_png_decoder();
    for (std::size_t first = next.fetch_add(run_length); first < records.size();
         first = next.fetch_add(run_length)) {
        const std::size_t end = std::min(first + run_length, records.size());
        for (std::size_t i = first; i < end; ++i) {
            const int offset = records[i]->offset;
            if (offset >= 0 && std::size_t(offset) < bank.size())
                results[i] = decoder.decode(bank.subspan(std::size_t(offset)));
        }
    }
}

}  // namespace

void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads)
{
    std::vector<Image*> pending;
    for (Image* record : records)
        if (!record->is_loaded() && record->offset >= 0)
            pending.push_back(record);
    if (pending.empty() || bank.empty())
        return;

    std::vector<PngPicture> results(pending.size());
    std::atomic<std::size_t> next = 0;
    const unsigned workers_wanted = std::min<std::size_t>(std::max(threads, 1u), (pending.size() + run_length - 1) / run_length);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < workers_wanted; ++i)
        workers.emplace_back(decode_records, bank, std::span<Image* const>(pending), std::ref(results),
                             std::ref(next));
    decode_records(bank, pending, results, next);
    for (std::thread& worker : workers)
        worker.join();

    for (std::size_t i = 0; i < pending.size(); ++i)
        pending[i]->adopt_pixels(std::move(results[i].pixels), results[i].width, results[i].height);
}
