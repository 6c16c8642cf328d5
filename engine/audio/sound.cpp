/*
 * Plays a shared in-memory sample through an OpenAL source of its own. A buffer that exists at
 * construction is attached at once; until there is one, play and set_position only record what was
 * asked, and sample_settled carries it out. Registering with the sample lets it reach the sound
 * for both the verdict and detach, after which the sample pointer is null.
 */
#include "engine/audio/sound.h"

#include <AL/al.h>

#include "engine/audio/sound_sample.h"

namespace TarnokAudio {

Sound::Sound(SoundSample& sound_sample) : sample(&sound_sample)
{
    if (SoundBuffer* buffer = sample->sample_buffer.get()) {
        source_format = buffer->al_format;
        alSourcei(al_source, AL_BUFFER, static_cast<ALint>(buffer->al_buffer));
    }
    sample->add_sound(this);
}

bool Sound::waiting() const
{
    return !closed && sample && sample->waiting();
}

void Sound::settle()
{
    if (waiting())
        sample->settle();
}

int Sound::status() const
{
    return waiting() && wants_to_play_ ? 2 : SoundBase::status();
}

// The sample must have left its waiting state before it calls this, or play() and set_position()
// would only record the request again and nothing would start.
void Sound::sample_settled()
{
    SoundBuffer* buffer = closed ? nullptr : sample->sample_buffer.get();
    if (buffer) {
        source_format = buffer->al_format;
        alSourcei(al_source, AL_BUFFER, static_cast<ALint>(buffer->al_buffer));
        settings_reach_new_data();
        if (start_position_ > 0.0)
            set_position(start_position_);
        if (wants_to_play_)
            play();
    }
    wants_to_play_ = false;
}

Sound::~Sound()
{
    // detach() clears the pointer, so a sound that its sample has let go does not unregister again
    // here.
    if (sample)
        sample->remove_sound(this);
    detach();
}

void Sound::apply_pan()
{
    SoundBuffer* buffer = sample ? sample->sample_buffer.get() : nullptr;
    if (!buffer || buffer->al_format != AL_FORMAT_STEREO16)
        return;
    buffer->left_gain = left_gain;
    buffer->right_gain = right_gain;
}

void Sound::play()
{
    if (waiting())
        wants_to_play_ = true;
    else if (!closed)
        alSourcePlay(al_source);
}

void Sound::stop()
{
    wants_to_play_ = false;
    alSourceStop(al_source);
}

int Sound::frequency() const
{
    return sample ? sample->frequency : 0;
}

void Sound::set_loop(bool loop)
{
    alSourcei(al_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Sound::set_position(double seconds)
{
    if (waiting())
        start_position_ = seconds;
    else
        alSourcef(al_source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

double Sound::position() const
{
    if (waiting())
        return start_position_;
    ALfloat seconds = 0.0f;
    alGetSourcef(al_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void Sound::detach()
{
    if (closed)
        return;
    stop();
    // Comes after stop(), since OpenAL refuses to change the buffer of a playing source.
    alSourcei(al_source, AL_BUFFER, 0);
    closed = true;
    sample = nullptr;
}

}  // namespace TarnokAudio
