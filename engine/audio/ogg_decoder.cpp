#include "engine/audio/ogg_decoder.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <sstream>

#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

namespace {

// A chained file plays on with the first link's layout, so a link of another would be noise.
bool links_share_a_playable_layout(OggVorbis_File& file)
{
    const vorbis_info* first = ov_info(&file, 0);
    if (!first || !is_supported_layout(first->channels, first->rate))
        return false;
    for (int link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* info = ov_info(&file, link);
        if (!info || info->channels != first->channels || info->rate != first->rate)
            return false;
    }
    return true;
}

// The file, the time it could not be sought to, and what is lost.
std::string unsought_file_line(const std::string& name, double seconds, double seconds_held)
{
    std::ostringstream line;
    line << "Ogg file '" << name << "' is cut short or damaged: it cannot be played from " << seconds << " s ("
         << seconds_held << " s of it can be found), so it plays on from where it stands and does not start again";
    return line.str();
}

}  // namespace

OggDecoder::OggDecoder(std::shared_ptr<const OpenFile> file, std::string name)
    : file_(std::move(file)), name_(std::move(name)), source_{*file_}
{
    if (open_vorbis_file(source_, &ogg_file) != 0)
        return;
    vorbis_info* info = ov_info(&ogg_file, -1);
    if (!info || !links_share_a_playable_layout(ogg_file)) {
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

bool OggDecoder::seek(double seconds)
{
    if (!ogg_info)
        return false;
    if (ov_time_seek(&ogg_file, seconds) == 0)
        return true;
    // Once per file, as every line about a file's fault: a sound played again and again would
    // repeat it at every play, and a bare "Seek failed" after the first would name nothing.
    if (name_.empty())
        std::cout << "Seek failed" << std::endl;
    else if (first_report_of("Seek failed", name_))
        std::cout << "Seek failed\n" << unsought_file_line(name_, seconds, seconds_in_all()) << std::endl;
    return false;
}

std::vector<double> OggDecoder::link_starts()
{
    std::vector<double> starts;
    double start = 0.0;
    for (int link = 0; ogg_info && link < ov_streams(&ogg_file); ++link) {
        starts.push_back(start);
        start += std::max(ov_time_total(&ogg_file, link), 0.0);
    }
    return starts;
}

double OggDecoder::seconds_in_all()
{
    return ogg_info ? std::max(ov_time_total(&ogg_file, -1), 0.0) : 0.0;
}

}  // namespace TarnokAudio
