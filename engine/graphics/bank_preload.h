// Decoding many bank pictures at once, on worker threads.
#pragma once

#include <cstdint>
#include <span>

class Image;

// Decodes every record that has no pixels yet from the bank's bytes, as Image::load would one
// after another, with the given number of threads (the calling one included), in bank order. A
// record listed twice is decoded once. Each worker gives its records their pixels as it decodes
// them; the records must not be used elsewhere until the call returns. A picture that fails to
// decode leaves its record without pixels, as Image::load does. No texture is made.
void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
