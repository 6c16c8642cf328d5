// One of the 32 channels through which the game plays, mixes, positions and stops sounds. The
// channel's settings outlive its sounds: every new sound starts with them. A sound that waits for
// its file's check counts as playing, and takes the verdict at the start of the next tick after it
// came (Media::take_verdicts), or when its channel touches it before.
#pragma once

#include <memory>

#include "engine/audio/sound_base.h"

class SoundData;

class SoundChannel {
public:
    // Stops the channel's sound and plays a new one of the entry. Loop count 0 repeats until
    // stopped; 1 plays once; more prints "Invalid number of loops (N)" and plays once. An empty
    // entry plays nothing and leaves the channel as it is.
    void play(SoundData* data, int loops);
    // Stops and destroys a live sound. A closed one stays until the next play replaces it.
    void stop();
    // No sound, a closed one, or one that has stopped.
    bool is_free() const;
    // A sound is live when it exists and is not closed; only live sounds take changes.
    bool is_live() const { return sound && !sound->closed; }
    // A live sound that waits for its file's check takes the verdict, if it has come.
    void take_verdict() { settled_live(); }

    void set_volume(double requested);     // stored clamped to 0..100; the source gain is volume/100
    void set_pan(double requested);        // -100..100, stored as given, applied /100 and clamped
    void set_frequency(double requested);  // Hz, truncated; 0 keeps a new sound at its own rate
    double position_ms() const;            // 0 without a live sound
    void set_position_ms(double milliseconds);

    std::unique_ptr<TarnokAudio::SoundBase> sound;  // what the channel plays or last played
    double volume = 100.0;
    double frequency = 0.0;
    double pan = 0.0;

private:
    // is_live, once a waiting sound has taken the verdict that came.
    bool settled_live() const;
};
