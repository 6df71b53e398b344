// Scripted random draws and tick readings for driving the rules step by step.
#include "ScriptedSources.h"

#include <gtest/gtest.h>

namespace rules::testing {

ScriptedRandom::ScriptedRandom(std::vector<int> draws) : draws_(draws.begin(), draws.end()) {}

int ScriptedRandom::Next(int n) {
    // Logged before the empty check, so a draw beyond the script is recorded too.
    asked.push_back(n);
    if (draws_.empty()) {
        ADD_FAILURE() << "random source drawn more often than scripted";
        return 0;
    }
    const int draw = draws_.front();
    draws_.pop_front();
    // A failed check does not stop the test, and the draw is still returned unchanged. For n = 4
    // it accepts 0 to 3.
    EXPECT_TRUE(draw >= 0 && draw < n) << "scripted draw " << draw << " outside 0.." << n - 1;
    return draw;
}

ScriptedTicks::ScriptedTicks(std::vector<std::uint32_t> readings)
    : readings_(readings.begin(), readings.end()) {}

std::uint32_t ScriptedTicks::Now() {
    // Counts reads beyond the script as well.
    ++reads;
    if (readings_.empty()) {
        // The failure is non-fatal, so a value must still be returned.
        ADD_FAILURE() << "tick source read more often than scripted";
        return 0;
    }
    const std::uint32_t reading = readings_.front();
    readings_.pop_front();
    return reading;
}

}  // namespace rules::testing
