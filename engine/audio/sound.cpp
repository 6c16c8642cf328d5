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

Sound::~Sound()
{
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
    if (!closed)
        alSourcePlay(al_source);
}

void Sound::stop()
{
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
    alSourcef(al_source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

double Sound::position() const
{
    ALfloat seconds = 0.0f;
    alGetSourcef(al_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void Sound::detach()
{
    if (closed)
        return;
    stop();
    alSourcei(al_source, AL_BUFFER, 0);
    closed = true;
    sample = nullptr;
}

}  // namespace TarnokAudio
