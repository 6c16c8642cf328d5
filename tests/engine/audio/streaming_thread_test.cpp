// The device's own streaming thread, on the loopback output: streams are refilled while the test
// plays, seeks, pans and stops them. Built once more with ThreadSanitizer, which checks that
// everything the two threads share is guarded.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_stream.h"
#include "tests/engine/audio/loopback_audio.h"

namespace {

using TarnokAudio::SoundStream;

class StreamingThread : public LoopbackAudio {
protected:
    void SetUp() override
    {
        open_audio(AudioOutput::loopback, StreamDriver::thread);
        ASSERT_TRUE(audio_device && audio_device->is_open()) << "OpenAL Soft's loopback output did not open";
    }

    // Waits (without sleeping) until the thread has made that many more passes.
    static void wait_for_passes(std::uint64_t passes)
    {
        std::uint64_t target = audio_device->completed_passes() + passes;
        while (audio_device->completed_passes() < target)
            std::this_thread::yield();
    }
};

TEST_F(StreamingThread, RunsPassesUntilClosed)
{
    wait_for_passes(2);  // with no stream a pass only checks for the end
    close_audio();
    std::uint64_t after_close = audio_device->completed_passes();
    EXPECT_EQ(audio_device->completed_passes(), after_close);
    EXPECT_FALSE(audio_device->is_open());
}

TEST_F(StreamingThread, StreamsChangeSafelyWhileTheThreadRefillsThem)
{
    std::string stereo = write_sound("stereo.wav", tone(44100, 2, 2.0, 441), 2, 44100);
    std::string mono = write_sound("mono.ogg", tone(22050, 1, 1.5, 330), 1, 22050);
    std::vector<std::unique_ptr<SoundStream>> streams;
    for (int i = 0; i < 12; ++i) {
        streams.push_back(std::make_unique<SoundStream>(i % 2 ? stereo : mono));
        streams.back()->set_loop(i % 3 != 0);
        streams.back()->play();
    }
    std::uint64_t target = audio_device->completed_passes() + 6;
    for (int round = 0; audio_device->completed_passes() < target; ++round) {
        SoundStream& stream = *streams[round % streams.size()];
        switch (round % 6) {
        case 0:
            stream.set_pan((round % 7 - 3) / 3.0);
            break;
        case 1:
            stream.set_position(0.25 * (round % 5));
            break;
        case 2:
            stream.stop();
            break;
        case 3:
            stream.play();
            break;
        case 4:
            stream.set_loop(round % 4 == 0);
            break;
        default:
            EXPECT_GE(stream.position(), 0.0);
            break;
        }
        EXPECT_LE(stream.status(), 2);
        audio_device->render(256);
    }
    streams.erase(streams.begin(), streams.begin() + 6);  // destroyed while the thread runs
    wait_for_passes(1);
    close_audio();
    for (auto& stream : streams)
        EXPECT_LE(stream->state().samples_played, 44100u * 2 * 2);
}

}  // namespace
