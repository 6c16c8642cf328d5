#include "engine/core/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

std::uintptr_t page_size()
{
    return std::uintptr_t(sysconf(_SC_PAGESIZE));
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
    const std::uintptr_t page = page_size();
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + size) / page * page;
    // Dropping a private mapping's pages is safe only because nothing ever wrote to them: they
    // are the file's own pages, not copies.
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}
