/*
 * Measures how much memory is really in RAM, at three scales: one mapping through smaps, a range
 * of pages through mincore, and the anonymous memory of the whole process through its status file.
 */
#include "tests/support/resident_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
extern "C" void __sanitizer_purge_allocator();
#endif

long resident_kilobytes_of_mapping(const void* start)
{
    std::ifstream smaps("/proc/self/smaps");
    const std::uintptr_t wanted = reinterpret_cast<std::uintptr_t>(start);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        // A mapping's lines begin with its "start-end" range in hexadecimal; its fields follow.
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        const std::size_t dash = first.find('-');
        if (dash != std::string::npos && first.back() != ':') {
            // Only the exact start address of a mapping matches; an address further inside it ends
            // in -1.
            inside = std::stoull(first.substr(0, dash), nullptr, 16) == wanted;
            continue;
        }
        long kilobytes = 0;
        if (inside && first == "Rss:" && fields >> kilobytes)
            return kilobytes;
    }
    return -1;
}

std::size_t resident_pages_within(const void* begin, std::size_t bytes)
{
    const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Only whole pages inside the range count, so the start rounds up and the end down. With
    // 4096-byte pages, 10000 bytes from address 5000 leave 8192 to 12288, one page.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
    if (first >= end)
        return 0;
    std::vector<unsigned char> present((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, present.data()) != 0)
        return present.size();  // reported as all present, so that a check of release fails
    // Only the lowest bit of each byte tells whether the page is resident.
    return std::size_t(std::count_if(present.begin(), present.end(), [](unsigned char p) { return (p & 1) != 0; }));
}

long long own_resident_bytes()
{
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds on to freed memory, which would otherwise count as still in use.
    __sanitizer_purge_allocator();
#endif
    std::ifstream status("/proc/self/status");
    long long kilobytes = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            kilobytes = std::stoll(line.substr(8));
    return kilobytes * 1024;
}
