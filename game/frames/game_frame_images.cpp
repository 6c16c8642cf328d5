#include "game/frames/game_frame_images.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/graphics/bank_preload.h"
#include "engine/graphics/image_bank.h"
#include "game/assets/image_bank.h"

namespace {

// Bank pictures the game frame's start does not decode: the image preloader's own picture, which
// that frame decodes, and three that no object type shows.
bool preloaded_by_game_frame(const Image& record)
{
    switch (record.offset) {
    case 644:
    case 470573:
    case 500684:
    case 501890:
        return false;
    default:
        return true;
    }
}

unsigned all_cores()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// Made after the bank's mapping, so destroyed (its workers stopped) before it at exit.
std::unique_ptr<BankPreload>& started_preload()
{
    static std::unique_ptr<BankPreload> preload;
    return preload;
}
bool preload_started = false;

}  // namespace

std::vector<Image*> game_frame_bank_records()
{
    std::vector<Image*> records;
    records.reserve(image_bank_size);
    for (Image& record : image_bank)
        if (preloaded_by_game_frame(record))
            records.push_back(&record);
    return records;
}

void start_game_frame_preload()
{
    if (preload_started)
        return;
    preload_started = true;
    const std::span<const std::uint8_t> bank = image_bank_bytes();
    if (!bank.empty())
        started_preload() = std::make_unique<BankPreload>(bank, game_frame_bank_records(), all_cores());
}

void preload_game_frame_images()
{
    if (std::unique_ptr<BankPreload> started = std::move(started_preload())) {
        started->finish();
        return;
    }
    preload_bank_images(image_bank_bytes(), game_frame_bank_records(), all_cores());
}
