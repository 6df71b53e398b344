// Wakes every millisecond and counts how late each wake-up is.
#include "SchedulingStalls.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace bench {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

timespec FromNanoseconds(std::int64_t ns) {
    return timespec{time_t(ns / 1000000000), long(ns % 1000000000)};
}

}  // namespace

Stalls WakeUpLateness(double seconds) {
    // The priority an audio thread asks for; above it the sound server's own threads.
    sched_param priority{};
    priority.sched_priority = 5;
    Stalls stalls;
    // Linux applies a policy set for thread 0 to the calling thread alone.
    stalls.realTime = sched_setscheduler(0, SCHED_FIFO, &priority) == 0;

    constexpr std::int64_t kPeriod = 1000000;
    constexpr std::array<std::int64_t, 4> kLimitsMs{2, 5, 10, 20};
    std::int64_t worst = 0;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t end = Nanoseconds(now) + std::int64_t(seconds * 1e9);
    std::int64_t due = Nanoseconds(now);
    while (due < end) {
        due += kPeriod;
        const timespec wake = FromNanoseconds(due);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t lateness = Nanoseconds(now) - due;
        worst = std::max(worst, lateness);
        for (std::size_t limit = 0; limit < kLimitsMs.size(); ++limit) {
            stalls.late[limit] += lateness > kLimitsMs[limit] * 1000000 ? 1 : 0;
        }
        // A stall is counted once, not again for every period it swallowed.
        due = std::max(due, Nanoseconds(now) - kPeriod / 2);
    }
    stalls.worstMs = double(worst) / 1e6;
    return stalls;
}

int MeasureSchedulingStalls(double seconds) {
    const Stalls stalls = WakeUpLateness(seconds);
    std::printf("%d %d %d %d %.2f %d\n", stalls.late[0], stalls.late[1], stalls.late[2],
                stalls.late[3], stalls.worstMs, stalls.realTime ? 1 : 0);
    return 0;
}

}  // namespace bench
