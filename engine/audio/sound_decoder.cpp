/*
 * Picks a decoder by file extension and reports files that cannot be played on standard output. A
 * wav file goes straight to its decoder, while an ogg file must first pass a check that may still
 * be running when create_decoder returns. The result is then null with *check_running true, and
 * the caller has to ask again. prepare_decoder starts such a check ahead of need, and
 * report_arrived_ogg_refusals prints refusals that have come in.
 */
#include "engine/audio/sound_decoder.h"

#include <cctype>
#include <iostream>

#include "engine/audio/decoded_samples.h"
#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_file_report.h"
#include "engine/audio/wav_decoder.h"

namespace TarnokAudio {

namespace {

// Everything after the last "." of the whole path, folders included, lower-cased.
std::string lower_case_extension(const std::string& path)
{
    // "hit.OGG" gives "ogg", a path without a dot counts as "wav", and "a.b/hit" gives "b/hit",
    // for which create_decoder has no decoder.
    auto dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "wav" : path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The decoder of an Ogg file that the check passed; none while its check runs or once it refused.
std::unique_ptr<SoundDecoder> checked_ogg_decoder(CheckedOgg& checked, const std::string& path, SoundUse use)
{
    if (!checked.checker_trouble.empty())
        report_once(std::cout, checked.checker_trouble);
    if (checked.state != CheckedOgg::State::passed)
        return nullptr;
    if (use == SoundUse::decoded_whole) {
        // What plays is what the checker decoded.
        if (checked.file && checked.channels > 0 && checked.sample_rate > 0) {
            // Bytes are halved for 16-bit samples, then divided by the channels: 705600 bytes of
            // stereo are 176400 frames, 4 seconds at 44100 Hz.
            const double frames = static_cast<double>(checked.file->size()) / 2 / checked.channels;
            report_faulty_ogg_file(std::cout, path, checked.fault, frames / checked.sample_rate);
        }
        return std::make_unique<DecodedSamples>(checked.file, checked.channels, checked.sample_rate);
    }
    // A decoder that came with the check's result is handed over as it is; otherwise a new one is
    // built on the file object from the check.
    if (checked.opened)
        return std::move(checked.opened);
    return std::make_unique<OggDecoder>(checked.file, path, checked.fault);
}

// "Could not load sound 'PATH'", and the check's reason on the next line; each once per file.
void report_refused(const std::string& path, const std::string& reason)
{
    report_sound_file(std::cout, "Could not load sound '", path, "'");
    if (!reason.empty())
        report_sound_file(std::cout, "Ogg file check of '", path, "': " + reason);
}

}  // namespace

std::unique_ptr<SoundDecoder> create_decoder(const std::string& path, SoundUse use, bool* check_running)
{
    if (check_running)
        *check_running = false;
    std::unique_ptr<SoundDecoder> decoder;
    // Stays empty for a wav file, so its refusal prints only the first line.
    std::string reason;
    std::string extension = lower_case_extension(path);
    if (extension == "wav") {
        decoder = std::make_unique<WavDecoder>(path);
    } else if (extension == "ogg") {
        // Passing check_running means the caller can deal with a pending check; passing null
        // selects the awaited call.
        CheckedOgg checked = check_running ? checked_ogg_file(path, use) : checked_ogg_file_awaited(path, use);
        if (checked.state == CheckedOgg::State::checking) {
            *check_running = true;
            return nullptr;
        }
        decoder = checked_ogg_decoder(checked, path, use);
        reason = checked.reason;
    } else {
        report_sound_file(std::cout, "No decoder available for ", path);
        return nullptr;
    }
    if (!decoder || !decoder->is_valid()) {
        report_refused(path, reason);
        return nullptr;
    }
    return decoder;
}

void report_arrived_ogg_refusals()
{
    for (const ArrivedOggRefusal& refusal : take_arrived_ogg_refusals()) {
        // Trouble with the checker and a refused path are reported independently, as an entry may
        // lack either one.
        if (!refusal.checker_trouble.empty())
            report_once(std::cout, refusal.checker_trouble);
        if (!refusal.path.empty())
            report_refused(refusal.path, refusal.reason);
    }
}

void prepare_decoder(const std::string& path, SoundUse use)
{
    if (lower_case_extension(path) == "ogg")
        start_ogg_check(path, use);
}

}  // namespace TarnokAudio
