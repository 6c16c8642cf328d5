// The platform end of the audio device: opening an OpenAL output (the default device, a named
// one, or a loopback device that mixes into memory), making its context current, and closing it.
// Every alc* call of the engine lives here.
#pragma once

#include <AL/alc.h>

#include <string>

enum class AudioOutput {
    default_device,  // the system's sound output; the game uses it
    loopback,        // mixes only when asked (render_output): deterministic, for tests
};

// Rate and layout of a loopback output: interleaved stereo 32-bit floats.
constexpr int loopback_rate = 44100;
constexpr int loopback_channels = 2;

struct OpenAlOutput {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;  // current while the output is open
    bool is_loopback = false;
};

// Opens the output and makes its context current. An empty device name means the default device.
// On failure writes "Device open failed" or "Context setup failed" to standard error and gives an
// output without device or context. The sound libraries' own complaints about a missing sound
// card are kept quiet (OpenAL Soft's log unless ALSOFT_LOGLEVEL asks for it).
OpenAlOutput open_output(AudioOutput kind, const std::string& device_name);

// Makes no context current and releases the context and the device. Safe on a closed output.
void close_output(OpenAlOutput& output);

// Loopback outputs only: mixes the next frames into destination (frames x loopback_channels).
// Does nothing for any other output.
void render_output(const OpenAlOutput& output, float* destination, int frames);
