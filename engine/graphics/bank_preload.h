// Decoding many bank pictures at once, on worker threads.
#pragma once

#include <cstdint>
#include <span>

class Image;

// Decodes every record that has no pixels yet from the bank's bytes, as Image::load would one
// after another, with the given number of threads (the calling one included). The pixels are
// handed to the records on the calling thread once all are decoded, so no record changes while
// the workers run; a picture that fails to decode leaves its record without pixels, as
// Image::load does. No texture is made.
void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
