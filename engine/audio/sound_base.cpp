/*
 * Owns one OpenAL source and turns the requested pitch and pan into source settings. Both requests
 * are remembered, because the data may come later: until then set_frequency finds no native rate
 * and set_pan does not know the format. settings_reach_new_data applies them again, and needs the
 * data attached and source_format set before it runs.
 */
#include "engine/audio/sound_base.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_helpers.h"

namespace TarnokAudio {

SoundBase::SoundBase()
{
    alGenSources(1, &al_source);
    if (audio_device && audio_device->has_direct_channels)
        alSourcei(al_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
}

SoundBase::~SoundBase()
{
    alSourcei(al_source, AL_BUFFER, 0);
    alDeleteSources(1, &al_source);
}

int SoundBase::status() const
{
    if (closed)
        return 0;
    ALint state = AL_STOPPED;
    alGetSourcei(al_source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING)
        return 2;
    return state == AL_PAUSED ? 1 : 0;
}

void SoundBase::set_frequency(double requested)
{
    requested_frequency_ = requested;
    int native = frequency();
    // A request of 22050.7 on 44100 Hz data gives 22050 / 44100, a pitch of 0.5.
    if (native > 0)
        alSourcef(al_source, AL_PITCH, static_cast<float>(std::trunc(requested) / native));
}

void SoundBase::set_pan(double requested)
{
    double p = std::isnan(requested) ? 0.0 : std::clamp(requested, -1.0, 1.0);
    if (p == pan)
        return;
    pan = p;
    if (source_format != AL_FORMAT_STEREO16) {
        // A pan of 0.6 puts the source at (0.6, -0.8, 0), still at distance 1 from the origin.
        alSource3f(al_source, AL_POSITION, static_cast<float>(p), static_cast<float>(-std::sqrt(1.0 - p * p)), 0.0f);
        return;
    }
    left_gain = volume_curve(std::clamp(1.0 - p, 0.0, 1.0));
    right_gain = volume_curve(std::clamp(1.0 + p, 0.0, 1.0));
    apply_pan();
}

void SoundBase::settings_reach_new_data()
{
    if (requested_frequency_ != 0.0)
        set_frequency(requested_frequency_);
    // From where a new source starts: centred, both gains whole.
    const double kept = pan;
    // With the old value left in pan, set_pan would see no change and return without applying it.
    pan = 0.0;
    left_gain = right_gain = 1.0;
    alSource3f(al_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    set_pan(kept);
}

}  // namespace TarnokAudio
