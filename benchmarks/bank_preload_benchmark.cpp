// The game frame's first start decodes nearly the whole image bank on every core. This measures
// that preload on 1 to 8 threads, warm (the median of repeated runs in one process), then the
// first, cold run in a fresh process, where every page of the new pixels is touched for the first
// time, and the game's own preload call in a fresh process, and prints them side by side.
//
// Run with "--cold-run THREADS BANK" or "--in-game BANK", the program does one such fresh run and
// prints its real and CPU milliseconds on its last line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/benchmark_banks.h"
#include "benchmarks/benchmark_times.h"
#include "engine/core/mapped_file.h"
#include "engine/graphics/bank_preload.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_bank.h"
#include "game/frames/game_frame_images.h"

namespace {

constexpr int fresh_runs = 5;

void preload(benchmark::State& state, const BenchmarkBank& bank, unsigned threads)
{
    const MappedFile file(bank.path);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Image>> records;
        std::vector<Image*> pointers;
        for (int offset : bank.offsets) {
            records.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
            pointers.push_back(records.back().get());
        }
        state.ResumeTiming();
        preload_bank_images(file.bytes(), pointers, threads);
        state.PauseTiming();
        records.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(bank.offsets.size()));
}

std::string name(const BenchmarkBank& bank, unsigned threads)
{
    return "preload/" + bank.name + "/threads:" + std::to_string(threads);
}

double process_cpu_ms()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Times one call in this process and prints "real CPU" in milliseconds.
template <typename Call>
int time_once(Call call)
{
    const double cpu_start = process_cpu_ms();
    const auto start = std::chrono::steady_clock::now();
    call();
    const double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n%.2f %.2f\n", real, process_cpu_ms() - cpu_start);
    return 0;
}

// The generated bank's records as the game frame decodes them, on fresh records.
int cold_run(unsigned threads, const std::string& bank_path)
{
    const MappedFile file(bank_path);
    std::vector<std::unique_ptr<Image>> records;
    std::vector<Image*> pointers;
    for (const Image* record : game_frame_bank_records()) {
        records.push_back(std::make_unique<Image>(record->offset, 0, 0, 0, 0));
        pointers.push_back(records.back().get());
    }
    return time_once([&] { preload_bank_images(file.bytes(), pointers, threads); });
}

// What the game frame's first start calls, on the game's own records; the bank is open already,
// as the image preloader frame opened it.
int in_game_run(const std::string& bank_path)
{
    set_image_bank_path(bank_path);
    if (image_bank_bytes().empty())
        return 1;
    return time_once(preload_game_frame_images);
}

// The median real and CPU times of fresh processes running this program with the arguments.
MeasuredTime fresh_process_median(const std::string& arguments)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<double> real, cpu;
    for (int run = 0; run < fresh_runs; ++run) {
        std::FILE* child = popen(("'" + self + "' " + arguments + " 2>/dev/null").c_str(), "r");
        double last_real = -1, last_cpu = -1;
        char line[256];
        while (child && std::fgets(line, sizeof line, child))
            std::sscanf(line, "%lf %lf", &last_real, &last_cpu);
        if (!child || pclose(child) != 0 || last_real < 0)
            return {-1, -1};
        real.push_back(last_real);
        cpu.push_back(last_cpu);
    }
    std::sort(real.begin(), real.end());
    std::sort(cpu.begin(), cpu.end());
    return {real[real.size() / 2], cpu[cpu.size() / 2]};
}

void print_row(const std::string& label, MeasuredTime time)
{
    std::printf("%-40s %10.1f %10.1f\n", label.c_str(), time.real_ms, time.cpu_ms);
}

void print_preload_table(const MeasuredTimes& times, unsigned all_cores)
{
    const BenchmarkBank& bank = generated_bank();
    std::printf("\nPreload of the generated bank (%zu pictures); fresh processes: median of %d\n",
                bank.offsets.size(), fresh_runs);
    std::printf("%-40s %10s %10s\n", "", "real ms", "CPU ms");
    for (unsigned threads : {1u, all_cores}) {
        const std::string on = std::to_string(threads) + (threads == 1 ? " thread" : " threads");
        if (const auto warm = times.find(name(bank, threads)); warm != times.end())
            print_row(on + ", warm median", warm->second);
        print_row(on + ", cold first run",
                  fresh_process_median("--cold-run " + std::to_string(threads) + " '" + bank.path + "'"));
    }
    // The game's own call with nothing decoded before it: what the game frame's start costs when
    // the image preloader frame has not started the preload in the background.
    print_row("in-game preload, " + std::to_string(all_cores) + " threads",
              fresh_process_median("--in-game '" + bank.path + "'"));
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--cold-run" && argc == 4)
        return cold_run(unsigned(std::stoul(argv[2])), argv[3]);
    if (mode == "--in-game" && argc == 3)
        return in_game_run(argv[2]);

    const unsigned all_cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<unsigned> thread_counts = {1, 2, 4, 8};
    if (std::find(thread_counts.begin(), thread_counts.end(), all_cores) == thread_counts.end())
        thread_counts.push_back(all_cores);
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()})
        for (unsigned threads : thread_counts)
            benchmark::RegisterBenchmark(name(*bank, threads).c_str(),
                                         [bank, threads](benchmark::State& state) { preload(state, *bank, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Repetitions(5)
                ->DisplayAggregatesOnly(true);
    const MeasuredTimes times = run_benchmarks(argc, argv);

    std::printf("\nWarm preload on %u threads against one (real time):\n", all_cores);
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()})
        print_ratio(times, bank->name + " bank: speed-up", name(*bank, 1), name(*bank, all_cores), false,
                    bank != &generated_bank() ? "for comparison"
                    : all_cores == 8          ? "goal at least 6 on 8 idle cores"
                                              : "goal at least 6 on 8 idle cores; " + std::to_string(all_cores) +
                                                    " here");
    // The CPU time that the threads add up to, against one thread's: near 1 when they do not get in
    // each other's way, whatever the machine's load. The speed-up above needs idle cores.
    std::printf("\nCPU time of the preload on %u threads against one (process CPU time):\n", all_cores);
    for (const BenchmarkBank* bank : {&generated_bank(), &sprite_bank()})
        print_ratio(times, bank->name + " bank: CPU time", name(*bank, all_cores), name(*bank, 1), true,
                    "1 when the threads cost nothing extra");
    print_preload_table(times, all_cores);
    return 0;
}
