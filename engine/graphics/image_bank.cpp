#include "engine/graphics/image_bank.h"

#include <iostream>
#include <string>

#include "engine/core/paths.h"
#include "engine/graphics/image.h"

namespace {

std::string image_bank_path = "./Sprites.dat";
std::FILE* bank_file = nullptr;
bool reported_missing = false;

}  // namespace

void set_image_bank_path(const std::string& path)
{
    image_bank_path = convert_path(path);
    reported_missing = false;
    std::cout << "Setting image file to: " << path << std::endl;
}

std::FILE* image_bank_file()
{
    if (!bank_file) {
        bank_file = std::fopen(image_bank_path.c_str(), "rb");
        if (!bank_file && !reported_missing) {
            std::cout << "Could not open image bank \"" << image_bank_path << "\"" << std::endl;
            reported_missing = true;
        }
    }
    return bank_file;
}
