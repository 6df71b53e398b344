// Every sound library the engine calls, opened in one step on the loading thread.
#pragma once

namespace media {

// Opens FluidSynth, SDL, libpulse and ALSA and finds their functions, once per process; later
// calls return at once. Throws MediaError, naming the Debian package to install, when one of
// the first three cannot be loaded. Slow (tens of milliseconds): never on a window thread.
void LoadSoundLibraries();

}  // namespace media
