// Where the rules draw their random numbers from, and the clock-seeded generator the game uses.
#pragma once

#include <random>

namespace rules {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform random integer 0..n-1 (n >= 1).
    virtual int Next(int n) = 0;
};

class ClockSeededRandom : public RandomSource {
public:
    ClockSeededRandom();
    int Next(int n) override;
    // Seeds the generator afresh from the clock.
    void Reseed();

private:
    std::mt19937 generator_;
};

}  // namespace rules
