// How late the machine wakes a real-time thread: the reference beside every gap and latency
// figure through a sound server, since no queue shorter than a stall can cover it.
#pragma once

#include <array>

namespace bench {

struct Stalls {
    // Wake-ups later than 2, 5, 10 and 20 ms; each stall counted once.
    std::array<int, 4> late{};
    double worstMs = 0;
    bool realTime = false;
};

// The calling thread, at real-time priority where the system grants it, asks to be woken every
// millisecond for `seconds` and counts the wake-ups that come late.
Stalls WakeUpLateness(double seconds);

// WakeUpLateness on this thread. Prints: late_over_2ms late_over_5ms late_over_10ms late_over_20ms
// worst_ms real_time(0|1)
int MeasureSchedulingStalls(double seconds);

}  // namespace bench
