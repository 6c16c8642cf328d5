/*
 * Keeps volume, pan and frequency for a channel and passes them to the sound it holds. The setters
 * store the value first and touch the source only when the sound is live, so values set on a
 * silent channel reach the next sound through play.
 */
#include "engine/audio/sound_channel.h"

#include <AL/al.h>

#include <iostream>

#include "engine/audio/audio_helpers.h"
#include "engine/audio/sound_data.h"

void SoundChannel::play(SoundData* data, int loops)
{
    if (!data)
        return;
    stop();
    sound = data->make_sound();
    // The stored settings go in before sound->play(), so the sound does not start at the source's
    // defaults.
    set_volume(volume);
    set_pan(pan);
    if (frequency != 0.0)
        set_frequency(frequency);
    if (loops == 0)
        sound->set_loop(true);
    else if (loops > 1)
        std::cout << "Invalid number of loops (" << loops << ")" << std::endl;
    sound->play();
}

void SoundChannel::stop()
{
    if (!is_live())
        return;
    sound->stop();
    sound.reset();
}

bool SoundChannel::settled_live() const
{
    if (is_live())
        sound->settle();
    return is_live();
}

bool SoundChannel::is_free() const
{
    // A sound still waiting for its check has status 2 once asked to play, so its channel is not
    // free.
    return !settled_live() || sound->status() == 0;
}

void SoundChannel::set_volume(double requested)
{
    volume = clamp_volume(requested);
    if (settled_live())
        alSourcef(sound->al_source, AL_GAIN, static_cast<float>(volume / 100.0));
}

void SoundChannel::set_pan(double requested)
{
    pan = requested;
    if (settled_live())
        sound->set_pan(requested / 100.0);  // set_pan clamps to -1..1
}

void SoundChannel::set_frequency(double requested)
{
    frequency = requested;
    if (settled_live())
        sound->set_frequency(requested);
}

double SoundChannel::position_ms() const
{
    return settled_live() ? sound->position() * 1000.0 : 0.0;
}

void SoundChannel::set_position_ms(double milliseconds)
{
    if (settled_live())
        sound->set_position(milliseconds / 1000.0);
}
