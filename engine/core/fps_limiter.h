// Paces the main loop and measures each pass's time step, in seconds.
#pragma once

class Clock;

class FPSLimiter {
public:
    explicit FPSLimiter(Clock& clock);

    // Starts a pass: the time step since the previous pass and the time the next pass is due.
    void tick();

    int limit = -1;  // frames per second; the manager sets 60 once it is built
    double framerate = 0.0;
    double last_time;
    double next_time = 0.0;
    double dt = 0.0;

private:
    Clock& clock_;
};
