// The program's own vorbis_synthesis_headerin, the one function through which a Vorbis header
// reaches libvorbis. The dynamic linker looks up the program's symbols before those of the
// libraries it loads, so vorbisfile calls this one in place of libvorbis's: every header that any
// reading of a file brings to the decoder passes here, whether vorbisfile found it at the start,
// in a later link by bisection, or in a page that it synced to inside another page's body. A setup
// that libvorbis would take but could not decode is refused as a bad header, so the file does not
// open; everything else goes on to libvorbis unchanged.
#include <dlfcn.h>
#include <vorbis/codec.h>

#include <cstring>

#include "engine/audio/vorbis_setup.h"

namespace {

using HeaderReader = int (*)(vorbis_info*, vorbis_comment*, ogg_packet*);

// libvorbis's own function, the next definition behind the program's; null when there is none.
HeaderReader libvorbis_headerin()
{
    static const auto next = reinterpret_cast<HeaderReader>(dlsym(RTLD_NEXT, "vorbis_synthesis_headerin"));
    return next;
}

// As libvorbis tells a setup header: the packet type 5 and "vorbis".
bool is_setup_header(const ogg_packet& packet)
{
    return packet.packet && packet.bytes >= 7 && packet.packet[0] == 5 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

}  // namespace

extern "C" int vorbis_synthesis_headerin(vorbis_info* info, vorbis_comment* comment, ogg_packet* packet)
{
    if (packet && is_setup_header(*packet) && !TarnokAudio::vorbis_setup_is_decodable(packet->packet, packet->bytes))
        return OV_EBADHEADER;
    const HeaderReader next = libvorbis_headerin();
    return next ? next(info, comment, packet) : OV_EFAULT;
}

namespace TarnokAudio {

bool vorbis_headers_are_checked()
{
    static const bool checked =
        libvorbis_headerin() != nullptr &&
        dlsym(RTLD_DEFAULT, "vorbis_synthesis_headerin") == reinterpret_cast<void*>(&vorbis_synthesis_headerin);
    return checked;
}

}  // namespace TarnokAudio
