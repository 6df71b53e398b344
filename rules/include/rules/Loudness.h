// How loud each choice of the Volume option plays the tune and the effects.
#pragma once

#include "rules/GameOptions.h"

namespace rules {

// The volume of a loudness choice in hundredths of a decibel, 0 as the sounds were made.
int LoudnessVolume(LoudnessOption loudness);

}  // namespace rules
