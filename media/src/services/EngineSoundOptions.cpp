// The listening and volume choices of a program, passed on to the audio engine.
#include "services/EngineSoundOptions.h"

#include <algorithm>

namespace media {

namespace {

constexpr int kSilent = -10000;

}  // namespace

void EngineSoundOptions::SetOneEar(bool oneEar) {
    engine_.SetOneEar(oneEar);
}

void EngineSoundOptions::SetVolume(int volume) {
    // Nothing louder than the sounds as made: they would clip.
    engine_.SetVolume(std::clamp(volume, kSilent, 0));
}

}  // namespace media
