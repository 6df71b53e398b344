// Turns the target's place into the tune's balance (its side) and rate (its nearness).
#pragma once

#include <cstdint>

#include "rules/GameOutputs.h"
#include "rules/Position.h"

namespace rules {

// Pan level 1 (fully left) .. 5 (centre) .. 9 (fully right); 5 for a place off the grid.
int PanLevel(int targetX, int targetY);
// The balance for a pan level 1..9.
std::int32_t BalanceLadder(int panLevel);
// For one ear: the tune's transposition in cents for a pan level 1..9, the same step between
// neighbouring levels, lower to the left, 0 at the centre.
int PitchLadder(int panLevel);
// The rate for a grid distance 1..8.
double RateLadder(int distance);
// Straight steps between the target's cell and the player's, 0..8.
std::uint8_t GridDistance(const Position& position);

// One SetBalance call for the position's pan level.
void ApplyBalance(const Position& position, GameOutputs& outputs);
// One SetRate call for the position's distance; none on the player's own cell.
void ApplyRate(const Position& position, GameOutputs& outputs);

}  // namespace rules
