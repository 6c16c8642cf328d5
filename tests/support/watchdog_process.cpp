/*
 * Forks a process that runs hold, reports the result over a pipe and then waits on a socket for
 * the test's word. Its exit status tells how the wait ended: 0 when the word or a hangup came
 * first, 1 after the rescue, 2 when the report could not be written. released_in_order reads that
 * status as it reaps the process.
 */
#include "tests/support/watchdog_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

WatchdogProcess::WatchdogProcess(std::function<bool()> hold, std::function<void()> rescue,
                                 std::chrono::seconds limit)
{
    int ready[2], word[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return;
    // A socket for the word, so that telling a process that ended already is no SIGPIPE.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, word) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    process_ = ::fork();
    if (process_ == 0) {
        ::close(ready[0]);
        ::close(word[1]);
        const char held = hold() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1)
            ::_exit(2);
        // The word, or the test's end closing (the test ended), ends the wait.
        pollfd awaited{word[0], POLLIN, 0};
        int answered = 0;
        do
            answered = ::poll(&awaited, 1, static_cast<int>(std::chrono::milliseconds(limit).count()));
        while (answered < 0 && errno == EINTR);
        // Zero means that the limit passed and a negative value that poll failed; both go on to
        // the rescue.
        if (answered > 0)
            ::_exit(0);
        rescue();
        ::_exit(1);
    }
    ::close(ready[1]);
    ::close(word[0]);
    word_ = word[1];
    // With the write end closed on this side, a process that dies before it reports, or a fork
    // that failed, makes the read return 0 instead of blocking.
    char held = 0;
    ssize_t got = 0;
    do
        got = ::read(ready[0], &held, 1);
    while (got < 0 && errno == EINTR);
    held_ = process_ > 0 && got == 1 && held == 1;
    ::close(ready[0]);
}

WatchdogProcess::~WatchdogProcess()
{
    released_in_order();
}

// A later call, such as the destructor's, finds both members at -1 and returns the stored result.
bool WatchdogProcess::released_in_order()
{
    if (word_ >= 0) {
        in_order_ = ::send(word_, "x", 1, MSG_NOSIGNAL) == 1;
        ::close(word_);
        word_ = -1;
    }
    if (process_ > 0) {
        int status = 0;
        pid_t ended = -1;
        do
            ended = ::waitpid(process_, &status, 0);
        while (ended < 0 && errno == EINTR);
        in_order_ = in_order_ && ended == process_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        process_ = -1;
    }
    return in_order_;
}

bool lock_every_way(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if (S_ISDIR(status.st_mode)) {
        int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        return folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0;
    }
    // The write lock needs a descriptor open for writing, and a length of zero reaches to the
    // file's end however it grows. Closing the descriptor would drop the locks, so it stays open.
    int file = ::open(path.c_str(), O_RDWR);
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0 && ::fcntl(file, F_SETLK, &whole) == 0;
}
