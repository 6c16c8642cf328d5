// The lines that a player reads of the Ogg file check, worded alike: why a file is refused, and
// what is wrong with the checker itself. Each says what happened in a player's words, then, in
// brackets, what shows it.
#pragma once

#include <string>

#include "engine/audio/ogg_check/ogg_check_process.h"

namespace TarnokAudio {

// Why a working checker refused the file, for the line "Ogg file check of 'PATH': REASON" ("the
// file is damaged: its Vorbis setup cannot be read"); empty when it passed or said nothing of the
// file (the checker's own trouble).
std::string refusal_reason(const OggCheckReport& report);

// A checker that cannot be started, or that does not pass the file known to be good: "The Ogg file
// checker PROGRAM crashed on a file known to be good (signal 11, SIGSEGV): Ogg files stay silent".
std::string broken_checker_line(const std::string& program, const OggCheckReport& report);

// A checker ended from outside, one that does not answer, or one that could not be started for a
// file after it passed the file known to be good: "The Ogg file checker PROGRAM was killed (signal
// 9, SIGKILL): its check is made again later".
std::string checker_trouble_line(const std::string& program, const OggCheckReport& report);

// The game's checks of Vorbis headers are not where vorbisfile reaches libvorbis.
std::string libvorbis_reached_around_line();

}  // namespace TarnokAudio
