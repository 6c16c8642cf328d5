#include "engine/graphics/image_bank.h"

#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/paths.h"
#include "engine/graphics/image.h"
#include "engine/graphics/png_decoder.h"

namespace {

std::string image_bank_path = "./Sprites.dat";
bool reported_missing = false;

std::FILE* bank_file = nullptr;
std::string opened_path;
std::uint64_t bank_size = 0;
// Where the open file stands; -1 when that is not known. Loads mostly follow the bank's order,
// so the next picture often starts here and the file's read buffer can be kept.
std::int64_t bank_position = -1;

bool open_bank()
{
    if (bank_file)
        return true;
    bank_file = std::fopen(image_bank_path.c_str(), "rb");
    struct stat status;
    if (bank_file && fstat(fileno(bank_file), &status) == 0) {
        bank_size = std::uint64_t(status.st_size);
        opened_path = image_bank_path;
        return true;
    }
    if (bank_file)
        std::fclose(bank_file);
    bank_file = nullptr;
    if (!reported_missing)
        std::cout << "Could not open image bank \"" << image_bank_path << "\"" << std::endl;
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

std::string open_image_bank_path()
{
    return open_bank() ? opened_path : std::string();
}

std::unique_ptr<std::uint32_t[]> load_bank_png(int offset, int& width, int& height)
{
    if (offset < 0 || !open_bank())
        return nullptr;
    if (offset != bank_position && std::fseek(bank_file, offset, SEEK_SET) != 0) {
        bank_position = -1;
        return nullptr;
    }
    PngSource source;
    source.file = bank_file;
    source.bytes_left = bank_size > std::uint64_t(offset) ? bank_size - offset : 0;
    bool had_alpha = false;
    std::unique_ptr<std::uint32_t[]> pixels = load_png(source, width, height, had_alpha);
    bank_position = pixels ? offset + std::int64_t(source.bytes_read) : -1;
    return pixels;
}
