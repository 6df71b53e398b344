// The random source of the game window: the start command re-seeds it from the clock.
#pragma once

#include "rules/RandomSource.h"

namespace game {

class ReseedableRandom : public rules::RandomSource {
public:
    virtual void Reseed() = 0;
};

// The clock-seeded generator of the rules, behind the window's interface.
class ClockRandom : public ReseedableRandom {
public:
    int Next(int n) override { return generator_.Next(n); }
    void Reseed() override { generator_.Reseed(); }

private:
    rules::ClockSeededRandom generator_;
};

}  // namespace game
