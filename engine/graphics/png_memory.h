// The memory that libpng and zlib allocate while one picture decodes: its reading state, the
// inflate state and window, the row buffers. A thread that decodes many pictures hands the same
// memory to every picture rather than asking the heap for a fresh window each time: requests are
// cut from a block in order, nothing is given back one by one, and the whole block is free again
// once the picture is done.
#pragma once

#include <cstddef>

class PngMemory {
public:
    PngMemory() = default;
    ~PngMemory();
    PngMemory(const PngMemory&) = delete;
    PngMemory& operator=(const PngMemory&) = delete;

    // Memory for size bytes, aligned for any type; null when no memory is left or when the
    // picture's requests add up to more than a decoder needs for the largest picture it takes
    // (a few megabytes), so that a broken file cannot make it grow without end.
    void* allocate(std::size_t size) noexcept;
    // Gives memory back: the latest request's is reused at once, the others' at the next reset.
    void free(void* memory) noexcept;
    // Forgets every request. The memory stays for the next picture, in one block as large as
    // this picture needed (up to a limit, beyond which the extra blocks go back to the system).
    void reset() noexcept;

    // Bytes handed out since the last reset, rounded up to the alignment.
    std::size_t used() const { return in_earlier_blocks_ + used_; }

private:
    struct Block;

    Block* blocks_ = nullptr;  // the newest block first; requests are cut from it
    std::size_t used_ = 0;     // bytes of the newest block handed out
    std::size_t in_earlier_blocks_ = 0;
    std::size_t peak_ = 0;  // the most handed out at once since the last reset
    void* latest_ = nullptr;
};
