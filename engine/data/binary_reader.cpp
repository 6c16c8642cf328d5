/*
 * Walks length-prefixed entries over a view of bytes, moving the position only after a whole entry
 * has passed its checks.
 */
#include "engine/data/binary_reader.h"

#include <cstdint>
#include <limits>

bool BinaryReader::read_length(std::size_t at, std::uint32_t& count) const
{
    if (bytes_.size() - at < 4)
        return false;
    count = 0;
    // Goes from the highest byte down: the bytes 2C 01 00 00 give 0x012C, which is 300.
    for (int i = 3; i >= 0; --i)
        count = (count << 8) | static_cast<unsigned char>(bytes_[at + i]);
    return true;
}

bool BinaryReader::read_entry(ArchiveEntry& entry)
{
    std::size_t name_end = bytes_.find('\0', position_);
    if (name_end == std::string_view::npos) {
        entry = {bytes_.substr(position_), {}};
        return false;
    }
    entry = {bytes_.substr(position_, name_end - position_), {}};
    std::uint32_t count = 0;
    std::size_t data_start = name_end + 5;
    // The order matters: read_length first proves that the four count bytes exist, so data_start
    // is at most the size and the subtraction cannot wrap around.
    if (!read_length(name_end + 1, count) || count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) ||
        count > bytes_.size() - data_start)
        return false;
    entry.data = bytes_.substr(data_start, count);
    position_ = data_start + count;
    return true;
}
