#include "engine/core/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void prepare_pages_for_writing(const void* begin, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    if (size == 0)
        return;
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page * page;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(begin) + size;
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)size;
#endif
}
