// Decoding many bank pictures at once, on worker threads.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // calling thread joins in at finish(). The records are only read here. The bank is a
    // read-only mapping of the bank file (a MappedFile's bytes), which must stay mapped until the
    // preload is finished or destroyed; the pages read are given back to the system as the
    // decoding goes, and a later read maps them again.
    BankPreload(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
    // Waits for the workers, dropping what they decoded when finish() was not called.
    ~BankPreload();
    BankPreload(const BankPreload&) = delete;
    BankPreload& operator=(const BankPreload&) = delete;

    // Decodes what is left with the workers, then gives each record that still has no pixels its
    // picture, as Image::load would have: a picture that failed to decode leaves its record
    // without pixels. No texture is made. The records must not be used elsewhere meanwhile.
    void finish();

private:
    // Records are decoded in runs of this many, each run by one thread.
    static constexpr std::size_t run_length = 32;
    // What a run decoded: its pictures, most of them in the run's pixel memory.
    struct Run {
        std::shared_ptr<std::uint32_t[]> memory;
        std::array<std::uint32_t*, run_length> slots{};
        std::array<PngPicture, run_length> pictures;
    };

    void work();
    void decode_runs();
    void decode_run(std::size_t run, PngDecoder& decoder);
    void hand_over_runs();

    std::span<const std::uint8_t> bank_;
    std::vector<Image*> records_;
    std::vector<int> offsets_;  // the records' offsets, so that decoding never touches a record
    std::vector<std::unique_ptr<Run>> runs_;  // made by the threads that decode them
    PixelArena arena_;
    std::atomic<std::size_t> next_decode_ = 0, decoded_runs_ = 0, next_hand_over_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool handing_over_ = false, stopping_ = false, finished_ = false;
    std::vector<std::thread> workers_;
};

// Decodes the records at once with the given number of threads (the calling one included) and
// gives them their pictures: a BankPreload finished right away.
void preload_bank_images(std::span<const std::uint8_t> bank, std::span<Image* const> records, unsigned threads);
