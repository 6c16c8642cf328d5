// A playing sound: one OpenAL source. Sound plays a whole file decoded into memory, SoundStream
// plays a file through buffers that the streaming thread refills.
#pragma once

namespace TarnokAudio {

class SoundBase {
public:
    SoundBase();
    virtual ~SoundBase();
    SoundBase(const SoundBase&) = delete;
    SoundBase& operator=(const SoundBase&) = delete;

    // Brings the stereo gains of the last set_pan to the data.
    virtual void apply_pan() {}
    // A sound made while the check of its file ran waits for the check's verdict: this takes the
    // verdict once it has come. Its channel calls it at every tick and before each of its
    // operations.
    virtual void settle() {}
    // 0 stopped (also once closed), 1 paused, 2 playing.
    virtual int status() const;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The native sample rate of the data; 0 when there is none.
    virtual int frequency() const = 0;
    virtual void set_loop(bool loop) = 0;
    virtual void set_position(double seconds) = 0;
    virtual double position() const = 0;

    // Pitch: the requested frequency, truncated toward zero, over the native rate (half the rate
    // plays an octave lower).
    void set_frequency(double requested);
    // -1 (left) to 1 (right), clamped. Mono data moves the source on a half circle around the
    // listener; stereo data gets a gain per side from volume_curve, the side panned towards
    // keeping 1.
    void set_pan(double requested);
    // Data arrived after the sound was made (its check passed): the pitch and the pan set so far
    // are applied to it, as they would have been to data there from the start.
    void settings_reach_new_data();

    unsigned al_source = 0;
    int source_format = 0;  // OpenAL format of the data; decides how a pan is applied
    double pan = 0.0;
    double left_gain = 1.0;
    double right_gain = 1.0;
    bool closed = false;  // detached from a destroyed sample: silent for good

private:
    double requested_frequency_ = 0.0;  // the last set_frequency, applied or not; 0 for none
};

}  // namespace TarnokAudio
