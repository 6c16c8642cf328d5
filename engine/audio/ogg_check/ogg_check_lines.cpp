/*
 * Turns the report of a finished check into text for the player, working only from the report and
 * compile-time limits and keeping no state. The verdict picks the wording, and the reasons given
 * for a file are used again, in brackets, when the checker turns down the file known to be good.
 * An empty string means that there is nothing to say, so a caller has to choose the function that
 * suits the verdict.
 */
#include "engine/audio/ogg_check/ogg_check_lines.h"

#include "engine/audio/ogg_check/vorbis_setup.h"

namespace TarnokAudio {

namespace {

// The leading space belongs to the result, so callers append it directly; an empty detail adds
// nothing, not an empty pair of brackets.
std::string in_brackets(const std::string& detail)
{
    return detail.empty() ? "" : " (" + detail + ")";
}

std::string processor_time_words(const OggCheckReport& report)
{
    // The allowance comes from the report because it is worked out anew from the file's work as
    // the checker's messages arrive.
    return "more than " + std::to_string(report.time_allowed.count()) + " ms of processor time";
}

std::string memory_words()
{
    // The shift by 20 divides by 1048576 and drops the remainder: 67108864 bytes would read as 64
    // MB.
    return "more than " + std::to_string(checker_memory_bytes >> 20) + " MB";
}

std::string walk_reason(OggWalkVerdict walk)
{
    switch (walk) {
    case OggWalkVerdict::no_vorbis_stream:
        return "the file holds no Ogg Vorbis sound";
    case OggWalkVerdict::unplayable_layout:
        return "the game does not play its number of channels or its sample rate";
    case OggWalkVerdict::mixed_layouts:
        return "the sounds chained in it differ in channels or sample rate";
    case OggWalkVerdict::too_many_streams:
        return "it holds more sounds side by side than any encoder writes";
    case OggWalkVerdict::setup_not_decodable:
        return "the file is damaged: its Vorbis setup cannot be read";
    case OggWalkVerdict::setup_out_of_bounds:
        return "its Vorbis setup is too large to decode (a codebook of more than " +
               std::to_string(max_codebook_entries) + " entries, or more than " +
               std::to_string(max_setup_codebook_entries) + " entries in all)";
    // No default label, so a compiler that warns about unhandled enumerators can point out a new
    // verdict that lacks its words.
    case OggWalkVerdict::passes:
        break;
    }
    return {};
}

// What the checker did with the file known to be good, when it did not pass it.
std::string on_the_known_good_file(const OggCheckReport& report)
{
    const std::string known_good = " on a file known to be good";
    switch (report.verdict) {
    case OggCheckVerdict::failed:
        return report.how_it_ended + known_good + in_brackets(report.what_shows_it);
    case OggCheckVerdict::out_of_time:
        return "took too long" + known_good + in_brackets(processor_time_words(report));
    case OggCheckVerdict::out_of_memory:
        return "took too much memory" + known_good + in_brackets(memory_words());
    case OggCheckVerdict::not_started:
        // The program never ran here, so the known good file is left out: "cannot be started (No
        // such file or directory)".
        return report.how_it_ended + in_brackets(report.what_shows_it);
    case OggCheckVerdict::refused:
    case OggCheckVerdict::refused_by_walk:
    case OggCheckVerdict::too_large:
        return "refuses a file known to be good" + in_brackets(refusal_reason(report));
    // These give an empty string, which would leave a gap in broken_checker_line; for a killed,
    // unanswering or not yet started checker, checker_trouble_line has the words.
    case OggCheckVerdict::passed:
    case OggCheckVerdict::killed:
    case OggCheckVerdict::no_answer:
    case OggCheckVerdict::not_started_yet:
        break;
    }
    return {};
}

}  // namespace

std::string refusal_reason(const OggCheckReport& report)
{
    switch (report.verdict) {
    case OggCheckVerdict::refused:
        return "the file is damaged: its sound cannot be decoded";
    case OggCheckVerdict::refused_by_walk:
        // The walk's own verdict is read only in this case; it stays at passes unless the exit
        // status named a walk refusal.
        return walk_reason(report.walk);
    case OggCheckVerdict::too_large:
        return "it is too long to be held in memory (more than " + std::to_string(max_bytes_decoded_whole >> 20) +
               " MB of decoded sound)";
    case OggCheckVerdict::failed:
        // With "crashed" and "signal 11, SIGSEGV" this reads "the checker crashed on it (signal
        // 11, SIGSEGV)".
        return "the checker " + report.how_it_ended + " on it" + in_brackets(report.what_shows_it);
    case OggCheckVerdict::out_of_time:
        return "decoding it takes too long" + in_brackets(processor_time_words(report));
    case OggCheckVerdict::out_of_memory:
        return "decoding it takes too much memory" + in_brackets(memory_words());
    case OggCheckVerdict::passed:
    case OggCheckVerdict::killed:
    case OggCheckVerdict::no_answer:
    case OggCheckVerdict::not_started:
    case OggCheckVerdict::not_started_yet:
        break;
    }
    return {};
}

std::string broken_checker_line(const std::string& program, const OggCheckReport& report)
{
    return "The Ogg file checker " + program + " " + on_the_known_good_file(report) + ": Ogg files stay silent";
}

std::string checker_trouble_line(const std::string& program, const OggCheckReport& report)
{
    // Relies on how_it_ended being filled in, as it is for killed, no_answer and not_started_yet;
    // a report that ran out of time or memory leaves it empty.
    return "The Ogg file checker " + program + " " + report.how_it_ended + in_brackets(report.what_shows_it) +
           ": its check is made again later";
}

std::string libvorbis_reached_around_line()
{
    return "libvorbis is reached around the game's checks of Vorbis headers: Ogg files stay silent";
}

}  // namespace TarnokAudio
