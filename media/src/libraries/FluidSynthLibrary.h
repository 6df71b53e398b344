// FluidSynth is loaded only when the first SoundFont is: not before the windows show.
#pragma once

namespace media {

// Loads the synthesiser's library and finds its functions, once per process; later calls return
// at once. Throws MediaError, naming the package to install, when it cannot be loaded. Called
// first by the SoundFont loading thread; every FluidSynth function of the engine loads it too.
void LoadFluidSynth();

}  // namespace media
