// The identification header of a Vorbis stream (its first: "\x01vorbis", the version, the channel
// count and the sample rate, ...), read only for the layout of the sound it announces.
#pragma once

#include <optional>

namespace TarnokAudio {

struct VorbisLayout {
    int channels = 0;
    long sample_rate = 0;

    bool operator==(const VorbisLayout&) const = default;
};

// The channels and rate that the packet names; nothing when it is no identification header or is
// cut short before them.
std::optional<VorbisLayout> vorbis_identification_layout(const unsigned char* packet, long bytes);

}  // namespace TarnokAudio
