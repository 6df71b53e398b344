// Finds libSDL2-2.0.so.0's functions once, for the pointers every call goes through.
#include "libraries/SdlLibrary.h"

// The version of the SDL headers the program is built with, as text ("2.26.5").
#define ZUMO_SDL_TEXT(x) #x
#define ZUMO_SDL_VERSION(major, minor, patch) \
    ZUMO_SDL_TEXT(major) "." ZUMO_SDL_TEXT(minor) "." ZUMO_SDL_TEXT(patch)

namespace media::sdl {

ZUMO_SDL_FUNCTIONS(ZUMO_DEFINE_FUNCTION)

void Load() {
    // The name Debian's libsdl2-2.0-0 installs; the package is a dependency of the programs'.
    static const LibraryLoad load =
        LoadLibrary({messages::kSoundLibrary, "libSDL2-2.0.so.0", "libsdl2-2.0-0",
                     ZUMO_SDL_VERSION(SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL)},
                    {ZUMO_SDL_FUNCTIONS(ZUMO_LIST_FUNCTION)});
    load.ThrowIfRefused();
}

}  // namespace media::sdl
