// Built into every program of an AddressSanitizer build only (TARNOK_ASAN, see CMakeLists.txt).
//
// Mesa unloads its software driver when the last X display closes (glfwTerminate). Memory that the
// driver still held then has no owner that LeakSanitizer can see, nor a library name to suppress
// it by, and every program that drew anything would report it as leaked. Loaded once more here and
// never unloaded, the driver keeps what it holds reachable until the process ends.
#include <dlfcn.h>

namespace {

[[maybe_unused]] void* const kept_gl_driver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);

}  // namespace
