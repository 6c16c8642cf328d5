// A library with thread-local storage of its own, for dynamic_tls_probe.cpp. Opened with dlopen
// after the program started, its thread-locals live in a block that the C library allocates with
// malloc the first time a thread touches them: 40 bytes, small enough for the sanitizer's
// allocator to place it right after a 16-byte chunk header.
namespace {

thread_local void* slots[5] = {};

}  // namespace

// This thread's slots; the first call allocates their block.
extern "C" void** thread_local_slots()
{
    return slots;
}
