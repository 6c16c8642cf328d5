// A process of the test's own that holds something for the test (locks, or a process stopped by
// the test) until the test says that the step it awaited has happened. Should that word not come
// within a generous limit, the process lets go anyway (its rescue), so that a fault fails the test
// in place of hanging it. The limit is never the verdict: the test asserts that the word came first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

class WatchdogProcess {
public:
    // hold runs in the new process before the constructor returns (held() tells whether it
    // succeeded); rescue runs there when the limit passes first. Both run in a forked copy of a
    // process that may have threads: they keep to plain system calls.
    WatchdogProcess(std::function<bool()> hold, std::function<void()> rescue,
                    std::chrono::seconds limit = std::chrono::seconds(60));
    ~WatchdogProcess();
    WatchdogProcess(const WatchdogProcess&) = delete;
    WatchdogProcess& operator=(const WatchdogProcess&) = delete;

    bool held() const { return held_; }
    // Says that the awaited step has happened and waits for the process to end: true when the
    // word came before the limit, so that it never had to let go on its own.
    bool released_in_order();

private:
    pid_t process_ = -1;
    int word_ = -1;  // the test's end of the socket that carries the word
    bool held_ = false;
    bool in_order_ = false;
};

// Takes the exclusive locks that programs take on the path, without waiting: flock on a folder;
// flock and a record lock over the whole of a file. They last until the process ends. False when
// one cannot be had.
bool lock_every_way(const std::filesystem::path& path);
