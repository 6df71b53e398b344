// SDL is loaded only when sound first needs it: not before the windows show.
#pragma once

namespace media {

// Loads SDL's library and finds its functions, once per process; later calls return at once.
// Throws MediaError, naming the package to install, when it cannot be loaded. Called first by
// the SoundFont loading thread; every SDL function of the engine loads it too.
void LoadSdl();

}  // namespace media
