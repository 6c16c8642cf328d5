// Decoding many bank pictures at once, on worker threads.
#pragma once

#include <span>
#include <string>

class Image;

// Decodes every record that has no pixels yet from the bank file at bank_path, as Image::load
// would one after another, with the given number of threads (the calling one included), each
// reading through its own handle. The pixels are handed to the records on the calling thread
// once all are decoded, so no record changes while the workers run; a picture that fails to
// decode leaves its record without pixels, as Image::load does. No texture is made.
void preload_bank_images(const std::string& bank_path, std::span<Image* const> records, unsigned threads);
