// For one ear: the tune's transposition that tells a balance's side by pitch alone.
#include "engine/SidePitch.h"

#include <cmath>

#include "rules/Cues.h"

namespace media {

namespace {

constexpr int kLeftmostLevel = 1;
constexpr int kRightmostLevel = 9;

}  // namespace

int SidePitch(int balance) {
    // At or left of the first rung the pitch is held, so the loop can start at the second.
    if (balance <= rules::BalanceLadder(kLeftmostLevel)) {
        return rules::PitchLadder(kLeftmostLevel);
    }
    for (int level = kLeftmostLevel + 1; level <= kRightmostLevel; ++level) {
        const int upper = rules::BalanceLadder(level);
        if (balance <= upper) {
            const int lower = rules::BalanceLadder(level - 1);
            // The balance is above lower, having failed the earlier test, and at most upper, so
            // the divisor is never zero.
            const double along = double(balance - lower) / double(upper - lower);
            const int from = rules::PitchLadder(level - 1);
            const int to = rules::PitchLadder(level);
            // Halfway from 100 to 203 gives 100 + lround(51.5) = 152; a falling pitch works too.
            return from + int(std::lround(along * (to - from)));
        }
    }
    // Beyond the last rung the pitch is held.
    return rules::PitchLadder(kRightmostLevel);
}

}  // namespace media
