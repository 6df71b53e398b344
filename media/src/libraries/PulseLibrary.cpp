// Finds libpulse.so.0's functions once, for the pointers every call goes through.
#include "libraries/PulseLibrary.h"

namespace media::pulse {

ZUMO_PULSE_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libpulse0 installs; the package is a dependency of the programs'.
    LoadOnce(
        "libpulse.so.0", [](LoadedLibrary& library) { ZUMO_PULSE_FUNCTIONS(ZUMO_FIND_FUNCTION) },
        "The sound server's library", "libpulse0");
}

}  // namespace media::pulse
