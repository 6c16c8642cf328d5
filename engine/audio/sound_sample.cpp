/*
 * Decodes a file into one shared buffer, at construction or, when its check was still running
 * then, in a later settle() that also tells the attached sounds.
 */
#include "engine/audio/sound_sample.h"

#include "engine/audio/sound.h"
#include "engine/audio/sound_decoder.h"

SoundSample::SoundSample(const std::string& path) : path_(path)
{
    decode();
}

void SoundSample::decode()
{
    std::unique_ptr<TarnokAudio::SoundDecoder> decoder =
        TarnokAudio::create_decoder(path_, TarnokAudio::SoundUse::decoded_whole, &waiting_);
    if (!decoder)
        return;
    frequency = decoder->sample_rate;
    channel_count = decoder->channels;
    sample_buffer = std::make_unique<SoundBuffer>(channel_count, frequency);
    sample_buffer->fill_whole(*decoder);
}

void SoundSample::settle()
{
    if (!waiting_)
        return;
    decode();
    // A refused file gets past this too, so its sounds are told although no buffer came.
    if (waiting_)
        return;
    // Copied so that a sound may detach itself during the loop.
    std::set<TarnokAudio::Sound*> attached = sounds;
    for (TarnokAudio::Sound* sound : attached)
        sound->sample_settled();
}

SoundSample::~SoundSample()
{
    // Detaching erases nothing from the set, but work on a copy all the same.
    std::set<TarnokAudio::Sound*> attached = sounds;
    for (TarnokAudio::Sound* sound : attached)
        sound->detach();
}
