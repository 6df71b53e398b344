// The production random source: a standard uniform generator seeded from the clock.
#include "rules/RandomSource.h"

#include <chrono>
#include <stdexcept>

namespace rules {

ClockSeededRandom::ClockSeededRandom() {
    Reseed();
}

int ClockSeededRandom::Next(int n) {
    if (n < 1) {
        throw std::out_of_range("random range must hold at least one value");
    }
    std::uniform_int_distribution<int> draw(0, n - 1);
    return draw(generator_);
}

void ClockSeededRandom::Reseed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    generator_.seed(static_cast<std::mt19937::result_type>(now));
}

}  // namespace rules
