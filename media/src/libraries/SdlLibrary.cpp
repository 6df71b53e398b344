// The SDL functions the engine calls, found in libSDL2 with dlopen on first use instead of linked:
// the library brings some thirty more (X11's extensions, Wayland, libdecor, libdrm) that would be
// loaded and relocated before the window could take a key, about ten milliseconds of start-up.
// Each function keeps SDL's own name and declaration (SDL's headers check that they match) and
// passes its call on, so the code that uses them is written as against the library itself.
#include "libraries/SdlLibrary.h"

#include <SDL.h>

#include "libraries/LoadedLibrary.h"

// Every function used, in one list: its table entry and its lookup.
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
    X(SDL_SetHint)               \
    X(SDL_GetError)

namespace media {
namespace {

// The name Debian's libsdl2-2.0-0 installs; the package is a dependency of the programs'.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

struct SdlTable {
#define ZUMO_SDL_ENTRY(name) decltype(&::name) name = nullptr;
    ZUMO_SDL_FUNCTIONS(ZUMO_SDL_ENTRY)
#undef ZUMO_SDL_ENTRY
};

void FindFunctions(LoadedLibrary& library, SdlTable& table) {
#define ZUMO_SDL_LOOKUP(name) table.name = library.Find(#name, &::name);
    ZUMO_SDL_FUNCTIONS(ZUMO_SDL_LOOKUP)
#undef ZUMO_SDL_LOOKUP
}

const SdlTable& Table() {
    return LoadOnce(kLibrary, &FindFunctions, "The sound library", "libsdl2-2.0-0");
}

}  // namespace

void LoadSdl() {
    Table();
}

}  // namespace media

using media::Table;

int SDL_AudioInit(const char* driver_name) {
    return Table().SDL_AudioInit(driver_name);
}
void SDL_AudioQuit(void) {
    Table().SDL_AudioQuit();
}
const char* SDL_GetCurrentAudioDriver(void) {
    return Table().SDL_GetCurrentAudioDriver();
}
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    return Table().SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    Table().SDL_PauseAudioDevice(dev, pause_on);
}
SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev) {
    return Table().SDL_GetAudioDeviceStatus(dev);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    Table().SDL_CloseAudioDevice(dev);
}
SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** audio_buf,
                              Uint32* audio_len) {
    return Table().SDL_LoadWAV_RW(src, freesrc, spec, audio_buf, audio_len);
}
void SDL_FreeWAV(Uint8* audio_buf) {
    Table().SDL_FreeWAV(audio_buf);
}
int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels,
                      int src_rate, SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
    return Table().SDL_BuildAudioCVT(cvt, src_format, src_channels, src_rate, dst_format,
                                     dst_channels, dst_rate);
}
int SDL_ConvertAudio(SDL_AudioCVT* cvt) {
    return Table().SDL_ConvertAudio(cvt);
}
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) {
    return Table().SDL_RWFromConstMem(mem, size);
}
SDL_bool SDL_SetHint(const char* name, const char* value) {
    return Table().SDL_SetHint(name, value);
}
const char* SDL_GetError(void) {
    return Table().SDL_GetError();
}
