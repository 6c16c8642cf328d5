// Finds every setup header in an Ogg file. Pages are read as vorbisfile reads them (a page whose
// checksum fails is skipped) and the packets of each logical stream are put together; every
// packet that is a Vorbis setup header is checked, wherever it stands. So no reading of the stream
// structure, however damaged (a second first page, a link that starts again, a lost page), can
// bring a setup to the decoder that was not checked: an audio packet never looks like one.
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "engine/audio/vorbis_setup.h"

namespace TarnokAudio {

namespace {

constexpr long read_size = 1 << 16;

struct PageSync {
    PageSync() { ogg_sync_init(&state); }
    ~PageSync() { ogg_sync_clear(&state); }
    PageSync(const PageSync&) = delete;
    PageSync& operator=(const PageSync&) = delete;
    ogg_sync_state state{};
};

// The packets of one logical stream, from its first page on.
struct PacketStream {
    explicit PacketStream(long serial) { ogg_stream_init(&state, static_cast<int>(serial)); }
    ~PacketStream() { ogg_stream_clear(&state); }
    PacketStream(const PacketStream&) = delete;
    PacketStream& operator=(const PacketStream&) = delete;
    ogg_stream_state state{};
};

bool is_vorbis_setup(const ogg_packet& packet)
{
    return packet.bytes >= 7 && packet.packet[0] == 5 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

// False when a packet that the page completes is a setup header that is not decodable. A lost
// page only leaves a gap: the packets after it are checked all the same.
bool page_setups_decodable(PacketStream& stream)
{
    ogg_packet packet;
    for (int result; (result = ogg_stream_packetout(&stream.state, &packet)) != 0;)
        if (result > 0 && is_vorbis_setup(packet) && !vorbis_setup_is_decodable(packet.packet, packet.bytes))
            return false;
    return true;
}

}  // namespace

bool has_undecodable_vorbis_setup(const std::string& path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    PageSync sync;
    std::map<long, std::unique_ptr<PacketStream>> streams;  // by serial number
    for (;;) {
        ogg_page page;
        const int found = ogg_sync_pageout(&sync.state, &page);
        if (found < 0)
            continue;  // bytes skipped up to the next page
        if (found == 0) {
            char* buffer = ogg_sync_buffer(&sync.state, read_size);
            const std::size_t got = std::fread(buffer, 1, read_size, file.get());
            if (got == 0)
                return false;
            ogg_sync_wrote(&sync.state, static_cast<long>(got));
            continue;
        }
        const long serial = ogg_page_serialno(&page);
        std::unique_ptr<PacketStream>& stream = streams[serial];
        if (!stream)
            stream = std::make_unique<PacketStream>(serial);
        if (ogg_stream_pagein(&stream->state, &page) == 0 && !page_setups_decodable(*stream))
            return true;
    }
}

}  // namespace TarnokAudio
