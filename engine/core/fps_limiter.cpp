#include "engine/core/fps_limiter.h"

#include "engine/core/clock.h"

FPSLimiter::FPSLimiter(Clock& clock) : last_time(clock.now()), clock_(clock) {}

void FPSLimiter::tick()
{
    double now = clock_.now();
    next_time = now + 1.0 / static_cast<double>(limit);
    dt = now - last_time;
    last_time = now;
    // A clock that stepped back gives one millisecond; two passes in one millisecond give 0.
    if (dt < 0.0)
        dt = 0.001;
    framerate = 1.0 / dt;
}
