// The clocks and the sleep of the main loop, behind an interface so that tests drive ticks
// with a fake clock instead of waiting.
#pragma once

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds with millisecond resolution: the limiter's clock.
    virtual double now() = 0;
    // Seconds at the clock's full resolution: the timing lines' clock.
    virtual double precise_now() = 0;
    virtual void sleep(double seconds) = 0;
};

// std::chrono::steady_clock, counted from the clock's construction.
class SystemClock final : public Clock {
public:
    SystemClock();
    double now() override;
    double precise_now() override;
    void sleep(double seconds) override;

private:
    long long start_ns_;
};
