// The one gain of the whole mix that the Volume option sets, ramped so a change never clicks.
#include "engine/VolumeGain.h"

#include <cmath>

namespace media {

namespace {

constexpr int kSilent = -10000;

}  // namespace

VolumeGain::VolumeGain(int rampFrames) : rampFrames_(rampFrames) {}

double VolumeGain::Gain(int volume) {
    if (volume <= kSilent) {
        return 0.0;
    }
    return std::pow(10.0, volume / 2000.0);
}

void VolumeGain::SetVolume(int volume) {
    target_ = Gain(volume);
    framesLeft_ = rampFrames_;
    step_ = (target_ - gain_) / rampFrames_;
}

void VolumeGain::JumpTo(int volume) {
    target_ = gain_ = Gain(volume);
    framesLeft_ = 0;
}

void VolumeGain::Apply(float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (framesLeft_ > 0) {
            --framesLeft_;
            gain_ = framesLeft_ == 0 ? target_ : gain_ + step_;
        }
        stereo[2 * frame] = static_cast<float>(stereo[2 * frame] * gain_);
        stereo[2 * frame + 1] = static_cast<float>(stereo[2 * frame + 1] * gain_);
    }
}

}  // namespace media
