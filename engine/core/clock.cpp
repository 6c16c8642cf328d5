/*
 * Reads the steady clock in integer nanoseconds, counted from construction, so adjusting the
 * system's time of day does not shift the results.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <thread>

namespace {

long long steady_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

SystemClock::SystemClock() : start_ns_(steady_ns()) {}

double SystemClock::now()
{
    // Integer division drops the partial millisecond: 16,999,999 ns gives 0.016.
    return static_cast<double>((steady_ns() - start_ns_) / 1000000) / 1000.0;
}

double SystemClock::precise_now()
{
    return static_cast<double>(steady_ns() - start_ns_) * 1e-9;
}

void SystemClock::sleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
