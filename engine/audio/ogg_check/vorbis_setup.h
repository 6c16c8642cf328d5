// The setup headers of Vorbis streams, read only as far as they decide whether libvorbis can
// decode the stream. libvorbis accepts some damaged setups that make its decoding fault: a residue
// whose books have no dimensions divides by zero on the first audio packet, which ends the
// process. Such setups are refused before a file is tried (ogg_header_walk.cpp) and where they
// enter libvorbis (libvorbis_calls.cpp).
#pragma once

namespace TarnokAudio {

// What a setup may ask of the decoder's set-up. libvorbis builds the decoding tables of every book
// when decoding starts, on the stack (about twelve bytes an entry) and in memory: a million entries
// in one book overflow the game's stack, a hundred million in all take a gigabyte and tens of
// seconds. Encoders write books of at most 6,561 entries, 11,813 in a whole setup. A book within
// the bound decodes on the Ogg file checker's stack (ogg_check_process.h).
constexpr long max_codebook_entries = 1L << 15;
constexpr long long max_setup_codebook_entries = 1LL << 18;

enum class SetupCheck {
    decodable,
    out_of_bounds,  // books beyond the bounds above
    not_decodable,  // damaged, cut short or otherwise not understood: libvorbis refuses it as well
};

struct SetupVerdict {
    SetupCheck check = SetupCheck::not_decodable;
    long long codebook_entries = 0;  // of all its books: what building their decoding tables costs
};

// Whether the setup packet (a stream's third header: "\x05vorbis" and what follows) describes
// books, floors and residues that the decoder can take, within the bounds above.
SetupVerdict check_vorbis_setup(const unsigned char* packet, long bytes);

inline bool vorbis_setup_is_decodable(const unsigned char* packet, long bytes)
{
    return check_vorbis_setup(packet, bytes).check == SetupCheck::decodable;
}

}  // namespace TarnokAudio
