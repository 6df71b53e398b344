// Tests of the charge window: its two tick readings, its open bounds and the 32-bit wrap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ScriptedSources.h"
#include "rules/ChargeTimer.h"

namespace rules {
namespace {

using testing::ScriptedTicks;

struct ChargeCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t firstReading;
    std::uint32_t secondReading;  // not read when the first reading is too short
    bool fires;
    int reads;  // tick readings in all, the start included
};

constexpr std::uint32_t kNearTop = 0xFFFFFF00u;  // 256 ms before the count wraps

// A charge fires only when the first reading is over 2000 ms and the second under 4000 ms;
// the second reading is taken only when the first one passed.
TEST(ChargeTimerTest, WindowAndReadings) {
    const std::vector<ChargeCase> cases = {
        {"too short", 1000, 2000, 0, false, 2},
        {"just long enough", 1000, 3001, 3001, true, 3},
        {"middle", 0, 2500, 2500, true, 3},
        {"just short enough", 0, 3999, 3999, true, 3},
        {"too long on both", 0, 4000, 4000, false, 3},
        {"first 3999, second 4000", 0, 3999, 4000, false, 3},
        {"far too long", 5, 70000, 70000, false, 3},
        {"wraps past 2^32", kNearTop, kNearTop + 2500u, kNearTop + 2600u, true, 3},
        {"wraps, too short", kNearTop, kNearTop + 2000u, 0, false, 2},
        {"wraps, too long", kNearTop, kNearTop + 4000u, kNearTop + 4000u, false, 3},
    };
    for (const ChargeCase& chargeCase : cases) {
        SCOPED_TRACE(chargeCase.name);
        ScriptedTicks ticks({chargeCase.start, chargeCase.firstReading, chargeCase.secondReading});
        ChargeTimer charge(ticks);
        charge.Begin();
        EXPECT_TRUE(charge.Charging());
        EXPECT_EQ(charge.ChargeStart(), chargeCase.start);
        EXPECT_EQ(charge.End(), chargeCase.fires);
        EXPECT_FALSE(charge.Charging());
        EXPECT_EQ(ticks.reads, chargeCase.reads);
    }
}

// Repeated starts keep the first start without reading the clock, and ending an idle timer
// neither reads the clock nor fires.
TEST(ChargeTimerTest, RepeatedBeginAndIdleEnd) {
    ScriptedTicks ticks({100, 2600, 2600});
    ChargeTimer charge(ticks);
    EXPECT_FALSE(charge.End());
    EXPECT_EQ(ticks.reads, 0);
    charge.Begin();
    charge.Begin();
    charge.Begin();
    EXPECT_EQ(ticks.reads, 1);
    EXPECT_EQ(charge.ChargeStart(), 100u);
    EXPECT_TRUE(charge.End());
    EXPECT_FALSE(charge.End());
    EXPECT_EQ(ticks.reads, 3);
}

}  // namespace
}  // namespace rules
