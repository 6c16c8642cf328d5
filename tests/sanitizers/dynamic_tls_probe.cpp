// The leak check's probe for dynamic thread-local storage, built in an AddressSanitizer build only.
//
// The sanitizer runtime can follow every call to __tls_get_addr to learn where each thread's
// dynamic thread-local blocks lie. When a block starts 16 bytes past a page boundary, the runtime
// takes the 16 bytes before it for a header that the C library once wrote there, and reads the
// block's start and size out of them. A block from malloc has the allocator's chunk header there
// instead, so the leak check, scanning that made-up range as the process exits, faults ("Tracer
// caught signal 11") and reports nothing at all. The libraries that the tests load meet such
// blocks now and then by chance; this probe lines one up on purpose.
//
//   dynamic_tls_probe LIBRARY held     a block that only a dynamic thread-local points to: the
//                                      leak check must end cleanly and report nothing
//   dynamic_tls_probe LIBRARY dropped  the same, then the pointer is dropped: the block is leaked
//                                      and must be reported
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// Freed chunks go straight back to the allocator, so the next allocation of their size takes the
// last one freed.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr std::size_t thread_local_block_size = 5 * sizeof(void*);
constexpr std::uintptr_t page_size = 4096;

// Frees a chunk of the thread-local block's size that starts 16 bytes past a page boundary, so that
// the block, allocated next, takes its place.
void free_a_chunk_sixteen_bytes_past_a_page()
{
    std::vector<void*> passed;
    void* chunk = nullptr;
    while ((reinterpret_cast<std::uintptr_t>(chunk = std::malloc(thread_local_block_size)) % page_size) != 16)
        passed.push_back(chunk);
    for (void* other : passed)
        std::free(other);
    std::free(chunk);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW);
    auto* slots_of = library ? reinterpret_cast<void** (*)()>(dlsym(library, "thread_local_slots")) : nullptr;
    if (!slots_of) {
        std::fprintf(stderr, "cannot open the thread-local library: %s\n", dlerror());
        return 2;
    }
    free_a_chunk_sixteen_bytes_past_a_page();
    void** slots = slots_of();
    if (reinterpret_cast<std::uintptr_t>(slots) % page_size != 16) {
        std::fprintf(stderr, "the thread-local block is at %p, not 16 bytes past a page\n", static_cast<void*>(slots));
        return 2;
    }
    slots[0] = std::malloc(100);
    if (std::string_view(argv[2]) == "dropped")
        slots[0] = nullptr;
    return 0;
}
