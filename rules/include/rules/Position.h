// The target's place on the grid that moves with the player, who stands on (4, 4) facing row 0.
#pragma once

#include <cstdint>

namespace rules {

struct Position {
    std::int8_t TargetX = 0;  // column: 0 leftmost, 4 the player's, 8 rightmost
    std::int8_t TargetY = 0;  // row: 0 farthest ahead, 4 the player's, 8 farthest behind
    bool operator==(const Position&) const = default;
};

constexpr int kPlayerX = 4;
constexpr int kPlayerY = 4;

}  // namespace rules
