#include "engine/graphics/pixel_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <vector>

#include "engine/core/memory_pages.h"

namespace {

constexpr std::size_t huge_page = std::size_t(2) << 20;
constexpr std::size_t block_bytes = std::size_t(8) << 20;
constexpr std::size_t largest_request = std::size_t(64) << 20;  // bytes
constexpr std::size_t kept_blocks = 8;

// Blocks whose pictures are all gone, kept for the next pictures: their pages are in place, so
// reusing them costs no page faults. Blocks of the standard size only. Never destroyed, since
// pictures of static records give their blocks back while the process exits.
struct KeptBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;
};
KeptBlocks& kept()
{
    static KeptBlocks* blocks = new KeptBlocks;
    return *blocks;
}

void give_back(void* block, std::size_t bytes)
{
    if (bytes == block_bytes) {
        std::lock_guard lock(kept().mutex);
        if (kept().blocks.size() < kept_blocks) {
            kept().blocks.push_back(block);
            return;
        }
    }
    munmap(block, bytes);
}

std::shared_ptr<std::uint32_t[]> new_block(std::size_t bytes)
{
    void* memory = nullptr;
    if (bytes == block_bytes) {
        std::lock_guard lock(kept().mutex);
        if (!kept().blocks.empty()) {
            memory = kept().blocks.back();
            kept().blocks.pop_back();
        }
    }
    if (!memory) {
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return nullptr;
    }
    // A hint, also for a kept block whose end was kept out of huge pages: without huge pages the
    // block still works.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return std::shared_ptr<std::uint32_t[]>(static_cast<std::uint32_t*>(memory),
                                            [bytes](std::uint32_t* block) { give_back(block, bytes); });
}

}  // namespace

PixelArena::~PixelArena()
{
    release_rest_of_block();
}

void PixelArena::release_rest_of_block()
{
    if (!block_)
        return;
    // Kept out of huge pages first, so that no huge page round the block's last pictures fills again.
    keep_out_of_huge_pages(block_.get() + used_, (size_ - used_) * 4);
    release_unused_pages(block_.get() + used_, (size_ - used_) * 4);
}

std::shared_ptr<std::uint32_t[]> PixelArena::allocate(std::size_t count)
{
    if (count == 0 || count > largest_request / 4)
        return nullptr;
    std::lock_guard lock(mutex_);
    if (size_ - used_ < count) {
        release_rest_of_block();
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
