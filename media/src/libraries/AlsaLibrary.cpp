// Finds libasound.so.2's one function once, or leaves it null.
#include "libraries/AlsaLibrary.h"

namespace media::alsa {

ZUMO_ALSA_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libasound2 installs; the package is a dependency of the programs'. A
    // library that cannot be used leaves the pointer null, set so once, in the once-guard: its
    // prints are not quieted, and SDL's ALSA driver is not there to make them.
    static const LibraryLoad load =
        LoadLibrary({messages::kAlsaLibrary, "libasound.so.2", "libasound2", SND_LIB_VERSION_STR},
                    {ZUMO_ALSA_FUNCTIONS(ZUMO_LIST_FUNCTION)});
    static_cast<void>(load);
}

}  // namespace media::alsa
