// Charge timing shared by the game's charged shot and the guide's charge practice.
#include "rules/ChargeTimer.h"

namespace rules {

namespace {

// Both bounds are exclusive: 2000 ms is too short and 4000 ms too long.
constexpr std::uint32_t kShortestMs = 2000;
constexpr std::uint32_t kLongestMs = 4000;

}  // namespace

ChargeTimer::ChargeTimer(TickSource& ticks) : ticks_(ticks) {}

void ChargeTimer::Begin() {
    if (charging_) {
        return;
    }
    chargeStart_ = ticks_.Now();
    charging_ = true;
}

bool ChargeTimer::End() {
    if (!charging_) {
        return false;
    }
    charging_ = false;
    // Unsigned 32-bit differences give the true elapsed time even when the count wraps.
    const std::uint32_t elapsedFirst = static_cast<std::uint32_t>(ticks_.Now() - chargeStart_);
    if (elapsedFirst <= kShortestMs) {
        return false;
    }
    // The upper bound is judged on a second, fresh reading.
    const std::uint32_t elapsedSecond = static_cast<std::uint32_t>(ticks_.Now() - chargeStart_);
    return elapsedSecond < kLongestMs;
}

}  // namespace rules
