// The dynamic linker looks up the program's symbols before those of the libraries it loads, so
// vorbisfile calls vorbis_synthesis_headerin defined here in place of libvorbis's, which it calls in
// turn. It is the one way a header reaches libvorbis: every header that any reading of a file
// brings to the decoder passes here, the first link's, a later link's that vorbisfile found by
// bisection, one in a page that it synced to inside another page's body. An identification header
// of a layout the game does not play, and a setup that libvorbis would take but could not decode or
// that asks too much of its set-up, are refused as bad headers, so the file does not open.
#include "engine/audio/libvorbis_calls.h"

#include <dlfcn.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/sound_decoder.h"
#include "engine/audio/ogg_check/vorbis_identification.h"
#include "engine/audio/ogg_check/vorbis_setup.h"

namespace {

using Headerin = int (*)(vorbis_info*, vorbis_comment*, ogg_packet*);

// libvorbis's own function, the next definition behind the program's; null where there is none.
Headerin libvorbis_headerin()
{
    static const auto headerin = reinterpret_cast<Headerin>(dlsym(RTLD_NEXT, "vorbis_synthesis_headerin"));
    return headerin;
}

// While a file opens on this thread: the stream informations whose setup header passed the check
// and was taken, known by their codec setup.
thread_local std::vector<void*>* checked_setups = nullptr;

// As libvorbis tells a header's type: the first byte, then "vorbis".
int header_type(const ogg_packet& packet)
{
    const bool vorbis = packet.packet && packet.bytes >= 7 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
    return vorbis ? packet.packet[0] : -1;
}

constexpr int identification_header = 1;
constexpr int setup_header = 5;

bool passes_check(int type, const ogg_packet& packet)
{
    if (type == identification_header) {
        const auto layout = TarnokAudio::vorbis_identification_layout(packet.packet, packet.bytes);
        return layout && TarnokAudio::is_supported_layout(layout->channels, layout->sample_rate);
    }
    return type != setup_header || TarnokAudio::vorbis_setup_is_decodable(packet.packet, packet.bytes);
}

// vorbisfile's reading of the file, as the C library's reading of a file would go.
std::size_t read_file(void* destination, std::size_t size, std::size_t count, void* datasource)
{
    auto& source = *static_cast<TarnokAudio::VorbisFileSource*>(datasource);
    if (size == 0)
        return 0;
    const std::size_t got = source.file.read_at(destination, size * count, source.position);
    source.position += got;
    source.bytes_read += got;
    return got / size;
}

int seek_file(void* datasource, ogg_int64_t offset, int whence)
{
    auto& source = *static_cast<TarnokAudio::VorbisFileSource*>(datasource);
    const auto base = static_cast<ogg_int64_t>(whence == SEEK_SET   ? 0
                                               : whence == SEEK_CUR ? source.position
                                                                    : source.file.size());
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || offset < -base)
        return -1;
    source.position = static_cast<std::uint64_t>(base + offset);
    return 0;
}

long tell_file(void* datasource)
{
    return static_cast<long>(static_cast<TarnokAudio::VorbisFileSource*>(datasource)->position);
}

}  // namespace

extern "C" int vorbis_synthesis_headerin(vorbis_info* info, vorbis_comment* comment, ogg_packet* packet)
{
    const int type = packet ? header_type(*packet) : -1;
    if (packet && !passes_check(type, *packet))
        return OV_EBADHEADER;
    if (!libvorbis_headerin())
        return OV_EFAULT;
    const int result = libvorbis_headerin()(info, comment, packet);
    if (checked_setups && result == 0 && type == setup_header)
        checked_setups->push_back(info->codec_setup);
    return result;
}

namespace TarnokAudio {

bool libvorbis_reached_through_program()
{
    static const bool passing =
        libvorbis_headerin() &&
        dlsym(RTLD_DEFAULT, "vorbis_synthesis_headerin") == reinterpret_cast<void*>(&vorbis_synthesis_headerin);
    return passing;
}

int open_vorbis_file(VorbisFileSource& source, OggVorbis_File* file)
{
    std::vector<void*> checked;
    checked_setups = &checked;
    const ov_callbacks callbacks{read_file, seek_file, nullptr, tell_file};
    const int result = ov_open_callbacks(&source, file, nullptr, 0, callbacks);
    checked_setups = nullptr;
    if (result != 0)
        return result;
    // A link whose setup libvorbis took past the check (it was not reached through the program's
    // definition) could fault when it is decoded: the file does not open.
    for (int link = 0; link < ov_streams(file); ++link) {
        const vorbis_info* info = ov_info(file, link);
        if (!info || std::find(checked.begin(), checked.end(), info->codec_setup) == checked.end()) {
            ov_clear(file);
            return OV_EFAULT;
        }
    }
    return 0;
}

}  // namespace TarnokAudio
