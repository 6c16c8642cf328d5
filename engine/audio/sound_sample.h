// A whole sound file decoded once into one OpenAL buffer, which every Sound made from it shares.
// An Ogg file is decoded once its check has passed it: while the check runs, the sample waits,
// without buffer, and so do its sounds; the first of them to be touched after the verdict came
// settles the sample, on the main thread.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/audio/sound_buffer.h"

namespace TarnokAudio {
class Sound;
}

class SoundSample {
public:
    // A file that does not decode gives a sample without buffer: its sounds stay silent.
    explicit SoundSample(const std::string& path);
    // Detaches every sound still made from the sample: they stop and become closed.
    ~SoundSample();
    SoundSample(const SoundSample&) = delete;
    SoundSample& operator=(const SoundSample&) = delete;

    void add_sound(TarnokAudio::Sound* sound) { sounds.insert(sound); }
    void remove_sound(TarnokAudio::Sound* sound) { sounds.erase(sound); }

    // The check of its file has not ended yet.
    bool waiting() const { return waiting_; }
    // Once the check has ended: decodes the file, or stays without buffer, and tells its sounds.
    void settle();

    std::unique_ptr<SoundBuffer> sample_buffer;
    int frequency = 0;
    int channel_count = 0;
    std::set<TarnokAudio::Sound*> sounds;  // not owned

private:
    void decode();

    std::string path_;
    bool waiting_ = false;
};
