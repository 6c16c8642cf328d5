#include "engine/audio/sound_sample.h"

#include "engine/audio/sound.h"
#include "engine/audio/sound_decoder.h"

SoundSample::SoundSample(const std::string& path)
{
    std::unique_ptr<TarnokAudio::SoundDecoder> decoder = TarnokAudio::create_decoder(path);
    if (!decoder)
        return;
    frequency = decoder->sample_rate;
    channel_count = decoder->channels;
    sample_buffer = std::make_unique<SoundBuffer>(channel_count, frequency);
    sample_buffer->fill_whole(*decoder);
}

SoundSample::~SoundSample()
{
    // Detaching erases nothing from the set, but work on a copy all the same.
    std::set<TarnokAudio::Sound*> attached = sounds;
    for (TarnokAudio::Sound* sound : attached)
        sound->detach();
}
