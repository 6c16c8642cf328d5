#include "engine/graphics/bank_preload.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/png_decoder.h"

namespace {

struct Decoded {
    std::unique_ptr<std::uint32_t[]> pixels;
    int width = 0, height = 0;
};

// One reader: takes the next undecoded record until none is left. Records come in bank order,
// so a reader usually continues where its last picture ended.
void decode_records(const std::string& path, std::span<Image* const> records, std::vector<Decoded>& results,
                    std::atomic<std::size_t>& next)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    struct stat status;
    std::uint64_t size = fstat(fileno(file), &status) == 0 ? std::uint64_t(status.st_size) : 0;
    for (std::size_t i = next++; i < records.size(); i = next++) {
        int offset = records[i]->offset;
        if (offset < 0 || std::uint64_t(offset) >= size || std::fseek(file, offset, SEEK_SET) != 0)
            continue;
        PngSource source{file, size - std::uint64_t(offset), 0};
        bool had_alpha = false;
        results[i].pixels = load_png(source, results[i].width, results[i].height, had_alpha);
    }
    std::fclose(file);
}

}  // namespace

void preload_bank_images(const std::string& bank_path, std::span<Image* const> records, unsigned threads)
{
    std::vector<Image*> pending;
    for (Image* record : records)
        if (!record->is_loaded() && record->offset >= 0)
            pending.push_back(record);
    if (pending.empty())
        return;

    std::vector<Decoded> results(pending.size());
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < std::max(threads, 1u); ++i)
        workers.emplace_back(decode_records, std::cref(bank_path), std::span<Image* const>(pending),
                             std::ref(results), std::ref(next));
    decode_records(bank_path, pending, results, next);
    for (std::thread& worker : workers)
        worker.join();

    for (std::size_t i = 0; i < pending.size(); ++i)
        pending[i]->adopt_pixels(std::move(results[i].pixels), results[i].width, results[i].height);
}
