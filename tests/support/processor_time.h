// The processor time of a thread, as the system counts it: the measure of what a thread does that
// the machine's load cannot stretch. A test whose point is the time a tick, a start or an end takes
// bounds this, never the clock: on a busy machine the clock also counts every wait for a processor.
#pragma once

#include <sys/types.h>

// The calling thread's, in seconds.
double own_thread_processor_seconds();

// A thread's of another process (the process's own id: its main thread), in seconds, counted in the
// system's clock ticks (10 ms); 0 once it is gone.
double thread_processor_seconds(pid_t process, pid_t thread);
