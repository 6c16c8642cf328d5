// Shared pieces of the fuzz harnesses: a check that stops the run where an invariant breaks,
// quiet standard streams (the readers report every fault they meet), and inputs handed to the
// readers that only take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Aborts with the failed condition, so the fuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                       \
    do {                                                                            \
        if (!(condition))                                                           \
            fuzz_check_failed(#condition, __FILE__, __LINE__);                      \
    } while (false)

[[noreturn]] void fuzz_check_failed(const char* condition, const char* file, int line);

// Sends std::cout and std::cerr nowhere for the rest of the process.
void silence_standard_streams();

inline std::string_view input_bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes as a file that lives in memory while the object lives; path() opens it by name.
class MemoryFile {
public:
    explicit MemoryFile(std::string_view bytes);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

// A folder of its own for the harness's files, removed when the process ends.
const std::string& scratch_folder();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
