// The one gain of the whole mix that the Volume option sets, ramped so a change never clicks.
#include "engine/VolumeGain.h"

namespace media {

VolumeGain::VolumeGain(int rampFrames) : rampFrames_(rampFrames) {}

double VolumeGain::Gain(int volume) {
    return DecibelGain(volume);
}

void VolumeGain::SetVolume(int volume) {
    gain_.StartTo(Gain(volume), rampFrames_);
}

void VolumeGain::JumpTo(int volume) {
    gain_.JumpTo(Gain(volume));
}

void VolumeGain::Apply(float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const double gain = gain_.Next();
        stereo[2 * frame] = static_cast<float>(stereo[2 * frame] * gain);
        stereo[2 * frame + 1] = static_cast<float>(stereo[2 * frame + 1] * gain);
    }
}

}  // namespace media
