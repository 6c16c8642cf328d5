// The Ogg file checker's own trouble, made on purpose: a checker program that runs the real one,
// but first ends or stops itself at its first checks of the file that a test plays, or of the file
// known to be good; and the troubles that the tests play through, with the line that names each.
#pragma once

#include <ostream>
#include <string>

#include "engine/audio/ogg_check/ogg_check_process.h"

struct CheckerTroubleCase {
    const char* what;
    bool on_the_known_good_file;  // else on the file that the test plays
    int times;
    const char* trouble;  // what the checker does to itself
    const char* named;    // what the line about the checker says it did
};

inline void PrintTo(const CheckerTroubleCase& c, std::ostream* out)
{
    *out << c.what;
}

inline const CheckerTroubleCase checker_trouble_cases[] = {
    {"killed at its first check of the file", false, 1, "kill -KILL $$", "was killed (signal 9, SIGKILL)"},
    {"killed at its first two checks of the file", false, 2, "kill -KILL $$", "was killed (signal 9, SIGKILL)"},
    {"stopped at its first check of the file known to be good", true, 1, "kill -STOP $$",
     "was stopped (it made no progress for 5 s)"},
};

// The body of a shell script that runs the real checker, but first does the trouble at its first
// checks of the file that the test plays (the file that the checker reads, descriptor 0, is that
// file), or at its first checks at all, which are of the file known to be good (each checker
// program is tried on it before it checks any other, and again after its trouble), as many times
// as the trouble says: each noted as a line of the marker file. All of it is the shell's own work,
// in the process the game started, which the real checker then takes over.
inline std::string troubled_checker(const CheckerTroubleCase& c, const std::string& played_file,
                                    const std::string& marker)
{
    const std::string at_this_check =
        c.on_the_known_good_file ? std::string("true") : "[ /proc/self/fd/0 -ef '" + played_file + "' ]";
    return "troubles=0\n"
           "if [ -f '" + marker + "' ]; then while read -r line; do troubles=$((troubles + 1)); done < '" + marker +
           "'; fi\n"
           "if " + at_this_check + " && [ $troubles -lt " + std::to_string(c.times) + " ]; then echo >> '" + marker +
           "'; " + c.trouble + "; fi\n"
           "exec '" + TarnokAudio::ogg_checker_program() + "' \"$@\"";
}
