// The first check of an Ogg file, made on its bytes before anything decodes them: a walk over its
// pages from the first byte to the last, as they follow each other, that reads the headers of
// every Vorbis stream. Cheap, and early: it refuses most hostile files before a checker process is
// started. It cannot see every header that vorbisfile may find (one in a page that starts inside
// another page's body); the same checks, made where headers enter libvorbis (libvorbis_calls.cpp),
// catch those.
#pragma once

#include <string_view>

namespace TarnokAudio {

// True when the bytes hold a Vorbis stream, every Vorbis stream has the first one's channels and
// rate, which the game plays, and every setup header found is decodable within the setup check's
// bounds (vorbis_setup.h).
bool ogg_headers_pass(std::string_view bytes);

}  // namespace TarnokAudio
