// The program's own definition of libvorbis's vorbis_synthesis_headerin, which vorbisfile calls in
// place of libvorbis's (libvorbis_calls.cpp): every header passes the check of its kind on its way
// in.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>

#include "engine/audio/open_file.h"

namespace TarnokAudio {

// True when vorbisfile reaches libvorbis through the program's definition, and it finds
// libvorbis's own behind it. Only then are a file's headers checked as they are read.
bool libvorbis_reached_through_program();

// The file that vorbisfile reads, where it reads next, and how much it has read.
struct VorbisFileSource {
    const OpenFile& file;
    std::uint64_t position = 0;
    std::uint64_t bytes_read = 0;
};

// ov_open_callbacks over the file of the source, which must live as long as the file is open. The
// open is refused (OV_EFAULT) unless the setup of every link passed the setup check on its way
// into libvorbis. When a later link fails, vorbisfile drops the headers of the links before and
// its list of their serial numbers without releasing them; so the game opens only files that the
// checker opened before in its own process (ogg_check/checked_ogg_files.h), which ends with its
// one file.
int open_vorbis_file(VorbisFileSource& source, OggVorbis_File* file);

}  // namespace TarnokAudio
