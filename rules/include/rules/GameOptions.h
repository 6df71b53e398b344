// The option record the rules read; the options menu keeps it equal to its check marks.
#pragma once

#include <cstdint>

namespace rules {

enum class MovementOption { Still, Little, Closing };
enum class LoudnessOption { Loud, Normal, Quiet };
enum class ListeningOption { BothEars, OneEar };

struct GameOptions {
    MovementOption Movement = MovementOption::Still;
    bool ShowCoordinates = true;
    bool ChargeRequired = false;
    // How loud the tune and the effects play together; the rules do not read it.
    LoudnessOption Loudness = LoudnessOption::Loud;
    // Carried through the settings unchanged.
    std::uint8_t MouseCode = 2;
    // Whether the side is heard by the balance or, for one ear, by pitch; the rules do not read
    // it.
    ListeningOption Listening = ListeningOption::BothEars;
};

}  // namespace rules
