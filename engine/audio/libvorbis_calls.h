// The program's own definitions of three libvorbis functions, which vorbisfile calls in place of
// libvorbis's (libvorbis_calls.cpp): every header passes the setup check on its way in, and what
// vorbisfile drops when it fails to open a file is released.
#pragma once

#include <vorbis/vorbisfile.h>

#include <string>

namespace TarnokAudio {

// True when vorbisfile reaches libvorbis through the program's definitions, and these find
// libvorbis's own behind them. Only then is a file safe to open.
bool libvorbis_reached_through_program();

// ov_fopen, refused (OV_EFAULT) unless libvorbis is reached through the program's definitions.
// When it fails, what vorbisfile had read of the file's headers and then dropped without
// releasing (the headers of every link before the one that failed) is released.
int open_vorbis_file(const std::string& path, OggVorbis_File* file);

}  // namespace TarnokAudio
