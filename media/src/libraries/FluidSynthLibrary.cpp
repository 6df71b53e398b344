// Finds libfluidsynth.so.3's functions once, for the pointers every call goes through.
#include "libraries/FluidSynthLibrary.h"

namespace media::fluid {

ZUMO_FLUID_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libfluidsynth3 installs; the package is a dependency of the programs'.
    static const LibraryLoad load = LoadLibrary(
        {messages::kSynthLibrary, "libfluidsynth.so.3", "libfluidsynth3", FLUIDSYNTH_VERSION},
        {ZUMO_FLUID_FUNCTIONS(ZUMO_LIST_FUNCTION)});
    load.ThrowIfRefused();
}

}  // namespace media::fluid
