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
// and asks again later. A refusal that comes after that is named when it comes, once it is taken
// (take_arrived_ogg_refusals), whether or not the file is asked for again.
//
// One rule says what counts against a file: its verdict comes only from a working checker, one
// that has passed a file known to be good; everything else is tried again later. Each checker
// program is tried on that file before it checks any other. A checker killed or stopped from
// outside, or one that does not answer, says nothing of the file: that is named once, and the file
// is checked again when it is next asked for (no sooner than a second after, one check of it at a
// time). A checker that cannot be started (its program is missing, or no program), or that gives
// the known-good file anything but a pass (a crash, out of time, out of memory), is broken: it is
// named once, and every Ogg file stays silent. When the game ends, the checkers still running are killed, not waited for.
//
// A file that passed is what plays: a streamed file is read through the very descriptor the
// checker read, and a sound decoded whole is the samples the checker decoded. A streamed file
// whose opening is more work than a tick may take (many links, huge setups: no encoder writes
// such a file) is opened off the tick, and is not ready until it is. A refused file is refused for
// the rest of the run without being read again; a file that passed is not checked again while it
// stays the same file, and the samples of the sounds decoded whole are kept, up to a bound, for
// the same file registered under other names.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

struct CheckedOgg {
    enum class State {
        passed,
        checking,    // its check, or the opening of the file that passed, has not ended yet: ask again later
        refused,     // for the rest of the run
        unreadable,  // missing or not a file: tried again at the next request
    };
    State state = State::unreadable;
    // Passed: the file as the checker read it (streamed), or the samples it decoded, signed 16-bit
    // and interleaved (decoded whole).
    std::shared_ptr<const OpenFile> file;
    int channels = 0, sample_rate = 0;  // of the samples decoded whole
    // Passed, streamed, and opened off the tick: the decoder, ready to play.
    std::unique_ptr<SoundDecoder> opened;
    // Passed: what cuts its sound, which plays as far as it decodes.
    OggFileFault fault = OggFileFault::none;
    // Refused: why, in words for the line that names the file (refusal_reason); or, when no working
    // checker can check it, a line of its own about the checker (to be written once for the run),
    // and no reason.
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
// Starts the check of a file that a sound of the game is to use later, waiting for nothing.
void start_ogg_check(const std::string& path, SoundUse use);
// Checks the files, several at once, and waits until each has its verdict however long that
// takes, checking again what the checker's trouble left without one, so that the game finds them
// known when it asks (tests, tools).
void await_ogg_verdicts(const std::vector<std::pair<std::string, SoundUse>>& files);
// Waits until no check is waiting, running or held, and every file opened off the tick is open.
void wait_for_ogg_checks();

// What came of the checks since the game asked, to be named: a refusal of a file the game asked
// for (the path it asked for, and the reason, or the line about a checker that cannot check it), or
// a line about the checker alone (no path).
struct ArrivedOggRefusal {
    std::string path;
    std::string reason;
    std::string checker_trouble;
};
// What came since the last call.
std::vector<ArrivedOggRefusal> take_arrived_ogg_refusals();

// What the game waited for from its checks, counted since the program started. A tick waits for a
// verdict within its allowance only, never for a file being opened off the tick, and the game's end
// never waits for a checker: in a game that keeps to that, all three stay 0. A thread that waits
// takes no processor time: these show a tick that waited, where its processor time cannot.
struct OggCheckWaits {
    // The game's requests whose wait for a verdict held them for longer than twice the most that
    // all requests together may wait at a time: the allowance, and as much again to be woken and
    // take the lock back on a busy machine.
    int verdicts = 0;
    // The game's requests given a decoder whose opening ended while they were under way.
    int openings = 0;
    // Checkers waited for until they had ended (ogg_check_process.h).
    int checkers = 0;

    bool operator==(const OggCheckWaits&) const = default;
};
OggCheckWaits ogg_check_waits();

}  // namespace TarnokAudio
