// A library that lowers the priority of the thread that calls it, as the graphics driver lowers
// its shader cache writer's, and reads it back: built under a graphics driver's file name and under
// another library's (priority_floor_test.cpp).
#include <sys/resource.h>

#include <climits>

// The thread's priority once lowered; INT_MIN when the system refused.
extern "C" __attribute__((visibility("default"))) int lower_this_thread(int by)
{
    if (::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) + by) != 0)
        return INT_MIN;
    return ::getpriority(PRIO_PROCESS, 0);
}
