// Random and tick sources that hand out scripted values and fail the test when read too often.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "rules/RandomSource.h"
#include "rules/TickSource.h"

namespace rules::testing {

class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<int> draws);
    void Push(int draw) { draws_.push_back(draw); }
    // Fails the test when the script is used up or a draw does not fit the asked range.
    int Next(int n) override;

    // The n of every Next call, in order.
    std::vector<int> asked;
    std::size_t Left() const { return draws_.size(); }

private:
    std::deque<int> draws_;
};

class ScriptedTicks : public TickSource {
public:
    ScriptedTicks() = default;
    explicit ScriptedTicks(std::vector<std::uint32_t> readings);
    void Push(std::uint32_t reading) { readings_.push_back(reading); }
    // Fails the test when read more often than scripted.
    std::uint32_t Now() override;

    int reads = 0;
    std::size_t Left() const { return readings_.size(); }

private:
    std::deque<std::uint32_t> readings_;
};

}  // namespace rules::testing
