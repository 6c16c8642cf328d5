// A sound streamed from its file through three queued buffers of one second each, which the
// audio device's streaming thread refills as they are played. A stream made while the check of its
// Ogg file runs waits for the verdict: asked to play, it counts as playing, keeps what it is set
// to, and starts when the file passes (from where it was set to start), or ends when the file is
// refused. A looping stream whose file cannot be sought back to its start plays once and then stays
// silent, counting as playing, until it is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/sound_base.h"
#include "engine/audio/sound_buffer.h"
#include "engine/audio/sound_decoder.h"

class AudioDevice;

namespace TarnokAudio {

// A stream's streaming state, read at one moment under the device lock.
struct StreamState {
    bool playing = false;
    bool stream_ended = false;
    std::uint64_t samples_played = 0;
    std::array<bool, 3> buffer_ended{};
    std::array<int, 3> buffer_samples{};
};

// Every operation takes the device's stream lock, so the main thread and the streaming thread
// never see one another's half-done work.
class SoundStream final : public SoundBase {
public:
    static constexpr int buffer_count = 3;

    // Registers with the process's audio device. A file that does not decode gives a silent stream
    // that never plays.
    explicit SoundStream(const std::string& path);
    ~SoundStream() override;

    // Without the buffer-rewrite extension the new gains reach the data as buffers are refilled.
    void apply_pan() override;
    void settle() override;
    // A stream counts as playing (2) while it waits for a refill after running dry.
    int status() const override;
    // Fills the three buffers from the start and plays; on a playing stream only restarts the
    // source.
    void play() override;
    void stop() override;
    int frequency() const override;
    void set_loop(bool loop) override;
    // Refills from that time and plays; the playing flag stays as it was.
    void set_position(double seconds) override;
    double position() const override;

    // One streaming pass (the device's thread, or a test): refills the buffers the source has
    // played, restarts a source that ran dry and stops a stream whose data has been played out.
    void update();

    StreamState state() const;

private:
    std::unique_lock<std::recursive_mutex> lock_streaming() const;
    void take_decoder(std::unique_ptr<SoundDecoder> opened);
    // Fills buffer i with the next second and queues it; true when the data ended and the stream
    // does not loop.
    bool refill_buffer(int i);
    bool prefill();
    void restart_from(double seconds);
    void unqueue_all();
    int buffer_index(unsigned al_buffer) const;

    AudioDevice* device;  // the device registered with; null when none was opened
    std::string path_;
    bool waiting_ = false;          // for the verdict of its file's check
    bool wants_to_play_ = false;    // asked to play while waiting
    double start_position_ = 0.0;  // set while waiting
    std::unique_ptr<SoundDecoder> decoder;
    std::array<std::unique_ptr<SoundBuffer>, buffer_count> buffers;
    bool playing = false;  // the streaming thread only touches a stream while this is set
    bool looping = false;
    bool stream_ended = false;  // the data ran out and the stream does not loop
    // Samples (all channels) of the buffers played and unqueued since the start of the data.
    std::uint64_t samples_played = 0;
    // Buffer i holds the end of the data: once it is played the count starts again at 0.
    std::array<bool, buffer_count> buffer_ended{};
    int last_queued = -1;  // the buffer queued most recently; -1 after the queue was emptied
    // Looping, the file could not be sought back to its start: nothing more is queued, and the
    // stream stays where its data ended, as playing, until it is stopped or started again.
    bool start_out_of_reach_ = false;
};

}  // namespace TarnokAudio
