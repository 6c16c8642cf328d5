// Memory pages, for code that touches many pages at once.
#pragma once

#include <cstddef>

// Asks the system to make every page that holds a byte of [begin, begin + size) present and
// writable, in one call rather than one page fault per page; the contents stay as they are. The
// static data of the executable is copied page by page on its first write otherwise. Only a
// hint: nothing changes when the system cannot do it.
void prepare_pages_for_writing(const void* begin, std::size_t size);

// Gives back to the system the pages that lie wholly inside [begin, begin + size) of a read-only
// mapping of a file: they stop counting as the process's memory, and a later read maps them again
// from the file, with the same bytes. Pages shared with bytes outside the range are kept.
void release_file_pages(const void* begin, std::size_t size);

// Gives back to the system the pages that lie wholly inside [begin, begin + size) of anonymous
// memory whose bytes are no longer needed: they stop counting as the process's memory, and a
// later touch finds them zeroed.
void release_unused_pages(void* begin, std::size_t size);

// Keeps the pages that lie wholly inside [begin, begin + size) of anonymous memory out of huge
// pages. Memory marked for huge pages is otherwise collapsed into them in the background, pages
// given back among them: a huge page round a few bytes in use fills again.
void keep_out_of_huge_pages(void* begin, std::size_t size);

// Sets [begin, begin + size) of private memory (heap or anonymous mapping) to zero. The pages
// that lie wholly inside are given back rather than written: they stop counting as the process's
// memory until something writes to them again, and read as zero meanwhile.
void clear_to_zero(void* begin, std::size_t size);

// Gives back to the system the free pages that the allocator keeps, in the heap and in the pools
// of threads that have ended (worker threads each get their own pool).
void give_back_free_heap_pages();
