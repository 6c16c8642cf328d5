/*
 * Keeps the process's audio device and refills its registered streams, either from a background
 * thread or when the owner asks for a pass. The stream list is walked under stream_lock, while a
 * separate mutex serves the thread's sleep. Closing joins the thread before the output is
 * released, so no pass of that thread runs on a closed output.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include "engine/audio/sound_stream.h"

AudioDevice* audio_device = nullptr;

namespace {

constexpr auto stream_update_period = std::chrono::milliseconds(125);

const char* al_text(ALenum name)
{
    // An output stream must not be given a null char pointer, so a missing text becomes an empty
    // one.
    const char* text = alGetString(name);
    return text ? text : "";
}

}  // namespace

AudioDevice::AudioDevice(AudioOutput output, StreamDriver driver, const std::string& device_name)
    : output_(open_output(output, device_name))
{
    if (!is_open()) {
        std::cerr << "No sound device: the game goes on without sound" << std::endl;
        return;
    }
    std::cout << "Audio initialized: " << al_text(AL_VERSION) << ", " << al_text(AL_RENDERER) << ", "
              << al_text(AL_VENDOR) << std::endl;
    has_direct_channels = alIsExtensionPresent("AL_SOFT_direct_channels");
    // "AL_SOFT_buffer_sub_data" is never used: OpenAL Soft withdrew it, and its leftover entry
    // point reports junk. Stereo pans reach streams as their buffers are refilled.
    if (driver == StreamDriver::thread)
        stream_thread_ = std::thread([this] { stream_thread_loop(); });
}

AudioDevice::~AudioDevice()
{
    close();
}

void AudioDevice::close()
{
    {
        // The flag changes under the mutex so that the notification cannot fall between the
        // thread's check of it and its sleep, which would delay closing by up to 125 ms.
        std::lock_guard<std::mutex> wake_guard(wake_mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    // There is nothing to join in manual mode, after a failed open, or when the destructor closes
    // a second time.
    if (stream_thread_.joinable())
        stream_thread_.join();
    close_output(output_);
    has_direct_channels = false;
}

void AudioDevice::add_stream(TarnokAudio::SoundStream* stream)
{
    streams_.push_back(stream);
}

void AudioDevice::remove_stream(TarnokAudio::SoundStream* stream)
{
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

void AudioDevice::update_streams()
{
    std::lock_guard<std::recursive_mutex> guard(stream_lock);
    // An update never adds or removes streams, so the walk by index stays valid.
    for (std::size_t i = 0; i < streams_.size(); ++i)
        streams_[i]->update();
    ++completed_passes_;
}

std::vector<float> AudioDevice::render(int frames)
{
    std::vector<float> mix(static_cast<std::size_t>(std::max(frames, 0)) * loopback_channels);
    render_output(output_, mix.data(), frames);
    return mix;
}

void AudioDevice::stream_thread_loop()
{
    std::unique_lock<std::mutex> wake_guard(wake_mutex_);
    while (!closing_) {
        // Unlocked for the pass, so this thread never holds wake_mutex_ and stream_lock together.
        wake_guard.unlock();
        update_streams();
        wake_guard.lock();
        // The period counts from the end of a pass: after one of 20 ms, the next starts about 145
        // ms after it did. The predicate also catches a close that came during the pass.
        wake_.wait_for(wake_guard, stream_update_period, [this] { return closing_.load(); });
    }
}

namespace {

// Every device ever opened; see open_audio.
std::vector<std::unique_ptr<AudioDevice>>& opened_devices()
{
    static std::vector<std::unique_ptr<AudioDevice>> devices;
    return devices;
}

}  // namespace

void open_audio(AudioOutput output, StreamDriver driver, const std::string& device_name)
{
    close_audio();
    opened_devices().push_back(std::make_unique<AudioDevice>(output, driver, device_name));
    audio_device = opened_devices().back().get();
}

void close_audio()
{
    // The pointer is left on the closed device, so it does not become null again, and closing
    // twice is harmless.
    if (audio_device)
        audio_device->close();
}
