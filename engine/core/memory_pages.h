// Memory pages, for code that touches many pages at once.
#pragma once

#include <cstddef>

// Asks the system to make every page that holds a byte of [begin, begin + size) present and
// writable, in one call rather than one page fault per page; the contents stay as they are. The
// static data of the executable is copied page by page on its first write otherwise. Only a
// hint: nothing changes when the system cannot do it.
void prepare_pages_for_writing(const void* begin, std::size_t size);
