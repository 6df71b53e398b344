// Finds libSDL2-2.0.so.0's functions once, for the pointers every call goes through.
#include "libraries/SdlLibrary.h"

namespace media::sdl {

ZUMO_SDL_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libsdl2-2.0-0 installs; the package is a dependency of the programs'.
    LoadOnce(
        "libSDL2-2.0.so.0", [](LoadedLibrary& library) { ZUMO_SDL_FUNCTIONS(ZUMO_FIND_FUNCTION) },
        "The sound library", "libsdl2-2.0-0");
}

}  // namespace media::sdl
