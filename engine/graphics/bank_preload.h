// Decoding many bank pictures at once, on worker threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "engine/graphics/pixel_arena.h"
#include "engine/graphics/png_decoder.h"

class Image;

// A preload in two steps: the constructor starts decoding on worker threads and returns, and
// finish() gives the pictures to their records. The caller may go on with other work in
// between, so the decoding can overlap with it; the records only change inside finish().
class BankPreload {
public:
    // Starts decoding every record that has no pixels yet, with threads - 1 worker threads; the
    // calling thread joins in at finish(). The records are only read here. The bank's
    // bytes must stay mapped until the preload is finished or destroyed.
    BankPreload(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
    // Waits for the workers, dropping what they decoded when finish() was not called.
    ~BankPreload();
    BankPreload(const BankPreload&) = delete;
    BankPreload& operator=(const BankPreload&) = delete;

    // Decodes what is left with the workers, then gives each record that still has no pixels its
    // picture, as Image::load would have: a picture that failed to decode leaves its record
    // without pixels. No texture is made.
    void finish();

private:
    void decode_runs();

    std::span<const std::uint8_t> bank_;
    std::vector<Image*> records_;
    std::vector<int> offsets_;  // the records' offsets, so that decoding never touches a record
    std::vector<PngPicture> pictures_;
    std::size_t runs_ = 0;
    PixelArena arena_;
    std::atomic<std::size_t> next_decode_ = 0;
    bool finished_ = false;
    std::vector<std::thread> workers_;
};

// Decodes the records at once with the given number of threads (the calling one included) and
// gives them their pictures: a BankPreload finished right away.
void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
