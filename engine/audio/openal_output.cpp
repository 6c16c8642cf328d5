#include "engine/audio/openal_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

namespace {

// ALSA's error handler, as ALSA declares it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, asking ALSA for its default device makes it print eight lines about the
// card it cannot find; the engine says itself that there is no sound. While an open runs, ALSA's
// errors are dropped through the handler setting that ALSA offers to programs. OpenAL Soft brings
// ALSA into the process; when it has not, there is nothing to quiet.
class QuietAlsa {
public:
    QuietAlsa() : alsa_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD))
    {
        if (alsa_)
            set_handler_ = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
        if (set_handler_)
            set_handler_(ignore_alsa_error);
    }
    ~QuietAlsa()
    {
        if (set_handler_)
            set_handler_(nullptr);  // ALSA's own handler again
        if (alsa_)
            dlclose(alsa_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* alsa_;
    SetAlsaErrorHandler set_handler_ = nullptr;
};

ALCdevice* open_device(AudioOutput kind, const std::string& device_name)
{
    if (kind == AudioOutput::loopback)
        return alcLoopbackOpenDeviceSOFT(nullptr);
    // OpenAL Soft logs a failed open on standard error as well, at the level that it reads from
    // its setting once, at its first use. Its log stays off unless the user sets the level.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietAlsa quiet;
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
