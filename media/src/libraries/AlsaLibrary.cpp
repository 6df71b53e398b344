// Finds libasound.so.2's one function once, or leaves it null.
#include "libraries/AlsaLibrary.h"

namespace media::alsa {

ZUMO_ALSA_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    try {
        // The name Debian's libasound2 installs; the package is a dependency of the programs'.
        LoadOnce(
            "libasound.so.2",
            [](LoadedLibrary& library) { ZUMO_ALSA_FUNCTIONS(ZUMO_FIND_FUNCTION) },
            "ALSA's library", "libasound2");
    } catch (const MediaError&) {
        // Missing: its prints are not quieted, and SDL's ALSA driver is not there to make them.
        snd_lib_error_set_handler = nullptr;
    }
}

}  // namespace media::alsa
