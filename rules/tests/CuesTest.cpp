// Tests of the pan-level table, the two ladders and the cue refresh operations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RecordingOutputs.h"
#include "rules/Cues.h"

namespace rules {
namespace {

using testing::Balance;
using testing::Rate;
using testing::RecordingOutputs;

// The front-left quadrant (TargetX 0..3, TargetY 0..4) together with the symmetries below fixes
// every cell of the table, so a wrong entry anywhere fails one of these tests.
TEST(PanLevelTest, FrontLeftQuadrantMatchesTheTable) {
    // Rows TargetY 0..4, columns TargetX 0..3.
    const int expected[5][4] = {
        {3, 4, 4, 4}, {2, 3, 4, 4}, {2, 2, 3, 4}, {1, 2, 2, 3}, {1, 1, 1, 1},
    };
    for (int y = 0; y <= 4; ++y) {
        for (int x = 0; x <= 3; ++x) {
            EXPECT_EQ(PanLevel(x, y), expected[y][x]) << "at (" << x << ", " << y << ")";
        }
    }
}

// Ahead and behind mirror, left and right sum to 10, the player's column is centre, and the
// side of the player decides the side of the pan.
TEST(PanLevelTest, SymmetriesHoldOnEveryCell) {
    for (int y = 0; y <= 8; ++y) {
        for (int x = 0; x <= 8; ++x) {
            SCOPED_TRACE(::testing::Message() << "at (" << x << ", " << y << ")");
            const int level = PanLevel(x, y);
            EXPECT_EQ(level, PanLevel(x, 8 - y));
            EXPECT_EQ(PanLevel(8 - x, y), 10 - level);
            EXPECT_EQ(level < 5, x < 4);
            EXPECT_EQ(level > 5, x > 4);
            EXPECT_EQ(level == 5, x == 4);
        }
    }
}

// On the left side the pan never weakens further sideways and never strengthens further ahead
// or behind of the player's row.
TEST(PanLevelTest, LeftSideIsMonotonic) {
    for (int y = 0; y <= 8; ++y) {
        for (int x = 1; x <= 3; ++x) {
            EXPECT_LE(PanLevel(x - 1, y), PanLevel(x, y)) << "at (" << x << ", " << y << ")";
        }
    }
    for (int x = 0; x <= 3; ++x) {
        for (int y = 1; y <= 4; ++y) {
            EXPECT_GE(PanLevel(x, y - 1), PanLevel(x, y)) << "at (" << x << ", " << y << ")";
        }
    }
}

// A place off the grid gives the centre level rather than reading outside the table.
TEST(PanLevelTest, OffGridIsCentre) {
    const std::vector<std::pair<int, int>> offGrid = {
        {-1, 0}, {9, 4}, {0, -1}, {3, 9}, {-128, 127}};
    for (const auto& [x, y] : offGrid) {
        EXPECT_EQ(PanLevel(x, y), 5) << "at (" << x << ", " << y << ")";
    }
}

// The ladders hold exactly the nine balances and eight rates, including the guide's end points.
TEST(LadderTest, ValuesAndGuideEndPoints) {
    const std::vector<int> balances = {-10000, -5000, -1000, -500, 0, 500, 1000, 5000, 10000};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(BalanceLadder(level), balances[level - 1]) << "level " << level;
    }
    const std::vector<double> rates = {6.0, 4.8, 3.6, 2.4, 1.2, 1.0, 0.9, 0.7};
    for (int distance = 1; distance <= 8; ++distance) {
        EXPECT_EQ(RateLadder(distance), rates[distance - 1]) << "distance " << distance;
    }
    // The guide's track bars: balance position p is level p + 1, distance position p is 8 - p.
    EXPECT_EQ(BalanceLadder(4 + 1), 0);
    EXPECT_EQ(RateLadder(8 - 0), 0.7);
    EXPECT_EQ(RateLadder(8 - 7), 6.0);
}

// A level or distance outside its ladder is a caller fault and throws.
TEST(LadderTest, OutOfRangeThrows) {
    EXPECT_THROW(BalanceLadder(0), std::out_of_range);
    EXPECT_THROW(BalanceLadder(10), std::out_of_range);
    EXPECT_THROW(RateLadder(0), std::out_of_range);
    EXPECT_THROW(RateLadder(9), std::out_of_range);
    EXPECT_THROW(PitchLadder(0), std::out_of_range);
    EXPECT_THROW(PitchLadder(10), std::out_of_range);
}

// For one ear the side is a transposition: the tune's own pitch at the centre, 150 cents a
// level, lower to the left, the whole ladder one octave.
TEST(LadderTest, PitchLadderStepsEvenlyAcrossAnOctave) {
    const std::vector<int> cents = {-600, -450, -300, -150, 0, 150, 300, 450, 600};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(PitchLadder(level), cents[level - 1]) << "level " << level;
    }
}

// The grid distance counts straight steps, and a value too large for 8 bits throws.
TEST(GridDistanceTest, StepsAndRangeCheck) {
    EXPECT_EQ(GridDistance({4, 4}), 0);
    EXPECT_EQ(GridDistance({4, 3}), 1);
    EXPECT_EQ(GridDistance({0, 0}), 8);
    EXPECT_EQ(GridDistance({8, 5}), 5);
    EXPECT_THROW(GridDistance({-128, -128}), std::out_of_range);
}

struct CueCase {
    Position position;
    std::vector<testing::OutputCall> calls;
};

// Each position makes one SetBalance then, off the player's cell, one SetRate.
TEST(ApplyCuesTest, PositionsGiveBalanceThenRate) {
    const std::vector<CueCase> cases = {
        {{4, 4}, {Balance(0)}},  // player's cell: the rate is left alone
        {{4, 3}, {Balance(0), Rate(6.0)}},
        {{4, 0}, {Balance(0), Rate(2.4)}},  // far ahead and far behind sound alike
        {{4, 8}, {Balance(0), Rate(2.4)}},
        {{3, 4}, {Balance(-10000), Rate(6.0)}},
        {{0, 4}, {Balance(-10000), Rate(2.4)}},
        {{5, 4}, {Balance(10000), Rate(6.0)}},
        {{8, 4}, {Balance(10000), Rate(2.4)}},
        {{0, 0}, {Balance(-1000), Rate(0.7)}},
        {{8, 0}, {Balance(1000), Rate(0.7)}},
        {{0, 8}, {Balance(-1000), Rate(0.7)}},
        {{8, 8}, {Balance(1000), Rate(0.7)}},
        {{3, 3}, {Balance(-1000), Rate(4.8)}},
        {{5, 3}, {Balance(1000), Rate(4.8)}},
        {{3, 5}, {Balance(-1000), Rate(4.8)}},
        {{5, 5}, {Balance(1000), Rate(4.8)}},
        {{6, 1}, {Balance(500), Rate(1.2)}},
        {{1, 2}, {Balance(-5000), Rate(1.2)}},
    };
    for (const CueCase& cueCase : cases) {
        RecordingOutputs outputs;
        ApplyBalance(cueCase.position, outputs);
        ApplyRate(cueCase.position, outputs);
        EXPECT_EQ(outputs.calls, cueCase.calls) << "at (" << int{cueCase.position.TargetX} << ", "
                                                << int{cueCase.position.TargetY} << ")";
    }
}

}  // namespace
}  // namespace rules
