// SDL's functions that the engine calls (its audio device and its WAVE reader), opened once the
// window shows.
#pragma once

#include <SDL.h>

#include "libraries/LoadedLibrary.h"

// libSDL2 brings some thirty more libraries (X11's extensions, Wayland, libdecor, libdrm) that
// would be loaded and relocated before the window could take a key, about ten milliseconds of
// start-up: the loading thread opens it instead, and the SDL device and the WAVE decoder before
// their first call.
#define ZUMO_SDL_FUNCTIONS(X)    \
    X(SDL_AudioInit)             \
    X(SDL_AudioQuit)             \
    X(SDL_GetCurrentAudioDriver) \
    X(SDL_OpenAudioDevice)       \
    X(SDL_PauseAudioDevice)      \
    X(SDL_GetAudioDeviceStatus)  \
    X(SDL_CloseAudioDevice)      \
    X(SDL_LoadWAV_RW)            \
    X(SDL_FreeWAV)               \
    X(SDL_BuildAudioCVT)         \
    X(SDL_ConvertAudio)          \
    X(SDL_RWFromConstMem)        \
    X(SDL_GetError)

namespace media::sdl {

ZUMO_SDL_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError, naming the Debian package to install, when it cannot be loaded.
void Load();

}  // namespace media::sdl
