#include "engine/audio/sound_decoder.h"

#include <cctype>
#include <iostream>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/sound_file_report.h"
#include "engine/audio/wav_decoder.h"

namespace TarnokAudio {

namespace {

// Everything after the last "." of the whole path, folders included, lower-cased.
std::string lower_case_extension(const std::string& path)
{
    auto dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? "wav" : path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

std::unique_ptr<SoundDecoder> create_decoder(const std::string& path)
{
    std::unique_ptr<SoundDecoder> decoder;
    std::string extension = lower_case_extension(path);
    if (extension == "wav") {
        decoder = std::make_unique<WavDecoder>(path);
    } else if (extension == "ogg") {
        if (auto bytes = checked_ogg_file(path))
            decoder = std::make_unique<OggDecoder>(std::move(bytes));
    } else {
        report_sound_file(std::cout, "No decoder available for ", path);
        return nullptr;
    }
    if (!decoder || !decoder->is_valid()) {
        report_sound_file(std::cout, "Could not load sound '", path, "'");
        return nullptr;
    }
    return decoder;
}

}  // namespace TarnokAudio
