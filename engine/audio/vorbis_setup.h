// The setup headers of Vorbis streams, read only as far as they decide whether libvorbis can
// decode the stream. libvorbis accepts some damaged setups that make its decoding fault: a residue
// whose books have no dimensions divides by zero on the first audio packet, which ends the
// process. Such files are refused before vorbisfile opens them.
#pragma once

#include <string>

namespace TarnokAudio {

// True when the setup packet (a stream's third header: "\x05vorbis" and what follows) describes
// books, floors and residues that the decoder can take. A packet that is cut short or otherwise
// not understood gives false too: libvorbis refuses it as well.
bool vorbis_setup_is_decodable(const unsigned char* packet, long bytes);

// True when a setup header anywhere in the file (every link of a chained file counts) is not
// decodable. A file that cannot be read, or holds no Vorbis stream, has none.
bool has_undecodable_vorbis_setup(const std::string& path);

}  // namespace TarnokAudio
