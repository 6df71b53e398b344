// Checks the drift timer: the interval it has changes nothing, another one restarts it, 0 stops it.
#include <gtest/gtest.h>

#include <QTest>

#include "DriftTimer.h"

namespace {

struct IntervalCase {
    const char* what;
    int first;
    int second;
    int remainingAtMost;  // right after the second call
    int remainingAtLeast;
    bool active;
};

// After 300 ms of a 2000 ms period: the same value keeps the phase, another one starts a full
// period of its own, 0 stops the timer.
TEST(DriftTimer, SameIntervalKeepsThePhase) {
    const IntervalCase cases[] = {
        {"same interval", 2000, 2000, 1750, 1, true},
        {"shorter interval", 2000, 1000, 1000, 950, true},
        {"longer interval", 1000, 2000, 2000, 1950, true},
        {"stopped", 2000, 0, -1, -1, false},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.what);
        game::DriftTimer timer([] {});
        timer.SetInterval(c.first);
        QTest::qWait(300);
        timer.SetInterval(c.second);
        EXPECT_EQ(timer.interval(), c.second);
        EXPECT_EQ(timer.isActive(), c.active);
        EXPECT_LE(timer.remainingTime(), c.remainingAtMost);
        EXPECT_GE(timer.remainingTime(), c.remainingAtLeast);
    }
}

// It ticks once per period while its interval is above 0, and never at 0.
TEST(DriftTimer, TicksOnlyWhileTheIntervalIsAboveZero) {
    int ticks = 0;
    game::DriftTimer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.isActive());
    timer.SetInterval(40);
    QTest::qWait(230);
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 6);
    timer.SetInterval(0);
    const int stoppedAt = ticks;
    QTest::qWait(100);
    EXPECT_EQ(ticks, stoppedAt);
}

}  // namespace
