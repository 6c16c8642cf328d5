// The process's audio device: the OpenAL output, the list of streamed sounds, and the one
// background thread of the program, which keeps every playing stream supplied with audio.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/openal_output.h"

namespace TarnokAudio {
class SoundStream;
}

// Who runs the stream updates: the device's own thread every 125 ms, or the owner of the device
// through update_streams (tests drive the streams so, in step with what they render).
enum class StreamDriver { thread, manual };

class AudioDevice {
public:
    // Opens the output, prints the start line, probes the extensions and starts the streaming
    // thread. When the output does not open, the device stays closed, nothing is started, and a
    // line on standard error says that the game goes on without sound.
    explicit AudioDevice(AudioOutput output = AudioOutput::default_device,
                         StreamDriver driver = StreamDriver::thread, const std::string& device_name = "");
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Ends the streaming thread (waiting for it) and releases the output. Safe to call again and
    // after a failed open.
    void close();
    bool is_open() const { return output_.context != nullptr; }

    // The caller holds stream_lock. A stream registers itself when it is made and unregisters
    // itself when it is destroyed; the device owns none of them.
    void add_stream(TarnokAudio::SoundStream* stream);
    void remove_stream(TarnokAudio::SoundStream* stream);

    // One pass: every registered stream updates, in registration order, under stream_lock.
    void update_streams();
    std::uint64_t completed_passes() const { return completed_passes_; }

    // Loopback devices only: mixes the next frames as interleaved stereo floats.
    std::vector<float> render(int frames);

    // Guards the stream list and the streaming state of every registered stream. Recursive: a
    // stream that ends during its update stops itself, taking the lock again.
    mutable std::recursive_mutex stream_lock;
    bool has_direct_channels = false;  // "AL_SOFT_direct_channels"; false while closed

private:
    void stream_thread_loop();

    OpenAlOutput output_;
    std::vector<TarnokAudio::SoundStream*> streams_;
    std::thread stream_thread_;
    std::atomic<bool> closing_{false};
    std::atomic<std::uint64_t> completed_passes_{0};
    // Only for the thread's wait between passes, so that close wakes it at once.
    std::mutex wake_mutex_;
    std::condition_variable wake_;
};

// The process's device; null until open_audio. Every sound reaches the device through it.
extern AudioDevice* audio_device;

// Opens a new device and makes it the process's one. A device opened before is closed first; it
// stays allocated until the process ends, so sounds that still refer to it never dangle.
void open_audio(AudioOutput output = AudioOutput::default_device, StreamDriver driver = StreamDriver::thread,
                const std::string& device_name = "");
// Closes the process's device (its thread joined). Does nothing when none was opened.
void close_audio();
