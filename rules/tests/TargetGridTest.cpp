// Tests of the target's position: start draw, turns, forward step, drift, tests and outcomes.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingOutputs.h"
#include "ScriptedSources.h"
#include "rules/TargetGrid.h"

namespace rules {
namespace {

using testing::Balance;
using testing::Concat;
using testing::Coords;
using testing::CuesAt;
using testing::OutputCall;
using testing::Rate;
using testing::RecordingOutputs;
using testing::ScriptedRandom;

std::string Describe(const Position& position) {
    return "(" + std::to_string(position.TargetX) + ", " + std::to_string(position.TargetY) + ")";
}

class TargetGridTest : public ::testing::Test {
protected:
    RecordingOutputs outputs;
    GameOptions options;
    ScriptedRandom random;
    TargetGrid grid{outputs, options, random};
};

// Before any game start the target is on (0, 0): no hit, no catch, -4 in both panels.
TEST_F(TargetGridTest, InitialPositionIsFrontLeftCorner) {
    EXPECT_EQ(grid.position(), (Position{0, 0}));
    EXPECT_FALSE(grid.IsHit());
    EXPECT_FALSE(grid.IsCaught());
    grid.ShowCoords();
    EXPECT_EQ(outputs.calls, std::vector<OutputCall>{Coords("X = -4", "Y = -4")});
}

// PlaceTarget draws the column then the row, each 0..3, and refreshes nothing itself.
TEST_F(TargetGridTest, PlaceTargetDrawsColumnThenRow) {
    random.Push(2);
    random.Push(1);
    grid.PlaceTarget();
    EXPECT_EQ(grid.position(), (Position{2, 1}));
    EXPECT_EQ(random.asked, (std::vector<int>{4, 4}));
    EXPECT_TRUE(outputs.calls.empty());
}

// With the real generator every start lies in the 16 cells ahead-left, each about equally often.
TEST(PlaceTargetSpreadTest, AllSixteenStartCellsEvenly) {
    RecordingOutputs outputs;
    GameOptions options;
    ClockSeededRandom random;
    TargetGrid grid(outputs, options, random);
    constexpr int kDraws = 16000;
    std::map<std::pair<int, int>, int> counts;
    for (int i = 0; i < kDraws; ++i) {
        grid.PlaceTarget();
        ++counts[{grid.position().TargetX, grid.position().TargetY}];
    }
    ASSERT_EQ(counts.size(), 16u);
    for (const auto& [cell, count] : counts) {
        EXPECT_TRUE(cell.first >= 0 && cell.first <= 3 && cell.second >= 0 && cell.second <= 3);
        // Expected 1000 each; 20% either side is over six standard deviations.
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

struct MoveCase {
    const char* move;
    Position from;
    Position to;
    std::vector<OutputCall> cues;
};

// Each turn and forward step lands on the right cell and then refreshes balance and rate there.
TEST_F(TargetGridTest, MovesLandAndRefreshCues) {
    const std::vector<MoveCase> cases = {
        {"left", {4, 3}, {5, 4}, {Balance(10000), Rate(6.0)}},
        {"left", {3, 4}, {4, 3}, {Balance(0), Rate(6.0)}},
        {"left", {0, 0}, {8, 0}, {Balance(1000), Rate(0.7)}},
        {"left", {2, 1}, {7, 2}, {Balance(5000), Rate(1.2)}},
        {"left", {4, 4}, {4, 4}, {Balance(0)}},
        {"right", {4, 3}, {3, 4}, {Balance(-10000), Rate(6.0)}},
        {"right", {5, 4}, {4, 3}, {Balance(0), Rate(6.0)}},
        {"right", {0, 0}, {0, 8}, {Balance(-1000), Rate(0.7)}},
        {"right", {4, 4}, {4, 4}, {Balance(0)}},
        {"forward", {2, 0}, {2, 1}, {Balance(-500), Rate(1.2)}},
        {"forward", {6, 4}, {6, 5}, {Balance(5000), Rate(3.6)}},
        {"forward", {4, 3}, {4, 4}, {Balance(0)}},                // onto the player: the rate stays
        {"forward", {1, 8}, {1, 0}, {Balance(-500), Rate(0.9)}},  // back row wraps to the front
        {"forward", {8, 8}, {8, 0}, {Balance(1000), Rate(0.7)}},
    };
    for (const MoveCase& moveCase : cases) {
        SCOPED_TRACE(std::string(moveCase.move) + " from " + Describe(moveCase.from));
        outputs.calls.clear();
        grid.setPosition(moveCase.from);
        const std::string move = moveCase.move;
        if (move == "left") {
            grid.TurnLeft();
        } else if (move == "right") {
            grid.TurnRight();
        } else {
            grid.StepForward();
        }
        EXPECT_EQ(grid.position(), moveCase.to);
        EXPECT_EQ(outputs.calls, moveCase.cues);
    }
}

// Four turns either way restore every cell, and a right turn undoes a left turn.
TEST_F(TargetGridTest, TurnsAreQuarterRotations) {
    for (int x = 0; x <= 8; ++x) {
        for (int y = 0; y <= 8; ++y) {
            const Position start{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
            SCOPED_TRACE(Describe(start));
            grid.setPosition(start);
            grid.TurnLeft();
            // Only the player's own cell stays put under a turn.
            EXPECT_EQ(grid.position() == start, (start == Position{4, 4}));
            grid.TurnRight();
            EXPECT_EQ(grid.position(), start);
            for (int turn = 0; turn < 4; ++turn) {
                grid.TurnLeft();
            }
            EXPECT_EQ(grid.position(), start);
            for (int turn = 0; turn < 4; ++turn) {
                grid.TurnRight();
            }
            EXPECT_EQ(grid.position(), start);
        }
    }
}

// On every cell and for both draws a drift step moves one cell toward the player on the drawn
// axis only (none when already aligned), then shows the coordinates, runs the catch test and
// refreshes the cues, in that order.
TEST_F(TargetGridTest, DriftStepMovesTowardPlayerAndRefreshes) {
    for (int draw = 0; draw <= 1; ++draw) {
        for (int x = 0; x <= 8; ++x) {
            for (int y = 0; y <= 8; ++y) {
                const Position start{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
                SCOPED_TRACE((draw == 1 ? "sideways from " : "along the rows from ") +
                             Describe(start));
                outputs.calls.clear();
                random.asked.clear();
                random.Push(draw);
                grid.setPosition(start);
                grid.DriftStep();

                const Position end = grid.position();
                const bool sideways = draw == 1;
                const int moved = sideways ? x : y;
                const int toward = moved < 4 ? moved + 1 : (moved > 4 ? moved - 1 : 4);
                const Position expected{static_cast<std::int8_t>(sideways ? toward : x),
                                        static_cast<std::int8_t>(sideways ? y : toward)};
                EXPECT_EQ(end, expected);
                EXPECT_EQ(random.asked, std::vector<int>{2});

                std::vector<OutputCall> calls{Coords("X = " + std::to_string(end.TargetX - 4),
                                                     "Y = " + std::to_string(end.TargetY - 4))};
                if (end == Position{4, 4}) {
                    calls = Concat({calls, testing::LossSequence()});
                }
                EXPECT_EQ(outputs.calls, Concat({calls, CuesAt(end)}));
            }
        }
    }
}

struct DriftCase {
    int draw;
    Position from;
    bool showCoordinates;
    std::vector<OutputCall> calls;
};

// The exact calls of a drift step onto the player's cell along either axis, and of one that
// cannot move, with and without the coordinate display.
TEST_F(TargetGridTest, DriftStepSequences) {
    const auto loss = testing::LossSequence();
    const std::vector<DriftCase> cases = {
        {0, {4, 3}, true, Concat({{Coords("X = 0", "Y = 0")}, loss, {Balance(0)}})},
        {0, {4, 5}, false, Concat({loss, {Balance(0)}})},
        {1, {3, 4}, true, Concat({{Coords("X = 0", "Y = 0")}, loss, {Balance(0)}})},
        {1, {5, 4}, false, Concat({loss, {Balance(0)}})},
        {0, {4, 4}, true, Concat({{Coords("X = 0", "Y = 0")}, loss, {Balance(0)}})},
        {1, {4, 4}, false, Concat({loss, {Balance(0)}})},
        {0, {0, 4}, true, {Coords("X = -4", "Y = 0"), Balance(-10000), Rate(2.4)}},
        {0, {0, 4}, false, {Balance(-10000), Rate(2.4)}},
        {1, {8, 0}, false, {Balance(500), Rate(0.9)}},
    };
    for (const DriftCase& driftCase : cases) {
        SCOPED_TRACE("draw " + std::to_string(driftCase.draw) + " from " +
                     Describe(driftCase.from));
        outputs.calls.clear();
        options.ShowCoordinates = driftCase.showCoordinates;
        random.Push(driftCase.draw);
        grid.setPosition(driftCase.from);
        grid.DriftStep();
        EXPECT_EQ(outputs.calls, driftCase.calls);
    }
}

// Only (4, 3) is a hit and only (4, 4) is a catch.
TEST_F(TargetGridTest, HitAndCatchCells) {
    for (int x = 0; x <= 8; ++x) {
        for (int y = 0; y <= 8; ++y) {
            grid.setPosition({static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
            EXPECT_EQ(grid.IsHit(), x == 4 && y == 3) << "at (" << x << ", " << y << ")";
            EXPECT_EQ(grid.IsCaught(), x == 4 && y == 4) << "at (" << x << ", " << y << ")";
        }
    }
}

// The panels show the offsets from the player, signed, with no padding.
TEST_F(TargetGridTest, CoordinateTexts) {
    const std::vector<std::pair<Position, OutputCall>> cases = {
        {{0, 0}, Coords("X = -4", "Y = -4")}, {{4, 4}, Coords("X = 0", "Y = 0")},
        {{8, 8}, Coords("X = 4", "Y = 4")},   {{4, 3}, Coords("X = 0", "Y = -1")},
        {{1, 7}, Coords("X = -3", "Y = 3")},
    };
    for (const auto& [position, expected] : cases) {
        outputs.calls.clear();
        grid.setPosition(position);
        grid.ShowCoords();
        EXPECT_EQ(outputs.calls, std::vector<OutputCall>{expected}) << Describe(position);
    }
}

// A win stops the tune, plays the shot sound to its end, then the cheer, then shows the message
// and stops the drift; the target stays where it was hit.
TEST_F(TargetGridTest, WinSequenceInOrder) {
    grid.setPosition({4, 3});
    grid.ShowWin();
    const std::vector<OutputCall> expected = {
        testing::StopLoop(), testing::Effect("sinezumo.wav", true),
        testing::Effect("Ego.wav", false), testing::Message("Congratulations! Please try again."),
        testing::DriftInterval(0)};
    EXPECT_EQ(outputs.calls, expected);
    EXPECT_TRUE(grid.IsHit());
}

// A loss stops the tune, plays the loss sound to its end, shows the message and stops the drift.
TEST_F(TargetGridTest, LossSequenceInOrder) {
    grid.setPosition({4, 4});
    grid.ShowLoss();
    const std::vector<OutputCall> expected = {testing::StopLoop(), testing::Effect("ite.wav", true),
                                              testing::Message("You Lose. Please try again."),
                                              testing::DriftInterval(0)};
    EXPECT_EQ(outputs.calls, expected);
    EXPECT_TRUE(grid.IsCaught());
}

// Coordinate arithmetic that would leave the signed 8-bit range throws instead of wrapping.
TEST_F(TargetGridTest, OutOfRangeArithmeticThrows) {
    grid.setPosition({0, 127});
    EXPECT_THROW(grid.StepForward(), std::out_of_range);
    grid.setPosition({0, -128});
    EXPECT_THROW(grid.TurnLeft(), std::out_of_range);
    grid.setPosition({-128, 0});
    EXPECT_THROW(grid.TurnRight(), std::out_of_range);
    grid.setPosition({-128, 0});
    EXPECT_THROW(grid.ShowCoords(), std::out_of_range);
}

}  // namespace
}  // namespace rules
