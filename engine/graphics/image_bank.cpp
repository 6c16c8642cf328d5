/*
 * Opens the image bank at its first use and decodes single pictures from it. The mapping is shared
 * by all the functions here and stays open once opened; until then, each request tries the current
 * path again. A bank that cannot be opened yields empty results, not an error.
 */
#include "engine/graphics/image_bank.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "engine/core/mapped_file.h"
#include "engine/core/paths.h"
#include "engine/graphics/image.h"
#include "engine/graphics/png_decoder.h"

namespace {

std::string image_bank_path = "./Sprites.dat";
bool reported_missing = false;
MappedFile bank;
std::string opened_path;  // the bank's path when it was opened; later paths change nothing

bool open_bank()
{
    if (bank.is_open())
        return true;
    bank = MappedFile(image_bank_path);
    if (bank.is_open()) {
        opened_path = image_bank_path;
        return true;
    }
    if (!reported_missing)
        std::cout << "Could not open image bank \"" << image_bank_path << "\"" << std::endl;
    // Keeps repeated attempts from printing the message again; setting a path allows it once more.
    reported_missing = true;
    return false;
}

}  // namespace

void set_image_bank_path(const std::string& path)
{
    image_bank_path = convert_path(path);
    reported_missing = false;
    std::cout << "Setting image file to: " << path << std::endl;
}

std::span<const std::uint8_t> image_bank_bytes()
{
    return open_bank() ? bank.bytes() : std::span<const std::uint8_t>();
}

void report_unread_bank_pictures(std::span<Image* const> records)
{
    // Without an open bank there is nothing to judge, and open_bank() reports that case itself.
    if (!bank.is_open())
        return;
    std::size_t unread = 0;
    bool cut_short = false;
    for (const Image* record : records) {
        if (record->is_loaded())
            continue;
        ++unread;
        // One unread record starting at or past the end is enough to call the bank cut short.
        cut_short = cut_short || (record->offset >= 0 && std::size_t(record->offset) >= bank.bytes().size());
    }
    if (unread > 0)
        std::cout << "Image bank \"" << opened_path << "\" is " << (cut_short ? "cut short" : "damaged") << ": "
                  << unread << " of its " << records.size() << " pictures could not be read and will not be shown"
                  << std::endl;
}

std::shared_ptr<std::uint32_t[]> load_bank_png(int offset, int& width, int& height)
{
    if (offset < 0 || !open_bank())
        return nullptr;
    const std::span<const std::uint8_t> bytes = bank.bytes();
    // An offset past the end is clamped to it, since subspan needs a start within the span; the
    // decoder then gets no bytes.
    PngPicture picture = thread_png_decoder().decode(bytes.subspan(std::min(std::size_t(offset), bytes.size())));
    width = picture.width;
    height = picture.height;
    return std::move(picture.pixels);
}
