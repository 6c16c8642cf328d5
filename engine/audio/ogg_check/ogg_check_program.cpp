// The Ogg file checker, a program of its own beside the game: it decodes the bytes of one Ogg file,
// given on its standard input, as the game would (ogg_trial.h), and tells by its exit status
// whether that went through. Whatever the file does to libvorbis (a fault, a stack overflow, an
// endless loop, a runaway allocation) ends or stops this process, which the game watches and stops
// at its limits (ogg_check_process.h). The decoding runs on a thread whose stack has the size
// given as the only argument, far smaller than the stacks the game decodes on.
#include <link.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/ogg_check/ogg_trial.h"

namespace {

constexpr int not_run = 4;

std::string standard_input()
{
    std::string bytes;
    char part[1 << 16];
    for (ssize_t got; (got = ::read(STDIN_FILENO, part, sizeof part)) != 0;) {
        if (got < 0)
            std::_Exit(not_run);
        bytes.append(part, static_cast<std::size_t>(got));
    }
    return bytes;
}

// The thread-local storage of the modules loaded at start, which the C library places at the top of
// each thread's stack: a sanitizer's runtime keeps most of a megabyte there.
std::size_t static_thread_storage()
{
    std::size_t bytes = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* module, std::size_t, void* total) {
            for (int i = 0; i < module->dlpi_phnum; ++i)
                if (module->dlpi_phdr[i].p_type == PT_TLS)
                    *static_cast<std::size_t*>(total) += module->dlpi_phdr[i].p_memsz + module->dlpi_phdr[i].p_align;
            return 0;
        },
        &bytes);
    return bytes;
}

struct Trial {
    std::shared_ptr<const std::string> bytes;
    bool passed = false;
};

void* run_trial(void* trial)
{
    auto& run = *static_cast<Trial*>(trial);
    run.passed = TarnokAudio::ogg_trial_passes(run.bytes);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    char* end = nullptr;
    const unsigned long long stack_bytes = argc == 2 ? std::strtoull(argv[1], &end, 10) : 0;
    if (stack_bytes == 0 || *end != '\0')
        std::_Exit(not_run);
    Trial trial{std::make_shared<const std::string>(standard_input())};
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 ||
        pthread_attr_setstacksize(&attributes, stack_bytes + static_thread_storage()) != 0 ||
        pthread_create(&thread, &attributes, run_trial, &trial) != 0 || pthread_join(thread, nullptr) != 0)
        std::_Exit(not_run);
    // Without running the exit handlers: the verdict is all the game reads, and a leak check at the
    // exit of a sanitized build would change it.
    std::_Exit(trial.passed ? TarnokAudio::ogg_trial_passed : TarnokAudio::ogg_trial_refused);
}
