// The cost of an Ogg file's first open as the game makes it: the file opened, the checker started
// on it in a process of its own (its page walk and its decoding), its verdict taken, then the
// game's decoder opened on the same descriptor and its first second decoded (a stream's first
// buffer). Later opens of the same file skip the check. Each figure has beside it what the checker
// took (its time, processor time and peak memory, against its limits) and the machine's load of
// the last minute.
//
//   ogg_check_benchmark [FILE.ogg...]
//
// Without files it times the demo world's music and a five-minute track encoded here; a real long
// track can be named instead.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/machine_load.h"
#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_decoder.h"
#include "tests/engine/audio/sound_fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace TarnokAudio;

// A folder of the benchmark's own, removed when it ends.
const fs::path& scratch()
{
    static const fs::path folder = fs::temp_directory_path() / ("tarnok-ogg-check-benchmark-" + std::to_string(getpid()));
    return folder;
}

void FirstOpen(benchmark::State& state, const std::string& path)
{
    // Every open is a first one: the file under a name not opened before.
    const fs::path original = scratch() / ("original-" + fs::path(path).filename().string());
    fs::copy_file(path, original, fs::copy_options::overwrite_existing);
    static int opens = 0;
    double checker_ms = 0, checker_cpu_ms = 0, checker_peak_mb = 0, time_allowed_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path name = scratch() / ("open-" + std::to_string(++opens) + ".ogg");
        fs::create_hard_link(original, name);
        state.ResumeTiming();
        const CheckedOgg checked = checked_ogg_file_awaited(name.string(), SoundUse::streamed);
        if (checked.state != CheckedOgg::State::passed) {
            state.SkipWithError("the check did not pass the file");
            return;
        }
        OggDecoder decoder(checked.file);
        std::vector<std::int16_t> second(static_cast<std::size_t>(decoder.sample_rate * decoder.channels));
        benchmark::DoNotOptimize(decoder.read(second.data(), static_cast<int>(second.size())));
        checker_ms = std::max(checker_ms, checked.report.wall_ms);
        checker_cpu_ms = std::max(checker_cpu_ms, checked.report.cpu_ms);
        checker_peak_mb = std::max(checker_peak_mb, checked.report.peak_memory_bytes / 1048576.0);
        time_allowed_ms = static_cast<double>(checked.report.time_allowed.count());
    }
    state.counters["checker_ms_max"] = checker_ms;
    // What the time limit counts, and the limit that the file's work sets.
    state.counters["checker_cpu_ms_max"] = checker_cpu_ms;
    state.counters["cpu_allowed_ms"] = time_allowed_ms;
    state.counters["checker_peak_MB"] = checker_peak_mb;
    state.counters["memory_limit_MB"] = static_cast<double>(checker_memory_bytes) / 1048576.0;
    report_machine_load(state);
}

// Five minutes of a stereo chord at 44100 Hz, as long as a long music track.
std::string five_minute_track()
{
    const std::string path = (scratch() / "five-minutes.ogg").string();
    std::ofstream(path, std::ios::binary) << ogg_bytes(tone(44100, 2, 300.0, 220.0), 2, 44100);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> files(argv + 1, argv + argc);
    fs::create_directories(scratch());
    if (files.empty())
        files = {TARNOK_TEST_WORLD "/World/Music/Hollow Theme.ogg", five_minute_track()};
    for (const std::string& file : files)
        benchmark::RegisterBenchmark(("FirstOpen/" + std::filesystem::path(file).filename().string()).c_str(),
                                     FirstOpen, file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(scratch());
    return 0;
}
