/*
 * Gives a fuzz harness its way to fail, its quiet and its files. A failed check prints through C
 * stdio, which still works after the C++ stream buffers are swapped, and then aborts. Input bytes
 * become a named file in memory, while files that a harness writes go to one folder per process,
 * made on first request.
 */
#include "tests/fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>

void fuzz_check_failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "Fuzz check failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

}  // namespace

void silence_standard_streams()
{
    // Never destroyed: the standard streams are flushed after every static object has gone.
    static NullBuffer* const nowhere = new NullBuffer;
    std::cout.rdbuf(nowhere);
    std::cerr.rdbuf(nowhere);
}

MemoryFile::MemoryFile(std::string_view bytes)
{
    fd_ = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd_ < 0)
        fuzz_check_failed("memfd_create", __FILE__, __LINE__);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n <= 0)
            fuzz_check_failed("write to the memory file", __FILE__, __LINE__);
        written += static_cast<std::size_t>(n);
    }
    // Opening this name gives a reader its own position at byte 0, although fd_ itself now stands
    // at the end.
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile()
{
    ::close(fd_);
}

const std::string& scratch_folder()
{
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        // In memory where there is such a folder: the INI harness saves with a flush every run.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string made = (base / "tarnok-fuzz-XXXXXX").string();
        if (!::mkdtemp(made.data()))
            fuzz_check_failed("mkdtemp", __FILE__, __LINE__);
        // The exit handler cannot capture anything. This copy is constructed before the handler is
        // registered, so it is destroyed after the handler has run; folder is finished later and
        // goes earlier.
        static std::string removed_at_exit;
        removed_at_exit = made;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed_at_exit, ignored);
        });
        return made;
    }();
    return folder;
}
