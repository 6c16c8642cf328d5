#include "engine/audio/ogg_check/ogg_header_walk.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/ogg_check/vorbis_setup.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

namespace {

// Streams whose headers have begun and not ended yet. An encoder's file has one at a time, or a
// few side by side (a picture stream beside the sound): more is no file the game should try, and
// each costs memory while it lasts.
constexpr std::size_t max_open_streams = 8;
constexpr int setup_packet = 2;

}  // namespace

OggHeaderWalk::OggHeaderWalk()
{
    ogg_sync_init(&sync_);
}

OggHeaderWalk::~OggHeaderWalk()
{
    for (auto& [serial, stream] : streams_)
        ogg_stream_clear(&stream.state);
    ogg_sync_clear(&sync_);
}

bool OggHeaderWalk::take(std::string_view bytes)
{
    char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync_, static_cast<long>(bytes.size()));
    ogg_page page;
    while (!refused_) {
        const bool page_begun = page_begins_unread();
        const int got = ogg_sync_pageout(&sync_, &page);
        if (got == 0)
            break;
        if (got > 0) {
            take_page(page);
        } else if (page_begun) {
            // A page that does not read. Whether it was a page of a stream of sound shows when that
            // stream's next page comes: out of sequence, or never.
            for (auto& [serial, sound] : unended_)
                sound.page_lost_after = true;
        }
    }
    return !refused_;
}

OggWalk OggHeaderWalk::result() const
{
    OggWalk walk = walk_;
    if (!refused_)
        walk.verdict = first_layout_ ? OggWalkVerdict::passes : OggWalkVerdict::no_vorbis_stream;
    bool page_lost = damaged_;
    bool broken_off = cut_;
    for (const auto& [serial, sound] : unended_) {
        page_lost = page_lost || sound.page_lost_after;
        broken_off = broken_off || sound.packet_unfinished;
    }
    // The file ends inside a page while a stream of sound goes on.
    broken_off = broken_off || (!unended_.empty() && page_begins_unread());
    if (page_lost)
        walk.fault = OggFileFault::damaged;
    else if (broken_off)
        walk.fault = OggFileFault::cut_short;
    return walk;
}

// Whether the bytes not yet made into a page start as a page does ("OggS", as much of it as there
// is): bytes that make no page and do not, lie between pages and were never one.
bool OggHeaderWalk::page_begins_unread() const
{
    constexpr std::string_view capture = "OggS";
    const long unread = sync_.fill - sync_.returned;
    if (unread <= 0)
        return false;
    const auto compared = std::min(static_cast<std::size_t>(unread), capture.size());
    return std::memcmp(sync_.data + sync_.returned, capture.data(), compared) == 0;
}

void OggHeaderWalk::take_page(ogg_page& page)
{
    follow_sound(page);
    auto stream = streams_.find(ogg_page_serialno(&page));
    if (ogg_page_bos(&page)) {
        if (stream != streams_.end())
            close(stream);
        if (streams_.size() == max_open_streams) {
            walk_.verdict = OggWalkVerdict::too_many_streams;
            refused_ = true;
            return;
        }
        stream = streams_.emplace(ogg_page_serialno(&page), Stream{}).first;
        ogg_stream_init(&stream->second.state, stream->first);
    }
    if (stream == streams_.end() || ogg_stream_pagein(&stream->second.state, &page) != 0)
        return;
    ogg_packet packet;
    for (int got; !refused_ && (got = ogg_stream_packetout(&stream->second.state, &packet)) != 0;) {
        if (got == 1 && !take_header(stream->second, packet, page)) {
            close(stream);
            return;
        }
    }
}

