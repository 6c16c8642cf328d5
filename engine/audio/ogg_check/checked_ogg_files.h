// Which Ogg files the game decodes. Whatever the bytes of a file, decoding them must not end the
// game or stop its ticks, yet libvorbis and vorbisfile can fault, overflow the stack, take
// gigabytes or loop for ever on a hostile file. So before the game decodes a file, a checker
// decodes it as the game will, in a process of its own under limits of time, memory and stack
// (ogg_check_process.h), reading the file where it lies through a descriptor the game opened.
//
// The check runs off the tick: a thread of the game starts the checkers, several at once, and
// watches them. The first request for a verdict waits for it a little, so that a real file,
// checked in a few tens of milliseconds, keeps the order of events it always had: until a second
// after the check started at most, and no longer once the checker has taken more processor time
// than a real file's check takes; all requests together never wait more than half a second at a
// time. After that, and at every later request, the requester is told that the check still runs,
// and asks again later.
//
// A file that passed is what plays: a streamed file is read through the very descriptor the
// checker read, and a sound decoded whole is the samples the checker decoded. A refused file is
// refused for the rest of the run without being read again; a streamed file that passed is not
// checked again while it stays the same file, and the samples of a sound decoded whole are kept a
// few seconds, for the same file registered under other names.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

struct CheckedOgg {
    enum class State {
        passed,
        checking,    // its check has not ended yet: ask again later
        refused,     // for the rest of the run
        unreadable,  // missing or not a file: tried again at the next request
    };
    State state = State::unreadable;
    // Passed: the file as the checker read it (streamed), or the samples it decoded, signed 16-bit
    // and interleaved (decoded whole).
    std::shared_ptr<const OpenFile> file;
    int channels = 0, sample_rate = 0;  // of the samples decoded whole
    // Refused: why, in a line for the file ("Ogg file check: ..."); or a line of its own about the
    // checker, which refuses every Ogg file (to be written once for the run), and no reason.
    std::string reason;
    std::string checker_trouble;
    // What the checker took, when this request was the one told its verdict (benchmarks, tools).
    OggCheckReport report;
};

// The verdict on the Ogg file at the path, to be used so: started now if it is not known, and
// waited for as said above.
CheckedOgg checked_ogg_file(const std::string& path, SoundUse use);
// The same, waiting for the verdict however long the check takes (tests, tools, the fuzzing
// harness).
CheckedOgg checked_ogg_file_awaited(const std::string& path, SoundUse use);
// Starts the check of a file that is to be used later, waiting for nothing.
void start_ogg_check(const std::string& path, SoundUse use);
// Waits until every check started so far has its verdict.
void wait_for_ogg_checks();

}  // namespace TarnokAudio
