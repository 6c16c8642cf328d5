// The lines that name a sound file: one that cannot be loaded, or one that is cut short or damaged
// so that only part of its sound plays. A sound is opened again at every play when it is streamed, and
// the game makes a music track anew every tick while its file does not play, so each line is
// written once per file for the whole run.
#pragma once

#include <ostream>
#include <string>

namespace TarnokAudio {

// The file a path reaches: paths that reach one file from the working folder give one key.
std::string sound_file_key(const std::string& path);

// True the first time it is asked of this report and the file that the path reaches.
bool first_report_of(const std::string& report, const std::string& path);

// Writes before + path + after as one line, unless the same line was written before for the same
// file (paths that reach one file from the working folder count as one).
void report_sound_file(std::ostream& out, const std::string& before, const std::string& path,
                       const std::string& after = "");
// Writes the line unless it was written before.
void report_once(std::ostream& out, const std::string& line);

// What is wrong with an Ogg file whose sound still plays, though not all of it.
enum class OggFileFault {
    none,
    cut_short,  // it ends inside a page or a packet of its sound
    damaged,    // a page of its sound is lost, or the page that ends it cuts its last sound
};

// "KIND file 'PATH' is FAULT: 2.31 s of it play", for a file of which something does not play: the
// seconds that do, from its start, rounded to hundredths. Once per file, whatever the figure.
void report_file_that_plays_in_part(std::ostream& out, const std::string& kind, const std::string& path,
                                    const std::string& fault, double seconds_that_play);
// "Ogg file 'PATH' is cut short: ..." (or "is damaged"), as above; nothing for a file without a
// fault.
void report_faulty_ogg_file(std::ostream& out, const std::string& path, OggFileFault fault, double seconds_that_play);

}  // namespace TarnokAudio
