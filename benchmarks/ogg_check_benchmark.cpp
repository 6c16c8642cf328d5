// The cost of an Ogg file's first open as the game makes it: the file read, its headers walked,
// the checker's decoding in its own process, then the game's decoder opened on the same bytes
// and its first second decoded (a stream's first buffer). Later opens of the same bytes skip the
// two checks. Each figure has beside it what the checker took (its time, processor time and peak
// memory, against its limits) and the machine's load of the last minute.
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
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/machine_load.h"
#include "engine/audio/ogg_check/ogg_check_process.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/audio/ogg_check/ogg_header_walk.h"
#include "engine/data/file_io.h"
#include "tests/engine/audio/sound_fixtures.h"

namespace {

using namespace TarnokAudio;

void FirstOpen(benchmark::State& state, const std::string& path)
{
    const OggCheckLimits limits;
    double checker_ms = 0, checker_counted_ms = 0, checker_cpu_ms = 0, checker_peak_mb = 0;
    for (auto _ : state) {
        auto bytes = std::make_shared<std::string>();
        if (!read_file_bytes(path, *bytes) || !ogg_headers_pass(*bytes)) {
            state.SkipWithError("the file was refused before the checker");
            return;
        }
        const OggCheckReport report = run_ogg_checker(*bytes, limits);
        if (report.verdict != OggCheckVerdict::passed) {
            state.SkipWithError("the checker did not pass the file");
            return;
        }
        OggDecoder decoder(bytes);
        std::vector<std::int16_t> second(static_cast<std::size_t>(decoder.sample_rate * decoder.channels));
        benchmark::DoNotOptimize(decoder.read(second.data(), static_cast<int>(second.size())));
        checker_ms = std::max(checker_ms, report.wall_ms);
        checker_counted_ms = std::max(checker_counted_ms, report.wall_ms - report.waited_ms);
        checker_cpu_ms = std::max(checker_cpu_ms, report.cpu_ms);
        checker_peak_mb = std::max(checker_peak_mb, report.peak_memory_bytes / 1048576.0);
    }
    state.counters["checker_ms_max"] = checker_ms;
    // What the time limit counts: less the time the checker waited for a processor.
    state.counters["checker_counted_ms_max"] = checker_counted_ms;
    state.counters["checker_cpu_ms_max"] = checker_cpu_ms;
    state.counters["checker_peak_MB"] = checker_peak_mb;
    state.counters["time_limit_ms"] = static_cast<double>(limits.time.count());
    state.counters["memory_limit_MB"] = static_cast<double>(limits.memory_bytes) / 1048576.0;
    report_machine_load(state);
}

// Five minutes of a stereo chord at 44100 Hz, as long as a long music track, in a file that the
// benchmark removes when it ends.
std::string five_minute_track()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tarnok-ogg-check-benchmark-" + std::to_string(getpid()) + ".ogg"))
            .string();
    std::ofstream(path, std::ios::binary) << ogg_bytes(tone(44100, 2, 300.0, 220.0), 2, 44100);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<std::string> files(argv + 1, argv + argc);
    std::string encoded_here;
    if (files.empty())
        files = {TARNOK_TEST_WORLD "/World/Music/Hollow Theme.ogg", encoded_here = five_minute_track()};
    for (const std::string& file : files)
        benchmark::RegisterBenchmark(("FirstOpen/" + std::filesystem::path(file).filename().string()).c_str(),
                                     FirstOpen, file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!encoded_here.empty())
        std::filesystem::remove(encoded_here);
    return 0;
}
