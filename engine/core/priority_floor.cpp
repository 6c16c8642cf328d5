// The floor under the priority of the game's threads. Mesa's shader cache writes on a thread that
// lowers its own priority to the least there is; but the process ends only when its last thread
// has, and on a busy machine a thread of the least priority waits seconds for a processor, then
// frees the game's memory at that pace as the last one out. So the graphics driver, asking for less
// than the game's priority (its main thread's) for a thread of the game, gets the game's.
//
// The driver is told by the file of the object whose code makes the call (dladdr): a DRI driver,
// which the GL library loads by the name "<driver>_dri.so" from its drivers' folder (or from the
// folders LIBGL_DRIVERS_PATH names, hence the name and not the folder), or the library that holds
// the same driver code in later Mesa releases, "libgallium-<version>.so". Every other call acts as
// the system's: the game's own, and any that a world's script makes, whatever its path
// (os.setpriority, os.nice, ctypes, a C extension). This definition stands in for the C
// library's: the game's program exports it, so that the libraries it loads call it too.
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace {

// The name of the file of the object (the program or a library) that holds the address; empty for
// none.
std::string_view file_holding(const void* address)
{
    Dl_info info{};
    if (!address || !::dladdr(address, &info) || !info.dli_fname)
        return {};
    const std::string_view path = info.dli_fname;
    return path.substr(path.rfind('/') + 1);
}

bool asked_by_the_graphics_driver(const void* return_address)
{
    const std::string_view file = file_holding(return_address);
    return file.ends_with("_dri.so") || file.starts_with("libgallium");
}

bool names_a_thread_of_the_game(__priority_which_t which, id_t who)
{
    return which == PRIO_PROCESS &&
           (who == 0 || ::access(("/proc/self/task/" + std::to_string(who)).c_str(), F_OK) == 0);
}

}  // namespace

extern "C" int setpriority(__priority_which_t which, id_t who, int priority) noexcept
{
    if (names_a_thread_of_the_game(which, who) && asked_by_the_graphics_driver(__builtin_return_address(0))) {
        errno = 0;
        const int games = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
        if (errno == 0)
            priority = std::min(priority, games);
    }
    return static_cast<int>(::syscall(SYS_setpriority, which, who, priority));
}
