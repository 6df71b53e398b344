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

int MeasureSchedulingStalls(double seconds) {
    // The priority an audio thread asks for; above it the sound server's own threads.
    sched_param priority{};
    priority.sched_priority = 5;
    const bool realTime = sched_setscheduler(0, SCHED_FIFO, &priority) == 0;

    constexpr std::int64_t kPeriod = 1000000;
    constexpr std::array<std::int64_t, 4> kLimitsMs{2, 5, 10, 20};
    std::array<int, 4> late{};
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
            late[limit] += lateness > kLimitsMs[limit] * 1000000 ? 1 : 0;
        }
        // A stall is counted once, not again for every period it swallowed.
        due = std::max(due, Nanoseconds(now) - kPeriod / 2);
    }
    std::printf("%d %d %d %d %.2f %d\n", late[0], late[1], late[2], late[3], double(worst) / 1e6,
                realTime ? 1 : 0);
    return 0;
}

}  // namespace bench
