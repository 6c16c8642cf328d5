#include "engine/graphics/png_memory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t alignment = alignof(std::max_align_t);
// Enough for libpng's and zlib's state, a 32 KiB window and the rows of a sprite.
constexpr std::size_t first_block = std::size_t(128) << 10;
// A block kept between pictures is never larger than this; what a larger picture needed goes
// back to the system after it.
constexpr std::size_t largest_kept_block = std::size_t(4) << 20;
// The most one picture may ask for. The largest picture a decoder takes (16384 pixels a side,
// 16-bit RGBA) needs two rows of 128 KiB, its row pointers and zlib's 40 KiB or so; chunks that
// would need more are skipped unread.
constexpr std::size_t picture_limit = std::size_t(16) << 20;

constexpr std::size_t round_up(std::size_t size, std::size_t step)
{
    return (size + step - 1) / step * step;
}

}  // namespace

struct PngMemory::Block {
    Block* next = nullptr;
    std::size_t size = 0;  // bytes after the header

    static constexpr std::size_t header_size();
    std::byte* data() { return reinterpret_cast<std::byte*>(this) + header_size(); }

    static Block* make(std::size_t size) noexcept
    {
        void* memory = std::malloc(header_size() + size);
        return memory ? new (memory) Block{nullptr, size} : nullptr;
    }
    static void release_all(Block* block) noexcept
    {
        while (block) {
            Block* next = block->next;
            std::free(block);
            block = next;
        }
    }
};

constexpr std::size_t PngMemory::Block::header_size()
{
    return round_up(sizeof(Block), alignment);
}

PngMemory::~PngMemory()
{
    Block::release_all(blocks_);
}

void* PngMemory::allocate(std::size_t size) noexcept
{
    if (size > picture_limit)
        return nullptr;
    const std::size_t rounded = round_up(std::max<std::size_t>(size, 1), alignment);
    if (used() + rounded > picture_limit)
        return nullptr;
    if (!blocks_ || blocks_->size - used_ < rounded) {
        const std::size_t next_size = blocks_ ? std::min(2 * blocks_->size, picture_limit) : first_block;
        Block* block = Block::make(std::max(rounded, next_size));
        if (!block)
            return nullptr;
        block->next = blocks_;
        in_earlier_blocks_ += blocks_ ? used_ : 0;
        blocks_ = block;
        used_ = 0;
    }
    latest_ = blocks_->data() + used_;
    used_ += rounded;
    peak_ = std::max(peak_, used());
    return latest_;
}

void PngMemory::free(void* memory) noexcept
{
    if (memory && memory == latest_) {
        used_ = std::size_t(static_cast<std::byte*>(memory) - blocks_->data());
        latest_ = nullptr;
    }
}

void PngMemory::reset() noexcept
{
    if (blocks_ && (blocks_->next || blocks_->size > largest_kept_block)) {
        Block::release_all(blocks_);
        blocks_ = Block::make(std::max(first_block, std::min(round_up(peak_, first_block), largest_kept_block)));
    }
    used_ = 0;
    in_earlier_blocks_ = 0;
    peak_ = 0;
    latest_ = nullptr;
}
