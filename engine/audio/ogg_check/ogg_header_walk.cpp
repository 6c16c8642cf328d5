#include "engine/audio/ogg_check/ogg_header_walk.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/audio/sound_decoder.h"
#include "engine/audio/ogg_check/vorbis_identification.h"
#include "engine/audio/ogg_check/vorbis_setup.h"

namespace TarnokAudio {

namespace {

// Streams whose headers have begun and not ended yet. An encoder's file has one at a time, or a
// few side by side (a picture stream beside the sound): more is no file the game should try, and
// each costs memory while it lasts.
constexpr std::size_t max_open_streams = 8;
constexpr int setup_packet = 2;

class HeaderWalk {
public:
    HeaderWalk() { ogg_sync_init(&sync_); }
    ~HeaderWalk()
    {
        for (auto& [serial, stream] : streams_)
            ogg_stream_clear(&stream.state);
        ogg_sync_clear(&sync_);
    }
    HeaderWalk(const HeaderWalk&) = delete;
    HeaderWalk& operator=(const HeaderWalk&) = delete;

    // Takes the next bytes of the file; false once the file is refused.
    bool take(std::string_view bytes)
    {
        char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), buffer);
        ogg_sync_wrote(&sync_, static_cast<long>(bytes.size()));
        ogg_page page;
        while (passes_ && ogg_sync_pageout(&sync_, &page) == 1)
            take_page(page);
        return passes_;
    }

    bool found_vorbis() const { return first_layout_.has_value(); }

private:
    struct Stream {
        ogg_stream_state state{};
        int packets = 0;
    };
    using Streams = std::map<int, Stream>;  // by serial number

    void take_page(ogg_page& page)
    {
        auto stream = streams_.find(ogg_page_serialno(&page));
        if (ogg_page_bos(&page)) {
            if (stream != streams_.end())
                close(stream);
            if (streams_.size() == max_open_streams) {
                passes_ = false;
                return;
            }
            stream = streams_.emplace(ogg_page_serialno(&page), Stream{}).first;
            ogg_stream_init(&stream->second.state, stream->first);
        }
        if (stream == streams_.end() || ogg_stream_pagein(&stream->second.state, &page) != 0)
            return;
        ogg_packet packet;
        for (int got; passes_ && (got = ogg_stream_packetout(&stream->second.state, &packet)) != 0;) {
            if (got == 1 && !take_header(stream->second, packet)) {
                close(stream);
                return;
            }
        }
    }

    // Takes the stream's next header; false when the stream needs no more watching.
    bool take_header(Stream& stream, const ogg_packet& packet)
    {
        const int number = stream.packets++;
        if (number == 0) {
            const auto layout = vorbis_identification_layout(packet.packet, packet.bytes);
            if (!layout)
                return false;  // not a Vorbis stream
            passes_ = is_supported_layout(layout->channels, layout->sample_rate) &&
                      first_layout_.value_or(*layout) == *layout;
            first_layout_ = *layout;
            return true;
        }
        if (number < setup_packet)
            return true;
        passes_ = vorbis_setup_is_decodable(packet.packet, packet.bytes);
        return false;
    }

    void close(Streams::iterator stream)
    {
        ogg_stream_clear(&stream->second.state);
        streams_.erase(stream);
    }

    ogg_sync_state sync_{};
    Streams streams_;  // the streams whose headers have begun and not ended
    std::optional<VorbisLayout> first_layout_;
    bool passes_ = true;
};

}  // namespace

bool ogg_headers_pass(std::string_view bytes)
{
    // In parts, so that the walk holds no second copy of the whole file.
    constexpr std::size_t part = 1 << 16;
    HeaderWalk walk;
    for (std::size_t at = 0; at < bytes.size(); at += part)
        if (!walk.take(bytes.substr(at, part)))
            return false;
    return walk.found_vorbis();
}

}  // namespace TarnokAudio
