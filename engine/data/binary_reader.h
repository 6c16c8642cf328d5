// Reads the entries of a workspace archive from its bytes. An archive is a plain sequence of
// entries to its end, with no header, count or index; one entry is its name, a 0 byte, the byte
// count of its data as an unsigned 32-bit little-endian number, then the data. Counts of 2 GiB or
// more are not valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ArchiveEntry {
    std::string_view name;
    std::string_view data;
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes) {}

    bool at_end() const { return position_ >= bytes_.size(); }
    // Offset of the next unread byte.
    std::size_t position() const { return position_; }

    // Reads the next whole entry. False when the bytes end inside it (or its count is not
    // valid): the entry is then not given, name holds what was read of its name, and the
    // reader stays at the entry's start.
    bool read_entry(ArchiveEntry& entry);

private:
    // The next four bytes as a little-endian count; false when fewer remain.
    bool read_length(std::size_t at, std::uint32_t& count) const;

    std::string_view bytes_;
    std::size_t position_ = 0;
};
