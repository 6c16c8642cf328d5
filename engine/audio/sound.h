// A sound that plays a SoundSample: a source attached to the sample's shared buffer. While the
// sample's file is still being checked the sound waits: asked to play, it counts as playing, and it
// starts when the sample gets its buffer (from where it was set to start), or ends when the file is
// refused.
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
    void settle() override;
    int status() const override;
    void play() override;
    void stop() override;
    int frequency() const override;
    void set_loop(bool loop) override;
    void set_position(double seconds) override;
    double position() const override;

    // The sample is going away: stop, let go of its buffer and of the sample, stay closed.
    void detach();
    // The sample's check has ended: the sound takes the buffer it got, if any, and starts when it
    // was asked to play.
    void sample_settled();

    SoundSample* sample;  // not owned; null once closed

private:
    bool waiting() const;

    bool wants_to_play_ = false;    // asked to play while waiting
    double start_position_ = 0.0;  // set while waiting
};

}  // namespace TarnokAudio
