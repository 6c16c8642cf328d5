#include "engine/audio/ogg_check/vorbis_identification.h"

#include <cstring>

namespace TarnokAudio {

std::optional<VorbisLayout> vorbis_identification_layout(const unsigned char* packet, long bytes)
{
    // "\x01vorbis", a 32-bit version, one byte of channels and the 32-bit rate, low byte first.
    constexpr long channels_at = 11, rate_at = 12, layout_end = 16;
    if (!packet || bytes < layout_end || std::memcmp(packet, "\x01vorbis", 7) != 0)
        return std::nullopt;
    unsigned long rate = 0;
    for (int i = 3; i >= 0; --i)
        rate = rate << 8 | packet[rate_at + i];
    return VorbisLayout{packet[channels_at], static_cast<long>(rate)};
}

}  // namespace TarnokAudio
