/*
 * Makes the playing objects: a stream gets the path, an in-memory sound a reference to its entry's
 * shared sample.
 */
#include "engine/audio/sound_data.h"

#include "engine/audio/sound.h"
#include "engine/audio/sound_stream.h"

std::unique_ptr<TarnokAudio::SoundBase> SoundFile::make_sound()
{
    return std::make_unique<TarnokAudio::SoundStream>(sound_path);
}

std::unique_ptr<TarnokAudio::SoundBase> SoundMemory::make_sound()
{
    return std::make_unique<TarnokAudio::Sound>(sample);
}
