// The three cue tables and the two refresh operations that hand a position's cues to the outputs.
#include "rules/Cues.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "rules/RangeChecked.h"

namespace rules {

namespace {

constexpr int kGridSize = 9;
constexpr int kCentreLevel = 5;

// Row TargetY, column TargetX. Rows ahead and behind mirror each other, so the cues do not
// tell ahead from behind; the player's own row has only the two extremes beside the player.
constexpr std::array<std::array<int, kGridSize>, kGridSize> kPanLevels{{
    {3, 4, 4, 4, 5, 6, 6, 6, 7},
    {2, 3, 4, 4, 5, 6, 6, 7, 8},
    {2, 2, 3, 4, 5, 6, 7, 8, 8},
    {1, 2, 2, 3, 5, 7, 8, 8, 9},
    {1, 1, 1, 1, 5, 9, 9, 9, 9},
    {1, 2, 2, 3, 5, 7, 8, 8, 9},
    {2, 2, 3, 4, 5, 6, 7, 8, 8},
    {2, 3, 4, 4, 5, 6, 6, 7, 8},
    {3, 4, 4, 4, 5, 6, 6, 6, 7},
}};

// By pan level 1..9; the steps widen toward the sides.
constexpr std::array<std::int32_t, 9> kBalances{-10000, -5000, -1000, -500, 0,
                                                500,    1000,  5000,  10000};

// A step and a half between neighbouring levels: the nine levels span exactly one octave, from
// a tritone below the tune to a tritone above it, so no level is far from the tune's own
// register, and each step is wider than the semitone of a melody's own moves, so a turn is not
// taken for the tune going on.
constexpr int kPitchStepCents = 150;

// By grid distance 1..8: even steps of 1.2 up close, the tune's own speed at distance 6.
constexpr std::array<double, 8> kRates{6.0, 4.8, 3.6, 2.4, 1.2, 1.0, 0.9, 0.7};

bool OnGrid(int coordinate) {
    return coordinate >= 0 && coordinate < kGridSize;
}

}  // namespace

int PanLevel(int targetX, int targetY) {
    if (!OnGrid(targetX) || !OnGrid(targetY)) {
        return kCentreLevel;
    }
    return kPanLevels[targetY][targetX];
}

std::int32_t BalanceLadder(int panLevel) {
    // at() throws for a level outside 1..9: a caller fault, not a value to guess.
    return kBalances.at(static_cast<std::size_t>(panLevel - 1));
}

int PitchLadder(int panLevel) {
    // Outside 1..9 is a caller fault, as for the balance.
    if (panLevel < 1 || panLevel > kGridSize) {
        throw std::out_of_range("pan level outside 1..9");
    }
    return (panLevel - kCentreLevel) * kPitchStepCents;
}

double RateLadder(int distance) {
    // There is no rate for distance 0; at() throws for anything outside 1..8.
    return kRates.at(static_cast<std::size_t>(distance - 1));
}

std::uint8_t GridDistance(const Position& position) {
    return ToDistance(std::abs(position.TargetX - kPlayerX) +
                      std::abs(position.TargetY - kPlayerY));
}

void ApplyBalance(const Position& position, GameOutputs& outputs) {
    outputs.SetBalance(BalanceLadder(PanLevel(position.TargetX, position.TargetY)));
}

void ApplyRate(const Position& position, GameOutputs& outputs) {
    const int distance = GridDistance(position);
    // On the player's own cell the tune keeps the rate it was last given.
    if (distance >= 1 && distance <= static_cast<int>(kRates.size())) {
        outputs.SetRate(RateLadder(distance));
    }
}

}  // namespace rules
