#include "engine/audio/sound_stream.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_helpers.h"

namespace TarnokAudio {

SoundStream::SoundStream(const std::string& path) : device(audio_device), path_(path)
{
    take_decoder(create_decoder(path, SoundUse::streamed, &waiting_));
    if (device) {
        std::lock_guard<std::recursive_mutex> guard(device->stream_lock);
        device->add_stream(this);
    }
}

SoundStream::~SoundStream()
{
    auto guard = lock_streaming();
    if (device)
        device->remove_stream(this);
    playing = false;
    // Also when the stream was not playing: a position change queues buffers all the same, and a
    // queued buffer could not be released.
    alSourceStop(al_source);
    unqueue_all();
    alSourcei(al_source, AL_BUFFER, 0);
}

std::unique_lock<std::recursive_mutex> SoundStream::lock_streaming() const
{
    if (!device)
        return {};
    return std::unique_lock<std::recursive_mutex>(device->stream_lock);
}

void SoundStream::take_decoder(std::unique_ptr<SoundDecoder> opened)
{
    decoder = std::move(opened);
    if (!decoder)
        return;
    source_format = al_format_for_channels(decoder->channels);
    for (auto& buffer : buffers)
        buffer = std::make_unique<SoundBuffer>(decoder->channels, decoder->sample_rate);
}

void SoundStream::settle()
{
    auto guard = lock_streaming();
    if (!waiting_)
        return;
    bool check_running = false;
    auto opened = create_decoder(path_, SoundUse::streamed, &check_running);
    if (check_running)
        return;
    waiting_ = false;
    take_decoder(std::move(opened));
    if (decoder) {
        settings_reach_new_data();
        if (wants_to_play_) {
            restart_from(start_position_);
            playing = true;
        }
    }
    wants_to_play_ = false;
}

void SoundStream::apply_pan()
{
    auto guard = lock_streaming();
    // Every buffer takes the gains, filled or not, so that a pan set before the first play
    // reaches the first fill.
    for (auto& buffer : buffers) {
        if (buffer && buffer->al_format == AL_FORMAT_STEREO16) {
            buffer->left_gain = left_gain;
            buffer->right_gain = right_gain;
        }
    }
}

int SoundStream::status() const
{
    auto guard = lock_streaming();
    if (waiting_ && wants_to_play_)
        return 2;
    int state = SoundBase::status();
    return state == 0 && playing ? 2 : state;
}

void SoundStream::play()
{
    auto guard = lock_streaming();
    if (waiting_)
        wants_to_play_ = true;
    if (!decoder)
        return;
    if (playing) {
        alSourcePlay(al_source);
        return;
    }
    restart_from(0.0);
    playing = true;
}

void SoundStream::stop()
{
    auto guard = lock_streaming();
    wants_to_play_ = false;
    if (!playing)
        return;
    playing = false;
    alSourceStop(al_source);
    unqueue_all();
    alSourcei(al_source, AL_BUFFER, 0);
    // The buffers are kept until the stream is destroyed: a channel may still play, seek or pan
    // a stream that stopped itself.
}

int SoundStream::frequency() const
{
    return decoder ? decoder->sample_rate : 0;
}

void SoundStream::set_loop(bool loop)
{
    auto guard = lock_streaming();
    looping = loop;
}

void SoundStream::set_position(double seconds)
{
    auto guard = lock_streaming();
    if (waiting_)
        start_position_ = seconds;
    if (decoder)
        restart_from(seconds);
}

// Empties the queue, seeks, fills the three buffers from there and starts the source. The queue
// is not always empty before: a stopped stream may have been given a position.
void SoundStream::restart_from(double seconds)
{
    alSourceStop(al_source);
    unqueue_all();
    alSourcei(al_source, AL_BUFFER, 0);
    if (!(seconds > 0.0))
        seconds = 0.0;
    decoder->seek(seconds);
    double played = std::trunc(decoder->sample_rate * seconds * decoder->channels);
    samples_played = played < 1.8e19 ? static_cast<std::uint64_t>(played) : 0;
    buffer_ended = {};
    start_out_of_reach_ = false;
    stream_ended = prefill();
    alSourcePlay(al_source);
}

double SoundStream::position() const
{
    auto guard = lock_streaming();
    if (waiting_)
        return start_position_;
    if (!decoder)
        return 0.0;
    ALfloat queued_seconds = 0.0f;
    alGetSourcef(al_source, AL_SEC_OFFSET, &queued_seconds);
    return queued_seconds + static_cast<double>(samples_played) / decoder->sample_rate / decoder->channels;
}

bool SoundStream::prefill()
{
    for (int i = 0; i < buffer_count; ++i) {
        if (refill_buffer(i))
            return true;
    }
    return false;
}

bool SoundStream::refill_buffer(int i)
{
    SoundBuffer& buffer = *buffers[i];
    bool ended = false;
    if (!buffer.fill(*decoder, buffer.frequency * buffer.channel_count)) {
        if (looping && (start_out_of_reach_ || !decoder->seek(0.0))) {
            // The file cannot be sought back to its start. A looping stream never ends by itself:
            // it goes on as playing, silent once its queue has played, until it is stopped. Ended,
            // it would be played anew (the game does so a few ticks later), only to fail again;
            // and a seek at every refill would fail again, and say so each time.
            start_out_of_reach_ = true;
        } else {
            buffer_ended[i] = true;
            ended = !looping;
            if (looping && buffer.sample_count == 0) {
                // The data ended exactly with the buffer queued before this one, so that one
                // carries the mark; with nothing queued the count restarts now.
                buffer_ended[i] = false;
                if (last_queued >= 0 && last_queued != i)
                    buffer_ended[last_queued] = true;
                else
                    samples_played = 0;
                buffer.fill(*decoder, buffer.frequency * buffer.channel_count);
                // Nothing even from the beginning: the data is empty, and looping over it would
                // never end, so the stream ends as if it did not loop.
                ended = buffer.sample_count == 0;
            }
        }
    }
    if (buffer.sample_count > 0) {
        alSourceQueueBuffers(al_source, 1, &buffer.al_buffer);
        last_queued = i;
    }
    return ended;
}

void SoundStream::update()
{
    auto guard = lock_streaming();
    if (!playing)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(al_source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && stream_ended) {
        stop();
        return;
    }
    ALint processed = 0;
    alGetSourcei(al_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint n = 0; n < processed; ++n) {
        ALuint name = 0;
        alSourceUnqueueBuffers(al_source, 1, &name);
        int i = buffer_index(name);
        if (buffer_ended[i]) {
            samples_played = 0;
            buffer_ended[i] = false;
        } else {
            samples_played += buffers[i]->sample_count;
        }
        if (!stream_ended && refill_buffer(i))
            stream_ended = true;
    }
    // A source that ran dry restarts only now, on fresh buffers: started before the refill it
    // would play its old queue again from the top.
    if (state == AL_STOPPED)
        alSourcePlay(al_source);
}

void SoundStream::unqueue_all()
{
    ALint queued = 0;
    alGetSourcei(al_source, AL_BUFFERS_QUEUED, &queued);
    for (ALint n = 0; n < queued; ++n) {
        ALuint name = 0;
        alSourceUnqueueBuffers(al_source, 1, &name);
    }
    last_queued = -1;
}

int SoundStream::buffer_index(unsigned al_buffer) const
{
    for (int i = 0; i < buffer_count; ++i) {
        if (buffers[i]->al_buffer == al_buffer)
            return i;
    }
    return 0;
}

StreamState SoundStream::state() const
{
    auto guard = lock_streaming();
    StreamState state;
    state.playing = playing;
    state.stream_ended = stream_ended;
    state.samples_played = samples_played;
    state.buffer_ended = buffer_ended;
    for (int i = 0; i < buffer_count; ++i)
        state.buffer_samples[i] = buffers[i] ? buffers[i]->sample_count : 0;
    return state;
}

}  // namespace TarnokAudio
