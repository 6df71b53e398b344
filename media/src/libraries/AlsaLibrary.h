// The one ALSA function the engine calls, opened once the window shows.
#pragma once

#include <alsa/asoundlib.h>

#include "libraries/LoadedLibrary.h"

// Only to quiet ALSA's own error prints while SDL looks for a sound system; libasound is not
// loaded and relocated before the window can take a key. Nothing is lost when it is missing: SDL's
// ALSA driver cannot run without it either.
#define ZUMO_ALSA_FUNCTIONS(X) X(snd_lib_error_set_handler, kRequired)

namespace media::alsa {

ZUMO_ALSA_FUNCTIONS(ZUMO_DECLARE_FUNCTION)

// Opens libasound and finds the function above, once per process; later calls return at once.
// Never throws: the pointer stays null when the library is missing or lacks it.
void Load();

}  // namespace media::alsa
