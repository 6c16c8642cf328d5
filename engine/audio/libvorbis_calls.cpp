// The dynamic linker looks up the program's symbols before those of the libraries it loads, so
// vorbisfile calls the three functions defined here in place of libvorbis's, which they call in
// turn:
// - vorbis_synthesis_headerin, the one way a header reaches libvorbis. Every header that any
//   reading of a file brings to the decoder passes here: the first link's, a later link's that
//   vorbisfile found by bisection, one in a page that it synced to inside another page's body. A
//   setup that libvorbis would take but could not decode is refused as a bad header, so the file
//   does not open.
// - vorbis_info_clear and vorbis_comment_clear, which release a link's headers. vorbisfile loses
//   the headers of the links it has read so far when a later link fails while it opens a file;
//   the game tries a file that does not play again every tick. So while open_vorbis_file runs,
//   the headers taken and released are noted, and after a failed open those left are released.
#include "engine/audio/libvorbis_calls.h"

#include <dlfcn.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/audio/vorbis_setup.h"

namespace {

// libvorbis's own functions, the next definitions behind the program's; null where there is none.
struct Libvorbis {
    int (*headerin)(vorbis_info*, vorbis_comment*, ogg_packet*);
    void (*info_clear)(vorbis_info*);
    void (*comment_clear)(vorbis_comment*);
};

template <class Function>
Function next_definition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const Libvorbis& libvorbis()
{
    static const Libvorbis functions{
        next_definition<decltype(Libvorbis::headerin)>("vorbis_synthesis_headerin"),
        next_definition<decltype(Libvorbis::info_clear)>("vorbis_info_clear"),
        next_definition<decltype(Libvorbis::comment_clear)>("vorbis_comment_clear"),
    };
    return functions;
}

// The headers that libvorbis holds for an open in progress and nobody has released yet: of each
// stream information its codec setup (all that releasing it needs), and each comment whole.
struct HeldHeaders {
    std::vector<void*> setups;
    std::vector<vorbis_comment> comments;
};

// Set on the thread that opens a file, while it does.
thread_local HeldHeaders* opening = nullptr;

void remember_setup(void* setup)
{
    if (setup && std::find(opening->setups.begin(), opening->setups.end(), setup) == opening->setups.end())
        opening->setups.push_back(setup);
}

void forget_setup(void* setup)
{
    if (setup)
        std::erase(opening->setups, setup);
}

// As libvorbis tells a header's type: the first byte, then "vorbis".
int header_type(const ogg_packet& packet)
{
    const bool vorbis = packet.packet && packet.bytes >= 7 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
    return vorbis ? packet.packet[0] : -1;
}

constexpr int comment_header = 3;
constexpr int setup_header = 5;

}  // namespace

extern "C" int vorbis_synthesis_headerin(vorbis_info* info, vorbis_comment* comment, ogg_packet* packet)
{
    const int type = packet ? header_type(*packet) : -1;
    void* const setup = info ? info->codec_setup : nullptr;
    if (opening)
        remember_setup(setup);
    if (type == setup_header && !TarnokAudio::vorbis_setup_is_decodable(packet->packet, packet->bytes))
        return OV_EBADHEADER;
    if (!libvorbis().headerin)
        return OV_EFAULT;
    const int result = libvorbis().headerin(info, comment, packet);
    if (opening) {
        // A header that libvorbis refuses may release the stream information on the spot.
        if (info && info->codec_setup != setup)
            forget_setup(setup);
        if (result == 0 && type == comment_header)
            opening->comments.push_back(*comment);
    }
    return result;
}

extern "C" void vorbis_info_clear(vorbis_info* info)
{
    if (opening && info)
        forget_setup(info->codec_setup);
    if (libvorbis().info_clear)
        libvorbis().info_clear(info);
}

extern "C" void vorbis_comment_clear(vorbis_comment* comment)
{
    if (opening && comment && comment->vendor)
        std::erase_if(opening->comments, [&](const vorbis_comment& held) { return held.vendor == comment->vendor; });
    if (libvorbis().comment_clear)
        libvorbis().comment_clear(comment);
}

namespace TarnokAudio {

bool libvorbis_reached_through_program()
{
    static const bool passing = [] {
        const Libvorbis& next = libvorbis();
        auto program_defines = [](const char* name, void* ours) { return dlsym(RTLD_DEFAULT, name) == ours; };
        return next.headerin && next.info_clear && next.comment_clear &&
               program_defines("vorbis_synthesis_headerin", reinterpret_cast<void*>(&vorbis_synthesis_headerin)) &&
               program_defines("vorbis_info_clear", reinterpret_cast<void*>(&vorbis_info_clear)) &&
               program_defines("vorbis_comment_clear", reinterpret_cast<void*>(&vorbis_comment_clear));
    }();
    return passing;
}

int open_vorbis_file(const std::string& path, OggVorbis_File* file)
{
    // Were the setup check not the one vorbisfile calls, a damaged setup could end the process:
    // then no file opens.
    if (!libvorbis_reached_through_program())
        return OV_EFAULT;
    HeldHeaders held;
    opening = &held;
    const int result = ov_fopen(path.c_str(), file);
    opening = nullptr;
    if (result == 0)
        return 0;  // every header held belongs to the open file now
    for (void* setup : held.setups) {
        vorbis_info dropped{};
        dropped.codec_setup = setup;
        libvorbis().info_clear(&dropped);
    }
    for (vorbis_comment& dropped : held.comments)
        libvorbis().comment_clear(&dropped);
    return result;
}

}  // namespace TarnokAudio
