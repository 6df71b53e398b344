// ALSA's library is loaded only when sound first needs it: not before the windows show.
#pragma once

namespace media {

// Loads libasound, once per process; later calls return at once. Nothing is lost when it is
// missing: the engine only quiets ALSA's prints while SDL looks for a sound system, and SDL's
// ALSA driver cannot run without the library either. Called by the SoundFont loading thread.
void LoadAlsa();

}  // namespace media
