// Opens the sound libraries together, before the output or the synthesiser needs them.
#include "libraries/SoundLibraries.h"

#include "libraries/AlsaLibrary.h"
#include "libraries/FluidSynthLibrary.h"
#include "libraries/PulseLibrary.h"
#include "libraries/SdlLibrary.h"

namespace media {

void LoadSoundLibraries() {
    fluid::Load();
    sdl::Load();
    pulse::Load();
    alsa::Load();
}

}  // namespace media
