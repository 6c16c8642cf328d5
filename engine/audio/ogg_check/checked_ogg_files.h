// Which Ogg files the game decodes. Whatever the bytes of a file, decoding them must not end the
// game or stop its ticks, yet libvorbis and vorbisfile can fault, overflow the stack, take
// gigabytes or loop for ever on a hostile file. So before the game decodes a file's bytes, they
// are checked: first their headers (ogg_header_walk.h), then a decoding of them as the game will
// decode them, in a process of its own under limits of time, memory and stack
// (ogg_check_process.h). The game then decodes the same bytes, held in memory, so what it plays is
// what was tried. A refused file is refused for the rest of the run without being read again;
// bytes that passed are not checked again.
#pragma once

#include <memory>
#include <string>

namespace TarnokAudio {

// The bytes of the Ogg file at the path, when the game may decode them; null when the file cannot
// be read or is refused. When the checker cannot be started, or libvorbis is not reached through
// the program's own functions (so headers are not checked as vorbisfile reads them), one line
// says so for the run and every Ogg file is refused.
std::shared_ptr<const std::string> checked_ogg_file(const std::string& path);

// The check of bytes that come from no file: true when the game may decode them.
bool ogg_bytes_pass_check(const std::string& bytes);

}  // namespace TarnokAudio
