// Finds libfluidsynth.so.3's functions once, for the pointers every call goes through.
#include "libraries/FluidSynthLibrary.h"

namespace media::fluid {

ZUMO_FLUID_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libfluidsynth3 installs; the package is a dependency of the programs'.
    LoadOnce(
        "libfluidsynth.so.3",
        [](LoadedLibrary& library) { ZUMO_FLUID_FUNCTIONS(ZUMO_FIND_FUNCTION) },
        "The MIDI synthesiser", "libfluidsynth3");
}

}  // namespace media::fluid
