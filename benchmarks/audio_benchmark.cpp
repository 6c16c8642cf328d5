// CPU time of the streaming thread's work for one second of sound with 32 streams playing: eight
// streaming passes, each after 1/8 s of mixing on OpenAL Soft's loopback output. The mixing itself
// is not counted; the passes (unqueueing, decoding one second per played buffer, uploading) are.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/sound_stream.h"
#include "tests/engine/audio/sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr int stream_count = 32;
constexpr int passes_per_second = 8;

// A folder of its own, removed when the benchmark ends.
struct ScratchFolder {
    ScratchFolder() : path(fs::temp_directory_path() / ("tarnok-audio-benchmark-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

// 20 s of 44100 Hz stereo, as music and ambiance are.
std::string write_music(const ScratchFolder& folder, bool ogg)
{
    Samples music = tone(44100, 2, 20.0, 220.0);
    std::string path = (folder.path / (ogg ? "music.ogg" : "music.wav")).string();
    if (ogg) {
        write_ogg(path, music, 2, 44100);
    } else {
        std::ofstream(path, std::ios::binary) << wav_file(music, 2, 44100);
    }
    return path;
}

void StreamingPassesPerSecondOfSound(benchmark::State& state)
{
    bool ogg = state.range(0) == 1;
    ScratchFolder folder;
    std::string path = write_music(folder, ogg);
    open_audio(AudioOutput::loopback, StreamDriver::manual);
    if (!audio_device->is_open()) {
        state.SkipWithError("OpenAL Soft's loopback output did not open");
        return;
    }
    {
        std::vector<std::unique_ptr<TarnokAudio::SoundStream>> streams;
        for (int i = 0; i < stream_count; ++i) {
            streams.push_back(std::make_unique<TarnokAudio::SoundStream>(path));
            streams.back()->set_loop(true);
            streams.back()->play();
        }
        for (auto _ : state) {
            for (int pass = 0; pass < passes_per_second; ++pass) {
                state.PauseTiming();
                audio_device->render(loopback_rate / passes_per_second);
                state.ResumeTiming();
                audio_device->update_streams();
            }
        }
        state.SetLabel(ogg ? "Ogg Vorbis" : "WAV");
    }
    close_audio();
}

BENCHMARK(StreamingPassesPerSecondOfSound)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
