// Runs a fuzz harness over saved inputs, for the regular test suite: the seed corpus and every
// crash input ever found, so that a fixed fault stays fixed. Arguments are files or folders (read
// in name order); a folder that does not exist holds no inputs. Fails when no input was found, and
// ends (by SIGPROF) when an input takes more processor time than the fuzzer's time limit
// (scripts/fuzz.sh), so that a hang found once stays found. Processor time, not the clock's: on a
// busy machine an input takes longer by the clock, as much as the machine is busy. (An Ogg
// input's checker, a process of its own, is held to its own limits.)
#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace fs = std::filesystem;

constexpr long seconds_per_input = 10;

// SIGPROF, which ends the process, once it has taken that much more processor time; 0 stops it.
void set_processor_time_limit(long seconds)
{
    itimerval limit{};
    limit.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &limit, nullptr);
}

int main(int argc, char** argv)
{
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        fs::path given(argv[i]);
        if (fs::is_regular_file(given))
            inputs.push_back(given);
        else if (fs::is_directory(given))
            for (const auto& entry : fs::recursive_directory_iterator(given))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        // Named first, so that a crash shows which input caused it.
        std::fprintf(stderr, "Replaying %s\n", input.c_str());
        std::ifstream file(input, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        set_processor_time_limit(seconds_per_input);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        set_processor_time_limit(0);
    }
    std::fprintf(stderr, "Replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
