#include "tests/support/run_queue_time.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace {

// The second field of a thread's schedstat: its nanoseconds on a run queue; -1 when unreadable.
long long run_queue_nanoseconds(const std::string& schedstat)
{
    const int file = ::open(schedstat.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return -1;
    char text[128];
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? static_cast<long long>(waited) : -1;
}

// Of every thread of a process that lists its threads in the folder, except those the filter
// turns down: their nanoseconds on a run queue.
template <typename Filter>
long long run_queue_nanoseconds_of_threads(const std::string& tasks, Filter counted)
{
    long long sum = 0;
    DIR* folder = ::opendir(tasks.c_str());
    if (!folder)
        return 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        const pid_t thread = static_cast<pid_t>(std::atol(entry->d_name));
        if (!counted(thread))
            continue;
        const long long waited = run_queue_nanoseconds(tasks + "/" + entry->d_name + "/schedstat");
        sum += waited > 0 ? waited : 0;
    }
    ::closedir(folder);
    return sum;
}

// What the process knows of its threads beyond what the system lists: those counted out, with
// their tallies as they were counted out, and those that have ended, with their last tallies. So
// the sum never jumps as a thread is counted out or ends: from then on its part stands still. Never
// destroyed: threads end while the program ends.
struct ThreadBook {
    std::mutex mutex;
    std::map<pid_t, long long> counted_out;
    // Ended, or ending: their part is in ended_nanoseconds, though the system may list them a moment
    // longer. A new thread given the same id takes it off.
    std::set<pid_t> ended;
    long long ended_nanoseconds = 0;
};

long long own_run_queue_nanoseconds()
{
    const long long waited = run_queue_nanoseconds("/proc/thread-self/schedstat");
    return waited > 0 ? waited : 0;
}

ThreadBook& book()
{
    static ThreadBook& threads = *new ThreadBook;
    return threads;
}

// Made as the program starts, on its one thread, before any thread that notes itself in it: a
// thread sanitizer then sees each note made after the making. (This file is built without the
// sanitizer, so the guard of a first use made by two threads at once is hidden from it.)
[[maybe_unused]] const ThreadBook& book_made_at_start = book();

void thread_begins()
{
    ThreadBook& threads = book();
    const std::lock_guard<std::mutex> guard(threads.mutex);
    threads.ended.erase(::gettid());
}

void thread_ends()
{
    ThreadBook& threads = book();
    const pid_t self = ::gettid();
    const std::lock_guard<std::mutex> guard(threads.mutex);
    const auto counted_out = threads.counted_out.find(self);
    if (counted_out != threads.counted_out.end()) {
        threads.ended_nanoseconds += counted_out->second;
        threads.counted_out.erase(counted_out);
    } else {
        threads.ended_nanoseconds += own_run_queue_nanoseconds();
    }
    threads.ended.insert(self);
}

struct ThreadStart {
    void* (*work)(void*);
    void* argument;
};

// A thread's whole life: its work, then the note of its tally, whether the work returns or the
// thread ends from within it (pthread_exit and cancellation unwind through here).
void* run_and_note_the_end(void* given)
{
    const ThreadStart start = *static_cast<ThreadStart*>(given);
    delete static_cast<ThreadStart*>(given);
    thread_begins();
    struct NoteOnLeaving {
        ~NoteOnLeaving() { thread_ends(); }
    } note;
    return start.work(start.argument);
}

// The display server: the process that owns the socket of the display that DISPLAY names (":N"
// or "unix:N", a local display); 0 when there is none.
pid_t find_display_server()
{
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return 0;
    const char* colon = std::strchr(display, ':');
    if (!colon || !(colon == display || std::strncmp(display, "unix:", 5) == 0))
        return 0;
    const std::string number(colon + 1, std::strcspn(colon + 1, "."));
    const std::string path = "/tmp/.X11-unix/X" + number;
    // The abstract name first, then the file, as the display library tries them.
    for (const bool abstract : {true, false}) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return 0;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        ucred peer{};
        socklen_t peer_size = sizeof peer;
        const bool found = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                           ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) == 0;
        ::close(socket);
        if (found)
            return peer.pid;
    }
    return 0;
}

}  // namespace

// Every thread that the process makes, the libraries' as the test's, is made through this one.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*work)(void*),
                              void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    auto* start = new ThreadStart{work, argument};
    const int error = create(thread, attributes, run_and_note_the_end, start);
    if (error != 0)
        delete start;
    return error;
}

double run_queue_seconds_of_this_thread()
{
    return static_cast<double>(run_queue_nanoseconds("/proc/thread-self/schedstat")) / 1e9;
}

double run_queue_seconds_of_waited_for_threads()
{
    static const pid_t display_server = find_display_server();
    long long sum = 0;
    {
        ThreadBook& threads = book();
        const pid_t self = ::gettid();
        const std::lock_guard<std::mutex> guard(threads.mutex);
        sum = threads.ended_nanoseconds;
        for (const auto& [thread, part] : threads.counted_out)
            sum += part;
        sum += run_queue_nanoseconds_of_threads("/proc/self/task", [&](pid_t thread) {
            return thread != self && !threads.counted_out.contains(thread) && !threads.ended.contains(thread);
        });
    }
    if (display_server > 0)
        sum += run_queue_nanoseconds_of_threads("/proc/" + std::to_string(display_server) + "/task",
                                                [](pid_t) { return true; });
    return static_cast<double>(sum) / 1e9;
}

void count_out_this_thread()
{
    ThreadBook& threads = book();
    const std::lock_guard<std::mutex> guard(threads.mutex);
    threads.counted_out.emplace(::gettid(), own_run_queue_nanoseconds());
}
