// Checks the drift timer: the interval it has changes nothing, another one restarts it, 0 stops it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "game/DriftTimer.h"

namespace {

struct IntervalCase {
    const char* what;
    int first;
    int second;
    bool keepsThePhase;
    bool active;
};

// Some time into a period: the same value keeps the phase, another one starts a full period of
// its own, 0 stops the timer. The periods are long enough that none ends during the test.
TEST(DriftTimer, SameIntervalKeepsThePhase) {
    const IntervalCase cases[] = {
        {"same interval", 20000, 20000, true, true},
        {"shorter interval", 20000, 10000, false, true},
        {"longer interval", 10000, 20000, false, true},
        {"stopped", 20000, 0, false, false},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.what);
        game::DriftTimer timer([] {});
        timer.SetInterval(c.first);
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QTest::qWait(300);
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        timer.SetInterval(c.second);
        const int remaining = timer.remainingTime();
        // Milliseconds are rounded either way when read back.
        const int rounding = 1;
        EXPECT_EQ(timer.interval(), c.second);
        EXPECT_EQ(timer.isActive(), c.active);
        if (!c.active) {
            EXPECT_EQ(remaining, -1);
        } else if (c.keepsThePhase) {
            EXPECT_LE(remaining, c.first - int(sinceFirst.elapsed()) + rounding);
        } else {
            EXPECT_GE(remaining, c.second - int(sinceSecond.elapsed()) - rounding);
            EXPECT_LE(remaining, c.second);
        }
    }
}

// It ticks once per period while its interval is above 0, and never at 0.
TEST(DriftTimer, TicksOnlyWhileTheIntervalIsAboveZero) {
    constexpr int kPeriod = 40;
    int ticks = 0;
    game::DriftTimer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.isActive());
    QElapsedTimer running;
    running.start();
    timer.SetInterval(kPeriod);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 6; }, 10000));
    // A late tick is not made up for: never more ticks than periods have passed (one more for
    // the milliseconds' rounding).
    EXPECT_LE(ticks, int(running.elapsed()) / kPeriod + 1);
    timer.SetInterval(0);
    const int stoppedAt = ticks;
    // Timers fire in the order they fall due: a tick of a timer left running would come before
    // this one.
    bool later = false;
    QTimer::singleShot(3 * kPeriod, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, 10000));
    EXPECT_EQ(ticks, stoppedAt);
}

}  // namespace
