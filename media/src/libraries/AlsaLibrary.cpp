// The one ALSA function the engine calls (to quiet ALSA's own error prints while SDL looks for a
// sound system), found with dlopen on first use instead of linked, so that libasound is not
// loaded and relocated before the window can take a key. It keeps ALSA's own name and
// declaration (ALSA's header checks that they match) and passes its call on, or does nothing
// when the library is missing.
#include "libraries/AlsaLibrary.h"

#include <alsa/asoundlib.h>

#include <errno.h>

#include "libraries/LoadedLibrary.h"

namespace media {
namespace {

// The name Debian's libasound2 installs; the package is a dependency of the programs'.
constexpr const char* kLibrary = "libasound.so.2";

using SetHandler = decltype(&::snd_lib_error_set_handler);

// Found once, by the first caller (a static's initialisation is thread-safe); null when missing.
SetHandler Found() {
    static const SetHandler found =
        LoadedLibrary(kLibrary).Find("snd_lib_error_set_handler", &::snd_lib_error_set_handler);
    return found;
}

}  // namespace

void LoadAlsa() {
    Found();
}

}  // namespace media

int snd_lib_error_set_handler(snd_lib_error_handler_t handler) {
    const media::SetHandler set = media::Found();
    return set != nullptr ? set(handler) : -ENOENT;
}
