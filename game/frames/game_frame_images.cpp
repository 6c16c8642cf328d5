#include "game/frames/game_frame_images.h"

#include <algorithm>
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

void preload_game_frame_images()
{
    preload_bank_images(image_bank_bytes(), game_frame_bank_records(),
                        std::max(1u, std::thread::hardware_concurrency()));
}
