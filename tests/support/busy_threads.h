// Threads that keep the processor busy while they live: the load of a busy machine, made by a test
// that must hold its bound under it. They are the test's, not the game's: counted out of the threads
// that the game may wait for (run_queue_time.h).
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/run_queue_time.h"

class BusyThreads {
public:
    explicit BusyThreads(unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                count_out_this_thread();
                ++counted_out_;
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        // Until each is counted out: until then, each may be waiting for its first turn on a
        // processor, time that would count as the game's threads' wait.
        while (counted_out_.load() < count)
            std::this_thread::yield();
    }
    ~BusyThreads()
    {
        stop_ = true;
        for (auto& thread : threads_)
            thread.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::atomic<unsigned> counted_out_{0};
    std::vector<std::thread> threads_;
};
