/*
 * Holds stateless rules for sounds: picking a sample format, shaping and clamping volumes, and
 * reporting OpenAL errors.
 */
#include "engine/audio/audio_helpers.h"

#include <AL/al.h>

#include <cmath>
#include <iostream>

int al_format_for_channels(int channels)
{
    switch (channels) {
    case 1:
        return AL_FORMAT_MONO16;
    case 2:
        return AL_FORMAT_STEREO16;
    case 4:
        // Formats beyond stereo belong to an extension, so their values are asked for by name at
        // run time.
        return alGetEnumValue("AL_FORMAT_QUAD16");
    case 6:
        return alGetEnumValue("AL_FORMAT_51CHN16");
    case 7:
        return alGetEnumValue("AL_FORMAT_61CHN16");
    case 8:
        return alGetEnumValue("AL_FORMAT_71CHN16");
    default:
        return 0;
    }
}

double volume_curve(double x)
{
    if (x == 1.0)
        return 1.0;
    // Without this case the formula would leave a gain of 1/65535 at 0 instead of full silence.
    if (x == 0.0)
        return 0.0;
    double gain = std::pow(2.0, x * 10000.0 / 600.0) / 65535.0;
    if (!(gain > 0.0))  // NaN included
        return 0.0;
    return gain >= 1.0 ? 1.0 : gain;
}

double clamp_volume(double volume)
{
    if (volume > 100.0)
        volume = 100.0;
    // NaN fails both this comparison and the one above, so it ends as 0.
    return volume > 0.0 ? volume : 0.0;
}

namespace {

struct AlErrorText {
    ALenum code;
    const char* name;
    const char* text;
};

constexpr AlErrorText al_error_texts[] = {
    {AL_INVALID_NAME, "AL_INVALID_NAME", "an unacceptable name has been specified"},
    {AL_INVALID_ENUM, "AL_INVALID_ENUM", "an unacceptable value has been specified for an enumerated argument"},
    {AL_INVALID_VALUE, "AL_INVALID_VALUE", "a numeric argument is out of range"},
    {AL_INVALID_OPERATION, "AL_INVALID_OPERATION", "the specified operation is not allowed in the current state"},
    {AL_OUT_OF_MEMORY, "AL_OUT_OF_MEMORY", "there is not enough memory left to execute the command"},
};

}  // namespace

void check_al_error(const std::string& source_file, unsigned line)
{
    // Reading the error also clears it, so a second check reports nothing unless another call has
    // failed since.
    ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return;
    // A code missing from the table still gets its line, with name and text left empty.
    const char* name = "";
    const char* text = "";
    for (const AlErrorText& known : al_error_texts) {
        if (known.code == error) {
            name = known.name;
            text = known.text;
        }
    }
    // Without a folder, find_last_of gives npos, and adding 1 wraps it to 0, which keeps the whole
    // name.
    std::string file = source_file.substr(source_file.find_last_of("\\/") + 1);
    std::cerr << "An internal OpenAL call failed in " << file << " (" << line << ") : " << name << ", " << text
              << std::endl;
}
