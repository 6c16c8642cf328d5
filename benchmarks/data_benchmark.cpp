// INI parsing and saving of a 5 MB file and loading of a 20 MB workspace archive, in bytes per
// second, each beside a plain read or write of the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/data/binary_array.h"
#include "engine/data/file_io.h"
#include "engine/data/ini_object.h"
#include "tests/engine/data/archive_bytes.h"

namespace {

// Room-like groups of short keys, about 5 MB.
std::string make_ini_text()
{
    std::string text;
    for (int room = 0; text.size() < 5'000'000; ++room) {
        text += "[Room " + std::to_string(room % 97) + "," + std::to_string(room) + "]\n";
        for (int key = 0; key < 40; ++key)
            text += "Sprite " + std::to_string(key) + " = " + std::to_string(room * key) + ",12.5,Left ; note\n";
    }
    return text;
}

// Two entries per room (settings and script) of about 10 KB each, about 20 MB.
std::string make_archive()
{
    std::string archive;
    for (int room = 0; archive.size() < 20'000'000; ++room) {
        std::string room_key = std::to_string(room % 64) + "," + std::to_string(room / 64);
        archive += archive_entry(room_key + " Settings", std::string(10'000, 'S'));
        archive += archive_entry(room_key + " Script", std::string(10'000, 'P'));
    }
    return archive;
}

// The two files, in a folder of this process that goes away with it.
struct Files {
    Files() : folder(std::filesystem::temp_directory_path() / ("tarnok-data-benchmark-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder);
        std::ofstream(ini(), std::ios::binary) << make_ini_text();
        std::ofstream(archive(), std::ios::binary) << make_archive();
    }
    ~Files() { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::string ini() const { return path("Big.ini"); }
    std::string archive() const { return path("World.bin"); }
    std::size_t size(const std::string& file) const { return std::filesystem::file_size(file); }

    std::filesystem::path folder;
};

const Files& files()
{
    static const Files made;
    return made;
}

// The load prints one line per file; the benchmark's output stays readable without it.
class QuietCout {
public:
    QuietCout() : old_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~QuietCout() { std::cout.rdbuf(old_); }

private:
    std::ostringstream sink_;
    std::streambuf* old_;
};

void BM_PlainReadIni(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state) {
        read_file_bytes(files().ini(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * files().size(files().ini()));
}
BENCHMARK(BM_PlainReadIni)->Unit(benchmark::kMillisecond);

void BM_IniLoadFile(benchmark::State& state)
{
    QuietCout quiet;
    for (auto _ : state) {
        INI ini("Bench", 0, 0, 1);
        ini.load_file(files().ini(), false, false);
        benchmark::DoNotOptimize(ini.data.size());
    }
    state.SetBytesProcessed(state.iterations() * files().size(files().ini()));
}
BENCHMARK(BM_IniLoadFile)->Unit(benchmark::kMillisecond);

void BM_PlainWriteIni(benchmark::State& state)
{
    std::string bytes;
    read_file_bytes(files().ini(), bytes);
    const std::string target = files().path("plain.ini");
    for (auto _ : state)
        std::ofstream(target, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainWriteIni)->Unit(benchmark::kMillisecond);

// The save writes the text, flushes it to the disk and renames it over the old file.
void BM_IniSave(benchmark::State& state)
{
    QuietCout quiet;
    INI ini("Bench", 0, 0, 1);
    ini.load_file(files().ini(), false, false);
    const std::string target = files().path("saved.ini");
    for (auto _ : state)
        ini.save_file(target, true);
    state.SetBytesProcessed(state.iterations() * files().size(target));
}
BENCHMARK(BM_IniSave)->Unit(benchmark::kMillisecond);

void BM_PlainReadArchive(benchmark::State& state)
{
    std::string bytes;
    for (auto _ : state) {
        read_file_bytes(files().archive(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * files().size(files().archive()));
}
BENCHMARK(BM_PlainReadArchive)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoad(benchmark::State& state)
{
    for (auto _ : state) {
        BinaryArray archive("World.bin (For temporary reading)", 0, 0, 25);
        archive.load_file(files().archive());
        benchmark::DoNotOptimize(archive.workspaces.size());
    }
    state.SetBytesProcessed(state.iterations() * files().size(files().archive()));
}
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond);

}  // namespace
