// A sound that plays a SoundSample: a source attached to the sample's shared buffer.
#pragma once

#include "engine/audio/sound_base.h"

class SoundSample;

namespace TarnokAudio {

class Sound final : public SoundBase {
public:
    explicit Sound(SoundSample& sound_sample);
    ~Sound() override;

    // Only the gains are stored in the shared buffer: a buffer attached to sources cannot be
    // rewritten, so an in-memory stereo sound does not pan audibly.
    void apply_pan() override;
    void play() override;
    void stop() override;
    int frequency() const override;
    void set_loop(bool loop) override;
    void set_position(double seconds) override;
    double position() const override;

    // The sample is going away: stop, let go of its buffer and of the sample, stay closed.
    void detach();

    SoundSample* sample;  // not owned; null once closed
};

}  // namespace TarnokAudio
