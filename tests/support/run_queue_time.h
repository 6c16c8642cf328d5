// Time that threads spent ready to run on a run queue, waiting for a processor: the calling
// thread's, and that of the threads it may wait for: every other thread of the process, those that
// have ended included, and the display server's threads. A join waits for a thread of the game, a
// call to the display server for its answer; on a busy machine either may wait its turn for a
// processor meanwhile.
//
// A thread's tally of time on a run queue (/proc/PID/task/TID/schedstat) goes with the thread as it
// ends, and what is joined has ended: so the program reads each thread's tally as it ends. It makes
// every thread through its own pthread_create, which runs the thread's work and then notes its
// tally; the threads of the libraries it loads (the graphics driver's, the sound library's, the
// script runtime's) are made so too, as they ask for pthread_create by name.
#pragma once

// The calling thread's seconds on a run queue so far; negative where the system keeps no such
// tally (a kernel without scheduler statistics).
double run_queue_seconds_of_this_thread();

// The seconds that every thread the calling thread may wait for has spent on a run queue so far:
// the process's other threads, living or ended (those counted out below until they were), and the
// display server's threads (the owner of the socket that DISPLAY names). The calling thread's own
// is not among them. The sum only grows: a thread that ends or is counted out keeps the part it
// had.
double run_queue_seconds_of_waited_for_threads();

// Counts the calling thread out of the threads that the game may wait for, from now on: a thread of
// the test's own (load that it makes, a watcher), which no thread of the game waits for. Its time
// on a run queue would be time that no wait of the game's spent.
void count_out_this_thread();
