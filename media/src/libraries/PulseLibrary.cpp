// Finds libpulse.so.0's functions once, for the pointers every call goes through.
#include "libraries/PulseLibrary.h"

namespace media::pulse {

ZUMO_PULSE_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libpulse0 installs; the package is a dependency of the programs'.
    static const LibraryLoad load = LoadLibrary(
        {messages::kServerLibrary, "libpulse.so.0", "libpulse0", pa_get_headers_version()},
        {ZUMO_PULSE_FUNCTIONS(ZUMO_LIST_FUNCTION)});
    load.ThrowIfRefused();
}

}  // namespace media::pulse
