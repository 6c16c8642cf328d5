// The image bank: one file of complete PNG files stored back to back, read by byte offset.
//
// The file is mapped into memory on the first bank load and stays mapped for the rest of the
// process, so a later set_image_bank_path (declared in image.h) changes nothing once a bank
// picture was loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

// Decodes the PNG that starts at offset in the bank, opening the bank first when it is not open
// yet. Null when the bank cannot be opened (one line says so, once per path set) or the picture
// does not decode.
std::shared_ptr<std::uint32_t[]> load_bank_png(int offset, int& width, int& height);

// The bank's bytes, opening it first as the first bank load would; empty when it cannot be
// opened. Any thread may read them.
std::span<const std::uint8_t> image_bank_bytes();
