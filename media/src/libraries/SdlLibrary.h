// SDL's functions that the engine calls (its audio device and its WAVE reader), opened once the
// window shows.
#pragma once

#include <SDL.h>

#include "libraries/LoadedLibrary.h"

// libSDL2 brings some thirty more libraries (X11's extensions, Wayland, libdecor, libdrm) that
// would be loaded and relocated before the window could take a key, about ten milliseconds of
// start-up: the loading thread opens it instead, and the SDL device and the WAVE decoder before
// their first call.
#define ZUMO_SDL_FUNCTIONS(X)               \
    X(SDL_AudioInit, kRequired)             \
    X(SDL_AudioQuit, kRequired)             \
    X(SDL_GetCurrentAudioDriver, kOptional) \
    X(SDL_OpenAudioDevice, kRequired)       \
    X(SDL_PauseAudioDevice, kRequired)      \
    X(SDL_GetAudioDeviceStatus, kRequired)  \
    X(SDL_CloseAudioDevice, kRequired)      \
    X(SDL_LoadWAV_RW, kRequired)            \
    X(SDL_FreeWAV, kRequired)               \
    X(SDL_BuildAudioCVT, kRequired)         \
    X(SDL_ConvertAudio, kRequired)          \
    X(SDL_RWFromConstMem, kRequired)        \
    X(SDL_GetError, kRequired)

namespace media::sdl {

ZUMO_SDL_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens the library and finds every function above, once per process; later calls return at
// once. Throws MediaError when it cannot be used: naming the Debian package to install when it is
// missing, or the version needed when it lacks a required function (an optional one stays null).
void Load();

}  // namespace media::sdl
