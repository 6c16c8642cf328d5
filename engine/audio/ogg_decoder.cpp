/*
 * Turns an open Ogg Vorbis file into interleaved 16-bit samples through vorbisfile. The
 * constructor sets ogg_info only once the file has opened and its links share a playable layout,
 * and the other methods test it before they touch ogg_file. Reading and seeking share
 * read_from_start_, which tells whether the samples read so far run unbroken from the start.
 */
#include "engine/audio/ogg_decoder.h"

#include <algorithm>
#include <climits>
#include <iostream>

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

}  // namespace

// file_ is declared before source_, so it is already set when source_ is made from it; the
// parameter has been moved from by then.
OggDecoder::OggDecoder(std::shared_ptr<const OpenFile> file, std::string name, OggFileFault fault)
    : file_(std::move(file)), name_(std::move(name)), fault_(fault), source_{*file_}
{
    if (open_vorbis_file(source_, &ogg_file) != 0)
        return;
    vorbis_info* info = ov_info(&ogg_file, -1);
    if (!info || !links_share_a_playable_layout(ogg_file)) {
        // Closed here because the destructor clears only when ogg_info is set.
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
    long got = 0;
    // ov_read may give less than it is asked for, so it is called until the request is full. At 0
    // (the end) or a negative result (a hole or an error) the loop stops, and what was read before
    // still counts.
    while (wanted > 0) {
        got = ov_read(&ogg_file, bytes + position, static_cast<int>(std::min<long>(wanted, INT_MAX)),
                      0 /* little-endian */, 2 /* 16-bit */, 1 /* signed */, &ogg_bitstream);
        if (got <= 0)
            break;
        wanted -= got;
        position += got;
    }
    if (read_from_start_ >= 0) {
        read_from_start_ += position / 2;
        if (got <= 0) {
            // The count takes in all channels: 441,000 samples in stereo at 44,100 Hz are 5
            // seconds.
            if (!name_.empty())
                report_faulty_ogg_file(std::cout, name_, fault_,
                                       static_cast<double>(read_from_start_) / channels / sample_rate);
            // Further reads at the end then report nothing, until a seek to 0 starts a new count.
            read_from_start_ = -1;
        }
    }
    return static_cast<int>(position / 2);
}

bool OggDecoder::sought_to(double seconds)
{
    if (!ogg_info || ov_time_seek(&ogg_file, seconds) != 0)
        return false;
    read_from_start_ = seconds == 0.0 ? 0 : -1;
    return true;
}

bool OggDecoder::seek(double seconds)
{
    if (!ogg_info)
        return false;
    if (sought_to(seconds))
        return true;
    std::cout << "Seek failed" << std::endl;
    return false;
}

std::vector<double> OggDecoder::link_starts()
{
    std::vector<double> starts;
    double start = 0.0;
    for (int link = 0; ogg_info && link < ov_streams(&ogg_file); ++link) {
        starts.push_back(start);
        // A negative total, vorbisfile's sign of an error, counts as 0, so the starts never run
        // backwards. Links of 10 and 5 seconds start at 0 and 10.
        start += std::max(ov_time_total(&ogg_file, link), 0.0);
    }
    return starts;
}

double OggDecoder::seconds_in_all()
{
    return ogg_info ? std::max(ov_time_total(&ogg_file, -1), 0.0) : 0.0;
}

}  // namespace TarnokAudio
