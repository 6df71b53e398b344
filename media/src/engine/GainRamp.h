// One channel's gain, moved to a new value in a short straight line so that a change never clicks.
#pragma once

#include <cmath>

namespace media {

// Hundredths of a decibel to an amplitude factor, 10^(level/2000); -10000 and below is silence.
inline double DecibelGain(int hundredthsOfDecibel) {
    constexpr int kSilent = -10000;
    if (hundredthsOfDecibel <= kSilent) {
        return 0.0;
    }
    return std::pow(10.0, hundredthsOfDecibel / 2000.0);
}

// A plain value, so that a block's starting gains can be kept and restored for a rewrite.
class GainRamp {
public:
    // Starts a ramp of `frames` frames from the current gain to `target`.
    void StartTo(double target, int frames) {
        target_ = target;
        framesLeft_ = frames;
        step_ = (target_ - gain_) / frames;
    }
    // Takes `target` at once.
    void JumpTo(double target) {
        target_ = gain_ = target;
        framesLeft_ = 0;
    }
    // The gain for the next frame: the ramp lands exactly on its target, so a silenced channel
    // is truly silent.
    double Next() {
        if (framesLeft_ > 0) {
            --framesLeft_;
            gain_ = framesLeft_ == 0 ? target_ : gain_ + step_;
        }
        return gain_;
    }

private:
    int framesLeft_ = 0;
    double gain_ = 1.0;
    double step_ = 0.0;
    double target_ = 1.0;
};

}  // namespace media
