// The first check of an Ogg file, made inside the checker before anything decodes it: a walk over
// its pages from the first byte to the last, as they follow each other, that reads the headers of
// every Vorbis stream. Cheap, and early: it refuses most hostile files before vorbisfile sees
// them, and it counts the work that the file asks of the decoder, which sets the checker's time.
// It cannot see every header that vorbisfile may find (one in a page that starts inside another
// page's body); the same checks, made where headers enter libvorbis (libvorbis_calls.cpp), catch
// those. It also finds what of the sound of a file that plays does not play: a page of a Vorbis
// stream that the file breaks off inside (a copy stopped early), one that is lost (it does not
// read, or is missing from the sequence), or the page that ends a stream placed short of the page
// before it, which cuts the stream's last sound. A stream that merely lacks its end mark, or that
// the file ends between two whole pages, plays every page there is: nothing of it is lost.
#pragma once

#include <ogg/ogg.h>

#include <map>
#include <optional>
#include <string_view>

#include "engine/audio/ogg_check/vorbis_identification.h"
#include "engine/audio/sound_file_report.h"

namespace TarnokAudio {

enum class OggWalkVerdict {
    passes,
    no_vorbis_stream,
    unplayable_layout,    // channels or a rate that the game does not play
    mixed_layouts,        // a stream of other channels or another rate than the first
    too_many_streams,     // more streams at once than any encoder writes
    setup_out_of_bounds,  // codebooks beyond the setup check's bounds (vorbis_setup.h)
    setup_not_decodable,
};

// What the walk found: its verdict, the work that the file asks of a decoder, and what cuts its
// sound.
struct OggWalk {
    OggWalkVerdict verdict = OggWalkVerdict::no_vorbis_stream;
    int links = 0;                   // Vorbis streams, one after another (a chained file) or side by side
    long long codebook_entries = 0;  // of all their setups
    OggFileFault fault = OggFileFault::none;  // what of its sound does not play
};

class OggHeaderWalk {
public:
    OggHeaderWalk();
    ~OggHeaderWalk();
    OggHeaderWalk(const OggHeaderWalk&) = delete;
    OggHeaderWalk& operator=(const OggHeaderWalk&) = delete;

    // Takes the next bytes of the file; false once the file is refused.
    bool take(std::string_view bytes);
    // The verdict on the bytes taken so far, as the whole file.
    OggWalk result() const;

private:
    struct Stream {
        ogg_stream_state state{};
        int packets = 0;
    };
    using Streams = std::map<int, Stream>;  // by serial number

    // A Vorbis stream begun and not ended yet, as its pages came so far.
    struct Sound {
        ogg_int64_t position = 0;        // of its last page that gave one
        long packets = 1;                // that ended on its pages: its identification header, on its first page
        long next_page = 0;              // the sequence number that its next page carries
        bool page_lost_after = false;    // a page that did not read came after its last page
        bool packet_unfinished = false;  // its last page ends inside a packet
    };
    using Sounds = std::map<int, Sound>;  // by serial number

    void take_page(ogg_page& page);
    bool take_header(Stream& stream, const ogg_packet& packet, const ogg_page& page);
    void close(Streams::iterator stream);
    void follow_sound(const ogg_page& page);
    void end_unmarked(Sounds::iterator sound);
    bool page_begins_unread() const;

    ogg_sync_state sync_{};
    Streams streams_;  // the streams whose headers have begun and not ended
    Sounds unended_;
    bool damaged_ = false;  // a page of sound lost, or a stream's last sound cut by its position
    bool cut_ = false;      // a stream ended without its mark inside a packet
    std::optional<VorbisLayout> first_layout_;
    OggWalk walk_;
    bool refused_ = false;
};

// The walk over bytes held whole (tests).
OggWalk walk_ogg_headers(std::string_view bytes);

}  // namespace TarnokAudio
