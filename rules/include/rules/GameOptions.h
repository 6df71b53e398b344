// The option record the rules read; the options menu keeps it equal to its check marks.
#pragma once

#include <cstdint>

namespace rules {

enum class MovementOption { Still, Little, Closing };
enum class LoudnessOption { Loud, Normal, Quiet };

struct GameOptions {
    MovementOption Movement = MovementOption::Still;
    bool ShowCoordinates = true;
    bool ChargeRequired = false;
    // Saved and restored, but nothing audible follows from it.
    LoudnessOption Loudness = LoudnessOption::Loud;
    // Carried through the settings unchanged.
    std::uint8_t MouseCode = 2;
};

}  // namespace rules
