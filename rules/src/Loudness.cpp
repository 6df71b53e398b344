// How loud each choice of the Volume option plays the tune and the effects.
#include "rules/Loudness.h"

namespace rules {

int LoudnessVolume(LoudnessOption loudness) {
    // Six decibels a step: each choice is plainly quieter than the one above it (a step of a
    // few decibels is easily missed between two games), and Quiet at -12 dB still keeps the
    // tune well above a quiet room's noise on a laptop's speakers. Loud is the level the game
    // has always played at, so nothing clips that did not before.
    switch (loudness) {
        case LoudnessOption::Loud:
            return 0;
        case LoudnessOption::Normal:
            return -600;
        case LoudnessOption::Quiet:
            return -1200;
    }
    return 0;
}

}  // namespace rules
