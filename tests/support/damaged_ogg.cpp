#include "tests/support/damaged_ogg.h"

#include <ogg/ogg.h>

#include <cstring>

namespace {

constexpr std::size_t fixed_header = 27;  // page header bytes before the segment table
constexpr int setup_packet = 2;           // the third packet of the stream
// In the setup packet: "\x05vorbis", the codebook count, the book's sync pattern, dimensions
// and entry count; then this byte holds the ordered flag (bit 0), the sparse flag (bit 1) and the
// first codeword length minus one (bits 2 to 6).
constexpr std::size_t first_length_byte = 16;

}  // namespace

std::string with_incomplete_codebook(std::string ogg)
{
    int packet = 0;
    std::size_t in_packet = 0;
    std::size_t setup_start = 0;
    for (std::size_t page = 0; page + fixed_header <= ogg.size();) {
        const auto segments = static_cast<unsigned char>(ogg[page + 26]);
        const std::size_t header = fixed_header + segments;
        std::size_t at = page + header;
        for (std::size_t s = 0; s < segments; ++s) {
            const auto size = static_cast<unsigned char>(ogg[page + fixed_header + s]);
            if (packet == setup_packet && in_packet == 0)
                setup_start = at;
            if (packet == setup_packet && in_packet <= first_length_byte && first_length_byte < in_packet + size) {
                const std::size_t target = at + (first_length_byte - in_packet);
                if (std::memcmp(&ogg[setup_start], "\x05vorbis", 7) != 0 || (ogg[target] & 0x3) != 0)
                    return {};
                ogg[target] ^= 0x4;
                std::size_t body = 0;
                for (std::size_t k = 0; k < segments; ++k)
                    body += static_cast<unsigned char>(ogg[page + fixed_header + k]);
                auto* bytes = reinterpret_cast<unsigned char*>(ogg.data());
                ogg_page whole{bytes + page, static_cast<long>(header), bytes + page + header, static_cast<long>(body)};
                ogg_page_checksum_set(&whole);
                return ogg;
            }
            at += size;
            in_packet += size;
            if (size < 255) {
                ++packet;
                in_packet = 0;
            }
        }
        page = at;
    }
    return {};
}
