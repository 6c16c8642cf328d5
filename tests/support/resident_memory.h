// How much of a mapping the process holds in memory, as the system reports it.
#pragma once

#include <cstddef>

// The resident kilobytes of the mapping that starts at the address (the address mmap gave), read
// from /proc/self/smaps; -1 when no mapping starts there.
long resident_kilobytes_of_mapping(const void* start);

// How many of the pages that lie wholly inside [begin, begin + bytes) are present in memory.
std::size_t resident_pages_within(const void* begin, std::size_t bytes);

// The process's own memory in bytes: its anonymous resident pages (the pages of files it maps
// count nothing). Under AddressSanitizer, freed memory waits in its quarantine first, and the
// quarantine fills with every tick's freed blocks: it is emptied before the reading, so that what
// is counted is what the program holds.
long long own_resident_bytes();
