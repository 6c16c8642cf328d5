#include "engine/core/memory_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

std::uintptr_t page_size()
{
    return std::uintptr_t(sysconf(_SC_PAGESIZE));
}

// Gives the advice for the pages that lie wholly inside [begin, begin + size).
void advise_whole_pages(const void* begin, std::size_t size, int advice)
{
    const std::uintptr_t page = page_size();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + size) / page * page;
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

// Drops the pages that lie wholly inside [begin, begin + size).
void drop_whole_pages(const void* begin, std::size_t size)
{
    advise_whole_pages(begin, size, MADV_DONTNEED);
}

}  // namespace

void prepare_pages_for_writing(const void* begin, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    if (size == 0)
        return;
    const std::uintptr_t page = page_size();
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(begin) + size;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}

void release_file_pages(const void* begin, std::size_t size)
{
    // Dropping a private mapping's pages is safe only because nothing ever wrote to them: they
    // are the file's own pages, not copies.
    drop_whole_pages(begin, size);
}

void release_unused_pages(void* begin, std::size_t size)
{
    drop_whole_pages(begin, size);
}

void keep_out_of_huge_pages(void* begin, std::size_t size)
{
    advise_whole_pages(begin, size, MADV_NOHUGEPAGE);
}

void clear_to_zero(void* begin, std::size_t size)
{
    const std::uintptr_t page = page_size();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin), end = start + size;
    const std::uintptr_t first = std::min((start + page - 1) / page * page, end);
    const std::uintptr_t last = std::max(end / page * page, first);
    std::memset(begin, 0, first - start);
    std::memset(reinterpret_cast<void*>(last), 0, end - last);
    release_unused_pages(reinterpret_cast<void*>(first), last - first);
}

void give_back_free_heap_pages()
{
    malloc_trim(0);
}
