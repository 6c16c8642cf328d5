// Builds workspace archive bytes for tests and benchmarks: name, 0 byte, little-endian count, data.
#pragma once

#include <cstdint>
#include <string>

// An entry whose count may differ from its data, as in a damaged archive.
inline std::string archive_entry_with_count(const std::string& name, std::uint32_t count, const std::string& data)
{
    std::string entry = name;
    entry += '\0';
    for (int shift = 0; shift < 32; shift += 8)
        entry += static_cast<char>((count >> shift) & 0xFF);
    return entry + data;
}

inline std::string archive_entry(const std::string& name, const std::string& data)
{
    return archive_entry_with_count(name, static_cast<std::uint32_t>(data.size()), data);
}
