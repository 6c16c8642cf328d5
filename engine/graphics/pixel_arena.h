// Pixel memory for many pictures decoded together: handed out from a few large blocks rather
// than one allocation per picture. A block is given back when the last picture in it goes, and
// a few blocks given back are kept for later pictures.
//
// Fresh memory costs a page fault per page on its first touch, and a bank preload touches tens
// of megabytes of new pixels at once: the blocks ask the system for huge pages. A huge page is
// present as a whole once touched, so the part of a block that no picture got (the end of a
// block left for the next, the end of the last one) is given back to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class PixelArena {
public:
    PixelArena() = default;
    // The pictures keep their memory; the part of the last block that none of them got goes.
    ~PixelArena();
    PixelArena(const PixelArena&) = delete;
    PixelArena& operator=(const PixelArena&) = delete;

    // Memory for count pixels that shares ownership of its block; null when count is 0 or larger
    // than a block may be, or when no memory is left. Any thread may call it.
    std::shared_ptr<std::uint32_t[]> allocate(std::size_t count);

private:
    void release_rest_of_block();

    std::mutex mutex_;
    std::shared_ptr<std::uint32_t[]> block_;
    std::size_t used_ = 0, size_ = 0;  // in pixels
};
