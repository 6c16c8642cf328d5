#include "engine/audio/openal_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <iostream>

namespace {

ALCdevice* open_device(AudioOutput kind, const std::string& device_name)
{
    if (kind == AudioOutput::loopback)
        return alcLoopbackOpenDeviceSOFT(nullptr);
    return alcOpenDevice(device_name.empty() ? nullptr : device_name.c_str());
}

ALCcontext* create_context(AudioOutput kind, ALCdevice* device)
{
    if (kind != AudioOutput::loopback)
        return alcCreateContext(device, nullptr);
    // No head-related filtering and no limiter, so a mix is the plain sum of its sources.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,     ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            loopback_rate,
                                 ALC_HRTF_SOFT,            ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,
                                 0};
    return alcCreateContext(device, attributes);
}

}  // namespace

OpenAlOutput open_output(AudioOutput kind, const std::string& device_name)
{
    OpenAlOutput output;
    output.is_loopback = kind == AudioOutput::loopback;
    output.device = open_device(kind, device_name);
    if (!output.device) {
        std::cerr << "Device open failed" << std::endl;
        return output;
    }
    output.context = create_context(kind, output.device);
    if (!output.context || !alcMakeContextCurrent(output.context)) {
        if (output.context)
            alcDestroyContext(output.context);
        alcCloseDevice(output.device);
        output = OpenAlOutput{};
        std::cerr << "Context setup failed" << std::endl;
    }
    return output;
}

void close_output(OpenAlOutput& output)
{
    if (output.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(output.context);
    }
    if (output.device)
        alcCloseDevice(output.device);
    output = OpenAlOutput{};
}

void render_output(const OpenAlOutput& output, float* destination, int frames)
{
    if (output.is_loopback && output.device && frames > 0)
        alcRenderSamplesSOFT(output.device, destination, frames);
}
