#include "tests/support/resident_memory.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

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
            inside = std::stoull(first.substr(0, dash), nullptr, 16) == wanted;
            continue;
        }
        long kilobytes = 0;
        if (inside && first == "Rss:" && fields >> kilobytes)
            return kilobytes;
    }
    return -1;
}
