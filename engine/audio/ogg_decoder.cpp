#include "engine/audio/ogg_decoder.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "engine/audio/libvorbis_calls.h"

namespace TarnokAudio {

OggDecoder::OggDecoder(const std::string& path)
{
    if (open_vorbis_file(path, &ogg_file) != 0)
        return;  // what the open held is released
    vorbis_info* info = ov_info(&ogg_file, -1);
    if (!info || !is_supported_layout(info->channels, info->rate)) {
        ov_clear(&ogg_file);
        return;
    }
    ogg_info = info;
    channels = info->channels;
    sample_rate = static_cast<int>(info->rate);
    // The length is what the last page claims; it only informs, nothing is sized from it.
    ogg_int64_t frames = std::max<ogg_int64_t>(ov_pcm_total(&ogg_file, -1), 0);
    total_samples = static_cast<int>(std::min<ogg_int64_t>(frames * channels, INT_MAX));
}

OggDecoder::~OggDecoder()
{
    if (ogg_info)
        ov_clear(&ogg_file);
}

int OggDecoder::read(std::int16_t* destination, int count)
{
    if (!ogg_info || !destination || count <= 0)
        return 0;
    char* bytes = reinterpret_cast<char*>(destination);
    long wanted = static_cast<long>(count) * 2;
    long position = 0;
    while (wanted > 0) {
        long got = ov_read(&ogg_file, bytes + position, static_cast<int>(std::min<long>(wanted, INT_MAX)),
                           0 /* little-endian */, 2 /* 16-bit */, 1 /* signed */, &ogg_bitstream);
        if (got <= 0)
            break;
        wanted -= got;
        position += got;
    }
    return static_cast<int>(position / 2);
}

void OggDecoder::seek(double seconds)
{
    if (!ogg_info)
        return;
    if (ov_time_seek(&ogg_file, seconds) != 0)
        std::cout << "Seek failed" << std::endl;
}

}  // namespace TarnokAudio