// Takes the stream's next header, which ended on the page; false when the stream needs no more
// watching.
bool OggHeaderWalk::take_header(Stream& stream, const ogg_packet& packet, const ogg_page& page)
{
    const int number = stream.packets++;
    if (number == 0) {
        const auto layout = vorbis_identification_layout(packet.packet, packet.bytes);
        if (!layout)
            return false;  // not a Vorbis stream
        ++walk_.links;
        // Followed from its next page on: no encoder writes more streams at once than that bound.
        if (unended_.size() == max_open_streams)
            unended_.erase(unended_.begin());
        unended_[stream.state.serialno] = Sound{.next_page = ogg_page_pageno(&page) + 1};
        if (!is_supported_layout(layout->channels, layout->sample_rate))
            walk_.verdict = OggWalkVerdict::unplayable_layout;
        else if (first_layout_.value_or(*layout) != *layout)
            walk_.verdict = OggWalkVerdict::mixed_layouts;
        refused_ = walk_.verdict == OggWalkVerdict::unplayable_layout || walk_.verdict == OggWalkVerdict::mixed_layouts;
        first_layout_ = *layout;
        return true;
    }
    if (number < setup_packet)
        return true;
    const SetupVerdict setup = check_vorbis_setup(packet.packet, packet.bytes);
    walk_.codebook_entries += setup.codebook_entries;
    if (setup.check != SetupCheck::decodable) {
        walk_.verdict = setup.check == SetupCheck::out_of_bounds ? OggWalkVerdict::setup_out_of_bounds
                                                                 : OggWalkVerdict::setup_not_decodable;
        refused_ = true;
    }
    return false;
}

// A page of a Vorbis stream carries its sequence number: one that does not follow the page before
// means a page between was lost, and the decoder meets a hole there. The position of a page counts
// the stream's samples up to the last packet that ends on it. Every packet of sound but the first
// adds samples, at least 32: so the position grows from page to page, and once such a packet ends
// on a page, the page's position is past the one before. The decoder cuts a stream's last sound to
// the position of the page that carries the end mark: placed short of the page before, or not past
// it, that page cuts sound of the stream that is there. Elsewhere a wrong position cuts nothing of
// what plays from the start.
void OggHeaderWalk::follow_sound(const ogg_page& page)
{
    constexpr long headers = 3;
    const auto stream = unended_.find(ogg_page_serialno(&page));
    if (stream == unended_.end())
        return;
    if (ogg_page_bos(&page)) {
        // A new stream under the same number: the one before ended without its mark.
        end_unmarked(stream);
        return;
    }
    Sound& sound = stream->second;
    damaged_ = damaged_ || ogg_page_pageno(&page) != sound.next_page;
    sound.next_page = ogg_page_pageno(&page) + 1;
    sound.page_lost_after = false;
    if (const int segments = page.header[26]; segments > 0)
        sound.packet_unfinished = page.header[27 + segments - 1] == 255;
    const int ended_here = ogg_page_packets(&page);
    sound.packets += ended_here;
    const ogg_int64_t position = ogg_page_granulepos(&page);
    if (position != -1) {
        const bool adds_samples = ended_here > 0 && sound.packets > headers + 1;
        if (ogg_page_eos(&page))
            damaged_ = damaged_ || position < sound.position || (adds_samples && position == sound.position);
        sound.position = position;
    }
    if (ogg_page_eos(&page))
        unended_.erase(stream);
}

// A stream that ended without its end mark: what was found of it stays found.
void OggHeaderWalk::end_unmarked(Sounds::iterator sound)
{
    damaged_ = damaged_ || sound->second.page_lost_after;
    cut_ = cut_ || sound->second.packet_unfinished;
    unended_.erase(sound);
}

void OggHeaderWalk::close(Streams::iterator stream)
{
    ogg_stream_clear(&stream->second.state);
    streams_.erase(stream);
}

OggWalk walk_ogg_headers(std::string_view bytes)
{
    // In parts, as the checker reads a file.
    constexpr std::size_t part = 1 << 16;
    OggHeaderWalk walk;
    for (std::size_t at = 0; at < bytes.size(); at += part)
        if (!walk.take(bytes.substr(at, part)))
            break;
    return walk.result();
}

}  // namespace TarnokAudio
