/*
 * Runs a program as a child process with its standard output and error joined in one pipe, and
 * learns about it from that pipe, the X server and /proc. The waits of the class go through
 * read_output, which also keeps the pipe drained, so a program that prints much is not blocked
 * while a test waits for it. The members carry the state between calls: output_ turns -1 once the
 * pipe has ended, and pid_ once the process is reaped. The free functions need only a process id,
 * so they also serve processes that outlive the one that started them.
 */
#include "tests/support/game_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/audio/ogg_check/ogg_checker_protocol.h"
#include "engine/audio/ogg_check/shown_process.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The display server is shared with other tests, whose windows may go at any moment: one that goes
// between the listing of the windows and the question to it is no error of this test's.
int ignore_a_window_gone(Display*, XErrorEvent*)
{
    // Returning is what matters: Xlib's default handler would end the whole test program.
    return 0;
}

// The top-level windows of the process, as the window library marks them.
std::vector<Window> windows_of(Display* display, pid_t pid)
{
    std::vector<Window> found;
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                               &data) == Success &&
            data) {
            // Xlib hands a 32-bit property back as an array of longs, hence the cast to unsigned
            // long. A window without the property gives no items.
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found.push_back(children[i]);
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

GameProcess::GameProcess(const fs::path& folder)
{
    int ends[2];
    // Close-on-exec keeps both ends out of the started program; the copies that dup2 makes on its
    // standard output and error do not carry the flag and stay open.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    char* arguments[] = {const_cast<char*>(TARNOK_GAME_BINARY), nullptr};
    // posix_spawn returns an error number and may leave the id unspecified, so -1 is set for
    // started() and the destructor to rely on.
    if (posix_spawn(&pid_, TARNOK_GAME_BINARY, &actions, nullptr, arguments, environ) != 0)
        pid_ = -1;
    // This process must give up its own writing end too: while it is open, a read never reports
    // the end of the output, and the waits for that end would hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    output_ = ends[0];
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
}

GameProcess::~GameProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        ::close(output_);
}

// Waits up to wait_ms for output or its end (0 only looks, -1 waits without a bound), then takes
// all that is there.
void GameProcess::read_output(int wait_ms)
{
    if (output_ < 0)
        return;
    pollfd readable{output_, POLLIN, 0};
    ::poll(&readable, 1, wait_ms);
    char part[4096];
    ssize_t got;
    // The pipe does not block, so the loop ends with -1 once it is empty and with 0 at its end.
    // For example, 5000 waiting bytes come as 4096 and 904, then -1.
    while ((got = ::read(output_, part, sizeof part)) > 0)
        read_.append(part, static_cast<std::size_t>(got));
    if (got == 0) {
        // Every writer has let go: the program has ended, or is ending.
        ::close(output_);
        output_ = -1;
    }
}

const std::string& GameProcess::output()
{
    read_output(0);
    return read_;
}

// Searches all output since the start, so a text printed before the call counts, as does one split
// between two reads. The text is looked for before the end is tested, so last words are not
// missed.
bool GameProcess::wait_for_output(const std::string& text)
{
    while (read_.find(text) == std::string::npos) {
        if (output_ < 0)
            return false;
        read_output(-1);
    }
    return true;
}

double GameProcess::main_thread_processor_seconds() const
{
    const std::string main_thread = std::to_string(pid_);
    // The main thread's id equals the process id. The stat file under task counts that thread
    // alone, where the one of the process would add up its threads.
    const auto stat = TarnokAudio::shown_stat(fs::path("/proc") / main_thread / "task" / main_thread / "stat");
    return stat ? stat->cpu_ms / 1000.0 : 0;
}

std::vector<pid_t> GameProcess::checkers(const fs::path& reading) const
{
    return checkers_of(pid_, reading);
}

std::vector<pid_t> GameProcess::wait_for_checkers(std::size_t count, const fs::path& reading)
{
    std::vector<pid_t> running = checkers(reading);
    while (running.size() < count && output_ >= 0) {
        // This is the pause between two looks: 5 ms at most, less when output arrives.
        read_output(5);
        running = checkers(reading);
    }
    return running;
}

bool GameProcess::close_window()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto handler = XSetErrorHandler(ignore_a_window_gone);
    const std::vector<Window> windows = windows_of(display, pid_);
    for (Window window : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    // Errors arrive asynchronously; this round trip brings those of the sent messages in while the
    // ignoring handler is still set.
    XSync(display, False);
    XSetErrorHandler(handler);
    XCloseDisplay(display);
    // True says that a window was asked to close, not that the program has ended.
    return !windows.empty();
}

void GameProcess::signal(int number)
{
    ::kill(pid_, number);
}

void GameProcess::wait_until_ended()
{
    // A program that cannot write its last lines does not end.
    while (output_ >= 0)
        read_output(-1);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    // From here the id may be given to another process, so the destructor must not kill it.
    pid_ = -1;
}

std::vector<pid_t> checkers_of(pid_t process, const fs::path& reading)
{
    std::vector<pid_t> checkers;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // The kernel keeps 15 characters of a process name, so this one is matched as cut.
        if (!std::getline(stat, line) || line.find("(tarnok-ogg-chec)") == std::string::npos)
            continue;
        // After the name: the state, then the parent's id.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        std::error_code unreadable;
        // A zombie (Z) has ended and only awaits reaping. The file is recognised by the link of
        // standard input, so reading must be the full path as the kernel shows it; an unreadable
        // link gives an empty path, which matches no given file.
        if (parent == process && state != "Z" &&
            (reading.empty() || fs::read_symlink(entry.path() / "fd/0", unreadable) == reading))
            checkers.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
    }
    return checkers;
}

std::vector<ThreadListed> threads_of(pid_t process)
{
    std::vector<ThreadListed> threads;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        ThreadListed thread;
        thread.id = static_cast<pid_t>(std::stol(task.path().filename().string()));
        std::getline(std::ifstream(task.path() / "comm"), thread.name);
        std::string stat;
        std::getline(std::ifstream(task.path() / "stat"), stat);
        // After the name: the state, then fifteen fields, then the nice value.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string skipped;
        // The state is field 3 of the line, so sixteen reads pass fields 3 to 18 and leave field
        // 19, the nice value.
        for (int field = 0; field < 16; ++field)
            fields >> skipped;
        fields >> thread.nice;
        threads.push_back(thread);
    }
    return threads;
}

AdoptingOrphans::AdoptingOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
}

AdoptingOrphans::~AdoptingOrphans()
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

std::optional<int> reaped_status(pid_t process)
{
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(process, &status, 0)) < 0 && errno == EINTR) {
    }
    // waitpid gives -1 for a process that is not a child of this one.
    if (reaped != process)
        return std::nullopt;
    return status;
}

bool ended_with_its_game(int status)
{
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == TarnokAudio::checker_not_run);
}
