#include "engine/graphics/pixel_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;
constexpr std::size_t block_bytes = std::size_t(8) << 20;
constexpr std::size_t largest_request = std::size_t(64) << 20;  // bytes

std::shared_ptr<std::uint32_t[]> new_block(std::size_t bytes)
{
    void* memory = std::aligned_alloc(huge_page, bytes);
    if (!memory)
        return nullptr;
    madvise(memory, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
    return std::shared_ptr<std::uint32_t[]>(static_cast<std::uint32_t*>(memory), std::free);
}

}  // namespace

std::shared_ptr<std::uint32_t[]> PixelArena::allocate(std::size_t count)
{
    if (count == 0 || count > largest_request / 4)
        return nullptr;
    std::lock_guard lock(mutex_);
    if (size_ - used_ < count) {
        const std::size_t bytes = std::max(block_bytes, (count * 4 + huge_page - 1) / huge_page * huge_page);
        block_ = new_block(bytes);
        used_ = 0;
        size_ = block_ ? bytes / 4 : 0;
        if (!block_)
            return nullptr;
    }
    std::shared_ptr<std::uint32_t[]> part(block_, block_.get() + used_);
    used_ += count;
    return part;
}
