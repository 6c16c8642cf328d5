#include "game/frames/game_frame_images.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/graphics/bank_preload.h"
#include "engine/graphics/image_bank.h"
#include "game/assets/image_bank.h"

namespace {

// The three bank pictures that no object type shows.
bool shown_by_the_game(const Image& record)
{
    switch (record.offset) {
    case 644:
    case 500684:
    case 501890:
        return false;
    default:
        return true;
    }
}

// The image preloader's own picture: that frame decodes it.
constexpr int preloader_picture = 470573;

bool preloaded_by_game_frame(const Image& record)
{
    return shown_by_the_game(record) && record.offset != preloader_picture;
}

// Once the game frame's pictures are in, what the bank could not give is said in one line.
void report_unread_pictures()
{
    std::vector<Image*> shown;
    shown.reserve(image_bank_size);
    for (Image& record : image_bank)
        if (shown_by_the_game(record))
            shown.push_back(&record);
    report_unread_bank_pictures(shown);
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
    if (std::unique_ptr<BankPreload> started = std::move(started_preload()))
        started->finish();
    else
        preload_bank_images(image_bank_bytes(), game_frame_bank_records(), all_cores());
    report_unread_pictures();
}
