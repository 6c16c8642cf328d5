// How much of a mapping the process holds in memory, as the system reports it.
#pragma once

#include <cstddef>

// The resident kilobytes of the mapping that starts at the address (the address mmap gave), read
// from /proc/self/smaps; -1 when no mapping starts there.
long resident_kilobytes_of_mapping(const void* start);
