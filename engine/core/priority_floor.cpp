// The floor under the priority of the game's threads. Mesa's shader cache writes on a thread that
// lowers its own priority to the least there is; but the process ends only when its last thread
// has, and on a busy machine a thread of the least priority waits seconds for a processor, then
// frees the game's memory at that pace as the last one out. So a library that the game loads
// (Mesa's driver and what it loads in turn) and that asks for less than the game's priority (its
// main thread's) for a thread of the game gets the game's.
//
// The game's own code and the interpreter of its world's scripts are set as they ask, as the
// system sets them: a script's os.setpriority acts on the thread it names, as its os.nice does
// (the C library's nice() reaches the system without this). Other processes (the Ogg checkers)
// are set as asked. This definition stands in for the C library's: the game's program exports
// it, so that the libraries it loads call it too.
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace {

// Where the object (the program or a library) that holds the address is loaded; null for none.
const void* object_holding(const void* address)
{
    Dl_info info{};
    return address && ::dladdr(address, &info) ? info.dli_fbase : nullptr;
}

// The call comes from the program itself or from the Python interpreter, which the program loads
// to run the world's scripts.
bool asked_by_the_game(const void* return_address)
{
    static const void* const program = object_holding(reinterpret_cast<const void*>(&object_holding));
    static const void* const interpreter = object_holding(::dlsym(RTLD_DEFAULT, "Py_IsInitialized"));
    const void* caller = object_holding(return_address);
    return caller && (caller == program || caller == interpreter);
}

bool names_a_thread_of_the_game(__priority_which_t which, id_t who)
{
    return which == PRIO_PROCESS &&
           (who == 0 || ::access(("/proc/self/task/" + std::to_string(who)).c_str(), F_OK) == 0);
}

}  // namespace

extern "C" int setpriority(__priority_which_t which, id_t who, int priority) noexcept
{
    if (names_a_thread_of_the_game(which, who) && !asked_by_the_game(__builtin_return_address(0))) {
        errno = 0;
        const int games = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
        if (errno == 0)
            priority = std::min(priority, games);
    }
    return static_cast<int>(::syscall(SYS_setpriority, which, who, priority));
}
